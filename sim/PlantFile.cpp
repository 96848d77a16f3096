/*
 * Parses a plant file into a Plant and puts its texts into an instrument's InstrumentTexts. read
 * walks the sections, sorting each into channel settings, integer register parameters, the network
 * name or free text entries, and stops at the first bad value or unknown channel key with a
 * one-line message. applyTexts checks each channel number, width and text target against the
 * instrument and changes the caller's texts only when every entry fits.
 */
#include "sim/PlantFile.h"

#include "util/CodePage1250.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {

const QString kEthernetSection = QStringLiteral("EtherNet");
const QString kNetBiosKey = QStringLiteral("NetBIOSName");
const QString kParametersSection = QStringLiteral("Parameters");
const QString kNameKey = QStringLiteral("Name");
const QString kUnitKey = QStringLiteral("Unit");
const QString kLevelKey = QStringLiteral("Level");
const QString kSwingKey = QStringLiteral("Swing");

// Section and key names match without regard to case, so [chan1] and NAME are accepted.
bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString badValue(const QString& section, const QString& key, const QString& value)
{
    return Tr("Błędna wartość %1=%2 w sekcji [%3]").arg(key, value, section);
}

QString unknownKey(const QString& section, const QString& key)
{
    return Tr("Nieznany klucz %1 w sekcji [%2]").arg(key, section);
}

// The C locale makes the decimal separator a dot whatever the system locale; surrounding spaces
// are ignored and a NaN or infinite result is rejected.
std::optional<double> number(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// The channel number of a section "Chan<n>", n from 1.
std::optional<int> channelOfSection(const QString& section)
{
    // One to four digits after the prefix: Chan1 gives 1, Chan0 is refused below, and Chan12345 or
    // Chan1a are no channel sections and fall through to the text entries.
    static const QRegularExpression pattern(QStringLiteral("^chan([0-9]{1,4})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(section);
    if (!match.hasMatch())
        return std::nullopt;
    const int number = match.captured(1).toInt();
    return number >= 1 ? std::optional<int>(number) : std::nullopt;
}

QString readChannel(const QString& section, const QList<std::pair<QString, QString>>& values,
                    PlantChannel& channel)
{
    // A later duplicate key overrides an earlier one; Level may be any finite number, Swing must
    // not be negative, and any other key ends the read with an error.
    for (const auto& [key, value] : values) {
        if (same(key, kNameKey)) {
            channel.name = value;
        } else if (same(key, kUnitKey)) {
            channel.unit = value;
        } else if (same(key, kLevelKey)) {
            channel.process.level = number(value);
            if (!channel.process.level)
                return badValue(section, key, value);
        } else if (same(key, kSwingKey)) {
            channel.process.swing = number(value);
            if (!channel.process.swing || *channel.process.swing < 0)
                return badValue(section, key, value);
        } else {
            return unknownKey(section, key);
        }
    }
    return {};
}

QString checkWidth(const QString& text, int width, const QString& what)
{
    // Width counts Windows-1250 encoded bytes; the message gets the text, then the width.
    if (CodePage1250::encode(text).size() > width)
        return what.arg(text).arg(width);
    return {};
}

} // namespace

namespace PlantFile {

ReadPlant read(const QString& path)
{
    ReadPlant result;
    if (!QFileInfo(path).isFile()) {
        result.error = Tr("Brak pliku");
        return result;
    }
    const TinifilePlus ini(path);
    if (!ini.ReadError().isEmpty()) {
        result.error = ini.ReadError();
        return result;
    }
    Plant plant;
    for (const QString& section : ini.ReadSections()) {
        const QList<std::pair<QString, QString>> values = ini.ReadSectionValues(section);
        QString error;
        // Sections naming the same number fill one map entry.
        if (const std::optional<int> channel = channelOfSection(section)) {
            error = readChannel(section, values, plant.channels[*channel]);
        } else if (same(section, kParametersSection)) {
            for (const auto& [key, value] : values) {
                // Values must be integers as ParseInteger reads them; names are kept in file order
                // and not checked against the instrument here.
                const std::optional<int> raw = TinifilePlus::ParseInteger(value);
                if (!raw) {
                    error = badValue(section, key, value);
                    break;
                }
                plant.parameters.append({key, *raw});
            }
        } else {
            for (const auto& [key, value] : values) {
                // Only NetBIOSName is taken out of EtherNet; any other EtherNet key becomes an
                // ordinary text entry.
                if (same(section, kEthernetSection) && same(key, kNetBiosKey))
                    plant.netBiosName = value;
                else
                    plant.texts.append(PlantEntry{section, key, value});
            }
        }
        if (!error.isEmpty()) {
            result.error = error;
            return result;
        }
    }
    // plant is set only after every section is read, so an error leaves it empty.
    result.plant = plant;
    return result;
}

QString applyTexts(const Plant& plant, const QString& degree, InstrumentTexts& texts)
{
    // Changes go to a copy that replaces texts only at the end, so any error return leaves the
    // caller's texts as they were.
    InstrumentTexts changed = texts;
    const int channelCount = int(changed.channels.size());
    for (const auto& [number, channel] : plant.channels) {
        // channelOfSection guarantees numbers of at least 1, so only the upper bound is checked:
        // number 5 on a 4-channel instrument fails.
        if (number > channelCount)
            return Tr("Urządzenie nie ma kanału %1 (kanałów: %2)").arg(number).arg(channelCount);
        ChannelText& text = changed.channels[number - 1];
        if (channel.name) {
            if (QString error = checkWidth(*channel.name, TextMessages::kNameWidth,
                                           Tr("Nazwa kanału %1 jest dłuższa niż %2 znaków"));
                !error.isEmpty())
                return error;
            text.name = *channel.name;
        }
        if (channel.unit) {
            QString unit = *channel.unit;
            // With degree *, unit °C becomes *C before its width is measured; the error message
            // still quotes the unit as the file wrote it.
            if (degree != QStringLiteral("°"))
                unit.replace(QStringLiteral("°"), degree);
            if (CodePage1250::encode(unit).size() > TextMessages::kUnitWidth)
                return Tr("Jednostka kanału %1 jest dłuższa niż %2 znaków")
                    .arg(*channel.unit)
                    .arg(TextMessages::kUnitWidth);
            text.unit = unit;
        }
    }
    if (plant.netBiosName) {
        if (QString error = checkWidth(*plant.netBiosName, TextMessages::kNetBiosWidth,
                                       Tr("Nazwa NetBIOS %1 jest dłuższa niż %2 znaków"));
            !error.isEmpty())
            return error;
        changed.netBiosName = *plant.netBiosName;
    }
    for (const PlantEntry& entry : plant.texts) {
        IniText* target = nullptr;
        // The loop does not stop at a match, so the last matching text parameter is the one set.
        for (IniText& text : changed.iniTexts) {
            if (same(text.section, entry.section) && same(text.key, entry.key))
                target = &text;
        }
        if (!target)
            return Tr("Urządzenie nie ma parametru tekstowego %1 w sekcji [%2]")
                .arg(entry.key, entry.section);
        // A size of zero or less means no width is checked.
        if (target->size > 0) {
            if (QString error = checkWidth(entry.value, target->size,
                                           Tr("Tekst %1 jest dłuższy niż %2 znaków"));
                !error.isEmpty())
                return error;
        }
        target->value = entry.value;
    }
    texts = changed;
    return {};
}

} // namespace PlantFile
