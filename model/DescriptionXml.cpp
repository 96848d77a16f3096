#include "model/DescriptionXml.h"

#include "util/TinifilePlus.h"

namespace DescriptionXml {

QString LocalName(const QDomElement& element)
{
    const QString name = element.tagName();
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

QDomElement Child(const QDomElement& parent, const QString& localName)
{
    for (QDomElement child = parent.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (LocalName(child) == localName)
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
    if (!element.hasAttribute(name))
        return std::nullopt;
    return element.attribute(name);
}

std::optional<int> ParseInteger(const QString& text)
{
    return TinifilePlus::ParseInteger(text);
}

} // namespace DescriptionXml
