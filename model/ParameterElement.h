// One parameter element of a description with the children the reader
// uses, found and read once. An element of a repeated group is read again
// for every repetition; what does not depend on the repetition (texts,
// numbers, choices) is taken from here instead of from the XML each time.
#pragma once

#include "model/DescriptionXml.h"
#include "model/ParType.h"

#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <optional>

// The child elements a parameter element may have.
enum class ParameterChild {
    adr_reg,
    min,
    max,
    step,
    firm,
    title,
    unit,
    section,
    keyname,
    size,
    defaultText, // "default"
    dotpos,
    literal,
};

class ParameterElement
{
public:
    explicit ParameterElement(const QDomElement& element);

    const QDomElement& element() const { return element_; }
    const QString& localName() const { return localName_; }

    bool has(ParameterChild child) const { return !at(child).element.isNull(); }
    // The first child of that name; a null element for none.
    const QDomElement& child(ParameterChild child) const { return at(child).element; }
    // Its text; empty when it is absent or holds no text.
    const QString& text(ParameterChild child) const { return at(child).text; }
    // Its text read as an integer.
    std::optional<int> integer(ParameterChild child) const { return at(child).integer; }
    // Its own children with their texts (words of a value, variants).
    const QVector<DescriptionXml::TextElement>& children(ParameterChild child) const
    {
        return at(child).children;
    }

    // The choices of "literal", as every repetition takes them.
    struct Choices
    {
        QStringList texts;        // every choice, an empty one included
        QVector<int> ix;          // link index per choice, -1 for none
        QVector<InpType> inputs;  // input kind per choice ("type")
        bool malformedIx = false; // some "ix" is neither "-" nor a number (read as 0)
    };
    const Choices& choices() const { return choices_; }

private:
    struct Child
    {
        QDomElement element;
        QString text;
        std::optional<int> integer;
        QVector<DescriptionXml::TextElement> children;
    };
    static constexpr std::size_t kChildCount = std::size_t(ParameterChild::literal) + 1;

    const Child& at(ParameterChild child) const { return children_[std::size_t(child)]; }

    void readChoices();

    QDomElement element_;
    QString localName_;
    std::array<Child, kChildCount> children_;
    Choices choices_;
};
