// Small reading helpers over the parsed XML of instrument data files.
// Elements are matched by their local name, exactly (case-sensitive), and
// numbers are read the way the INI files read them (decimal, or hexadecimal
// after "$" or "0x"; surrounding blanks ignored).
#pragma once

#include <QDomElement>
#include <QString>
#include <QVector>

#include <optional>

namespace DescriptionXml {

// The element's name without a namespace prefix.
QString LocalName(const QDomElement& element);

// The first child element with that local name; a null element for none.
QDomElement Child(const QDomElement& parent, const QString& localName);

// Every child element, in document order.
QVector<QDomElement> Children(const QDomElement& parent);

// Text of the named child; empty when it is absent or holds no text.
QString ChildText(const QDomElement& parent, const QString& localName);

// The attribute's text when the element has it.
std::optional<QString> Attribute(const QDomElement& element, const QString& name);

// A 32-bit integer, or nullopt for anything else (the empty text too).
std::optional<int> ParseInteger(const QString& text);

// A child element with its text.
struct TextElement
{
    QDomElement element;
    QString text;
};

// The children of an element with their texts.
QVector<TextElement> Entries(const QDomElement& parent);

} // namespace DescriptionXml
