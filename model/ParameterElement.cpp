/*
 * Reads a description's parameter element once. The constructor maps each known child's local name
 * to its ParameterChild slot and stores that child's element, text, parsed integer and entries. It
 * then turns the "literal" entries into parallel lists of choice texts, link indexes and input
 * kinds. Later reads use these stored values instead of the XML.
 */
#include "model/ParameterElement.h"

#include <QHash>

namespace {

std::optional<ParameterChild> childNamed(const QString& localName)
{
    // Built on the first call and shared by every element after that; unknown local names get no
    // slot and are skipped.
    static const QHash<QString, ParameterChild> names{
        {QStringLiteral("adr_reg"), ParameterChild::adr_reg},
        {QStringLiteral("min"), ParameterChild::min},
        {QStringLiteral("max"), ParameterChild::max},
        {QStringLiteral("step"), ParameterChild::step},
        {QStringLiteral("firm"), ParameterChild::firm},
        {QStringLiteral("title"), ParameterChild::title},
        {QStringLiteral("unit"), ParameterChild::unit},
        {QStringLiteral("section"), ParameterChild::section},
        {QStringLiteral("keyname"), ParameterChild::keyname},
        {QStringLiteral("size"), ParameterChild::size},
        {QStringLiteral("default"), ParameterChild::defaultText},
        {QStringLiteral("dotpos"), ParameterChild::dotpos},
        {QStringLiteral("literal"), ParameterChild::literal},
    };
    const auto found = names.constFind(localName);
    return found == names.cend() ? std::nullopt : std::optional<ParameterChild>(*found);
}

} // namespace

ParameterElement::ParameterElement(const QDomElement& element)
    : element_(element), localName_(DescriptionXml::LocalName(element))
{
    // The slots must be filled before readChoices runs, because it reads the stored "literal"
    // entries.
    for (const QDomElement& child : DescriptionXml::Children(element)) {
        const std::optional<ParameterChild> which = childNamed(DescriptionXml::LocalName(child));
        if (!which)
            continue;
        Child& slot = children_[std::size_t(*which)];
        // The first child of a name wins; a repeated "min", for example, is ignored.
        if (!slot.element.isNull())
            continue; // the first child of a name counts
        slot.element = child;
        slot.text = child.text();
        // Stays nullopt when the text is not an integer, while the text itself is still kept.
        slot.integer = DescriptionXml::ParseInteger(slot.text);
        slot.children = DescriptionXml::Entries(child);
    }
    readChoices();
}

void ParameterElement::readChoices()
{
    for (const DescriptionXml::TextElement& choice : children(ParameterChild::literal)) {
        choices_.texts.append(choice.text);
        const std::optional<QString> ix =
            DescriptionXml::Attribute(choice.element, QStringLiteral("ix"));
        // A choice with no "ix", or with "ix" set to "-", gets -1, so all three lists stay the
        // same length as texts.
        if (!ix || *ix == QLatin1String("-")) {
            choices_.ix.append(-1);
        } else {
            const std::optional<int> value = DescriptionXml::ParseInteger(*ix);
            // A malformed ix is stored as 0 and the flag is set, so the user can be told once for
            // the whole list.
            choices_.malformedIx |= !value;
            choices_.ix.append(value.value_or(0));
        }
        const QString type = choice.element.attribute(QStringLiteral("type"));
        // Any type other than "temperature" or "analog", including a missing one, gives inpOff.
        choices_.inputs.append(type == QLatin1String("temperature") ? InpType::inpTerm
                               : type == QLatin1String("analog")    ? InpType::inpAnalog
                                                                    : InpType::inpOff);
    }
}
