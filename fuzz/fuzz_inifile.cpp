// The INI file class on a file of any bytes: everything in it is read, then
// one key is written, deleted or its section erased, and a fresh reader
// must find exactly the change and nothing else: no other key lost, moved
// or altered.
#include "FuzzInput.h"
#include "FuzzSupport.h"

#include "util/CodePage1250.h"
#include "util/TinifilePlus.h"

#include <QMap>

#include <algorithm>

namespace {

// What a reader sees: for each section that has keys (the first of a name,
// by lower-case name) its keys in order with the value each reads as.
using Snapshot = QMap<QString, QList<std::pair<QString, QString>>>;

Snapshot snapshotOf(const QString& path)
{
    const TinifilePlus ini(path);
    Snapshot snapshot;
    for (const QString& section : ini.ReadSections()) {
        QList<std::pair<QString, QString>> keys;
        for (const QString& key : ini.ReadSection(section)) {
            const bool seen = std::any_of(keys.cbegin(), keys.cend(), [&](const auto& entry) {
                return entry.first.compare(key, Qt::CaseInsensitive) == 0;
            });
            if (!seen)
                keys.append({key, ini.ReadString(section, key, QStringLiteral("<none>"))});
        }
        ini.ReadInteger(section, section, 0);
        ini.ReadBool(section, section, false);
        if (!keys.isEmpty())
            snapshot.insert(section.toLower(), keys);
    }
    return snapshot;
}

// The file keeps Windows-1250 text; a name or value outside it cannot be
// written back unchanged, so the checks use only texts inside it.
bool fitsCodePage(const QString& text)
{
    return CodePage1250::decode(CodePage1250::encode(text)) == text;
}

QString pick(const QStringList& names, FuzzInput& in, const QString& fallback)
{
    const int i = in.choose(int(names.size()) + 1);
    return i < names.size() ? names.at(i) : fallback;
}

// The text a value reads back as after WriteString.
QString readBack(const QString& value)
{
    QString line = value;
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    return line.trimmed().left(TinifilePlus::kMaxValueLength);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    FuzzSetUp();
    FuzzInput in(data, size);
    const uint8_t operation = in.trailingByte(0) % 3;
    const uint8_t choice[] = {in.trailingByte(1), in.trailingByte(2), in.trailingByte(3),
                              in.trailingByte(4)};
    const QByteArray fileBytes = in.rest();
    const QString path = WriteScratchFile(QStringLiteral("f.ini"), fileBytes);
    for (const char* text : {"0", "-1", "$7fffffff", "0x80000000", "2147483648", " +12 "})
        TinifilePlus::ParseInteger(QLatin1String(text));

    Snapshot before = snapshotOf(path);
    // Files with a byte order mark are read in its encoding but written in
    // the code page; only plain code-page files must come back unchanged.
    const bool plainFile = !fileBytes.startsWith("\xEF\xBB\xBF") &&
                           !fileBytes.startsWith("\xFF\xFE") && !fileBytes.startsWith("\xFE\xFF");

    TinifilePlus ini(path);
    const QStringList sections = ini.ReadSections();
    FuzzInput chooser(choice, sizeof choice);
    const QString section = pick(sections, chooser, QStringLiteral("New"));
    const QString key = pick(ini.ReadSection(section), chooser, QStringLiteral("Key"));
    // The value: another value of the file, so it carries the file's oddities.
    QString value = QStringLiteral("v");
    if (!before.isEmpty() && !before.first().isEmpty())
        value = before.first().first().second + QStringLiteral(" \r\n x");

    bool changed = true;
    try {
        switch (operation) {
        case 0:
            ini.WriteString(section, key, value);
            break;
        case 1:
            ini.DeleteKey(section, key);
            break;
        default:
            ini.EraseSection(section);
            break;
        }
    } catch (const TIniError&) {
        changed = false; // refused names: the file must be as it was
    }

    const Snapshot after = snapshotOf(path);
    if (!plainFile || !fitsCodePage(section) || !fitsCodePage(key) || !fitsCodePage(value))
        return 0;
    if (changed && operation == 2) {
        before.remove(section.trimmed().toLower());
    } else if (changed) {
        auto& keys = before[section.trimmed().toLower()];
        const auto at = std::find_if(keys.begin(), keys.end(), [&](const auto& entry) {
            return entry.first.compare(key.trimmed(), Qt::CaseInsensitive) == 0;
        });
        switch (operation) {
        case 0:
            if (at != keys.end())
                at->second = readBack(value);
            else
                keys.append({key.trimmed(), readBack(value)});
            break;
        default:
            if (at != keys.end())
                keys.erase(at);
            break;
        }
        // Read after the switch: `keys` lives in `before` until removed here.
        if (keys.isEmpty())
            before.remove(section.trimmed().toLower());
    }
    FUZZ_CHECK(after == before,
               QStringLiteral("operation %1 on [%2] %3").arg(operation).arg(section, key));
    return 0;
}
