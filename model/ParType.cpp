/*
 * Converts between parameter kinds and the names description files give them, with one name table
 * indexed by the kind's ordinal serving both directions.
 */
#include "model/ParType.h"

#include "util/Translate.h"
#include "util/UserMessages.h"

#include <array>

namespace {

// Names as description files write them, indexed by ordinal.
constexpr std::array<const char*, kParTypeCount> kNames = {
    "ptLiteral", "ptAssig",      "ptDigit",       "ptMeasure", "ptDateTime",  "ptRTC",
    "",          "ptSupplement", "ptOutputState", "ptMPer",    "ptDot",       "ptDotMno",
    "ptInput",   "ptEditHex",    "ptHex",         "ptIP",      "ptIniString", "ptIniPass",
    "ptIniWord", "ptIniList",    "ptMeasLong",    "ptLong",    "ptNetBIOS",   "ptSuppLong",
};

} // namespace

QString ParTypeName(ParType kind)
{
    // at() throws std::out_of_range for an ordinal of 24 or more instead of reading past the
    // table.
    return QString::fromLatin1(kNames.at(static_cast<std::size_t>(kind)));
}

std::optional<ParType> ParTypeByName(const QString& name)
{
    // Without this check an empty name would match the empty entry at ordinal 6 and give ptNoname.
    if (name.isEmpty())
        return std::nullopt;
    for (std::size_t ordinal = 0; ordinal < kNames.size(); ++ordinal) {
        if (name == QLatin1String(kNames[ordinal]))
            return static_cast<ParType>(ordinal);
    }
    return std::nullopt;
}

ParType ParTypeFromName(const QString& name)
{
    if (const std::optional<ParType> kind = ParTypeByName(name))
        return *kind;
    // The user sees the unmatched name, and loading goes on with ptNoname.
    userMessages().ShowMessage(Tr("Nieznana nazwa parametru") + QStringLiteral(": ") + name);
    return ParType::ptNoname;
}
