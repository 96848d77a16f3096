/*
 * Thin wrappers over QDom that match child elements by the part of the tag after its last colon,
 * and that pass integer parsing on to TinifilePlus.
 */
#include "model/DescriptionXml.h"

#include "util/TinifilePlus.h"

namespace DescriptionXml {

namespace {

QStringView localPart(const QString& tagName)
{
    // Without a colon lastIndexOf gives -1, so mid(0) keeps the whole name; for "ns:Group" it
    // gives 2, and mid(3) yields "Group".
    return QStringView(tagName).mid(tagName.lastIndexOf(QLatin1Char(':')) + 1);
}

} // namespace

QString LocalName(const QDomElement& element)
{
    return localPart(element.tagName()).toString();
}

QDomElement Child(const QDomElement& parent, const QString& localName)
{
    for (QDomElement child = parent.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        // Returns at the first match in document order, so later siblings with the same local name
        // are never seen.
        if (localPart(child.tagName()) == localName)
            return child;
    }
    return {};
}

QVector<QDomElement> Children(const QDomElement& parent)
{
    QVector<QDomElement> children;
    for (QDomElement child = parent.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        children.append(child);
    return children;
}

QString ChildText(const QDomElement& parent, const QString& localName)
{
    const QDomElement child = Child(parent, localName);
    return child.isNull() ? QString() : child.text();
}

std::optional<QString> Attribute(const QDomElement& element, const QString& name)
{
    // Keeps an absent attribute apart from one that is present with empty text; attribute() alone
    // would return the same empty string for both.
    if (!element.hasAttribute(name))
        return std::nullopt;
    return element.attribute(name);
}

std::optional<int> ParseInteger(const QString& text)
{
    return TinifilePlus::ParseInteger(text);
}

QVector<TextElement> Entries(const QDomElement& parent)
{
    QVector<TextElement> entries;
    for (const QDomElement& child : Children(parent))
        entries.append({child, child.text()});
    return entries;
}

} // namespace DescriptionXml
