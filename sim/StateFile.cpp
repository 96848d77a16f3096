/*
 * Reads and writes the simulator's saved state as one JSON object. The object holds "type",
 * "registers" (a decimal address mapped to a word), "texts" and "clockOffsetMs". Reading rejects
 * the whole file when any register entry is out of range. Missing "texts" or "clockOffsetMs"
 * fields fall back to empty texts and a zero offset.
 */
#include "sim/StateFile.h"

#include "util/TextFiles.h"
#include "util/Translate.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace StateFile {

namespace {

QJsonObject textsToJson(const InstrumentTexts& texts)
{
    QJsonArray channels;
    for (const ChannelText& channel : texts.channels)
        channels.append(QJsonObject{{"name", channel.name}, {"unit", channel.unit}});
    QJsonArray iniTexts;
    for (const IniText& text : texts.iniTexts)
        iniTexts.append(QJsonObject{{"section", text.section}, {"key", text.key}, {"value", text.value}});
    return QJsonObject{{"channels", channels}, {"netbios", texts.netBiosName}, {"texts", iniTexts}};
}

InstrumentTexts textsFromJson(const QJsonObject& json)
{
    InstrumentTexts texts;
    for (const QJsonValue& item : json.value("channels").toArray()) {
        const QJsonObject channel = item.toObject();
        texts.channels.append({channel.value("name").toString(), channel.value("unit").toString()});
    }
    texts.netBiosName = json.value("netbios").toString();
    for (const QJsonValue& item : json.value("texts").toArray()) {
        const QJsonObject text = item.toObject();
        IniText iniText;
        iniText.section = text.value("section").toString();
        iniText.key = text.value("key").toString();
        iniText.value = text.value("value").toString();
        texts.iniTexts.append(iniText);
    }
    return texts;
}

} // namespace

LoadedState read(const QString& path)
{
    LoadedState loaded;
    // A missing file gives neither state nor error, so the simulator starts fresh; an unreadable
    // or malformed file gives an error.
    if (!QFileInfo::exists(path))
        return loaded;
    const auto bytes = TextFiles::readBytes(path);
    if (!bytes) {
        loaded.error = Tr("Nie można odczytać pliku stanu") + QStringLiteral(": ") + path;
        return loaded;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &parseError);
    const QJsonObject root = document.object();
    // object() of a document that is not an object is empty, so an array or a number also fails
    // the "type" check.
    if (parseError.error != QJsonParseError::NoError || !root.value("type").isString()) {
        loaded.error = Tr("Błędny plik stanu") + QStringLiteral(": ") + path;
        return loaded;
    }
    SimState state;
    state.typeName = root.value("type").toString();
    const QJsonObject registers = root.value("registers").toObject();
    for (auto it = registers.begin(); it != registers.end(); ++it) {
        bool ok = false;
        const uint address = it.key().toUInt(&ok);
        // toInt(-1) turns a non-numeric value into -1, which the range check rejects. One bad
        // entry fails the whole file, not just that register.
        const int word = it.value().toInt(-1);
        if (!ok || address > 0xFFFF || word < 0 || word > 0xFFFF) {
            loaded.error = Tr("Błędny plik stanu") + QStringLiteral(": ") + path;
            return loaded;
        }
        state.registers[uint16_t(address)] = uint16_t(word);
    }
    state.texts = textsFromJson(root.value("texts").toObject());
    // JSON numbers are doubles, so the offset is stored as one. Values up to 2^53 ms survive the
    // round trip exactly.
    state.clockOffsetMs = qint64(root.value("clockOffsetMs").toDouble());
    loaded.state = state;
    return loaded;
}

QString write(const QString& path, const SimState& state)
{
    QJsonObject registers;
    // Addresses become decimal string keys, the form read() parses back with toUInt.
    for (const auto& [address, word] : state.registers)
        registers.insert(QString::number(address), int(word));
    const QJsonObject root{{"type", state.typeName},
                           {"registers", registers},
                           {"texts", textsToJson(state.texts)},
                           {"clockOffsetMs", double(state.clockOffsetMs)}};
    // The result is the error string of the atomic write; an empty string means it succeeded.
    return TextFiles::writeBytesAtomic(path, QJsonDocument(root).toJson());
}

} // namespace StateFile
