/*
 * Saves and reads a configuration folder: the configuration file through the TDevice's own reader
 * and writer, and the names file through TinifilePlus. Saving writes the configuration file first
 * and then rewrites the names file whole. Reading loads the configuration file, then the names
 * file's text parameters and channel names and units, and reports a status plus the texts the tree
 * should show. Units are converted between the degree sign and "*" in both directions, depending
 * on the instrument's degree setting.
 */
#include "model/ConfigFolder.h"

#include "model/TDevice.h"
#include "util/CodePage1250.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

#include <QFileInfo>

#include <algorithm>

namespace {

const QString kDegreeSign = QStringLiteral("°");

QString InFolder(const QString& folder, const QString& fileName)
{
    // An empty folder leaves the bare file name, and a trailing slash is not doubled.
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder + fileName;
    return folder + u'/' + fileName;
}

// What the 8-bit file will hold: characters Windows-1250 lacks become "?".
QString AsStoredIn1250(const QString& text)
{
    return CodePage1250::decode(CodePage1250::encode(text));
}

bool IsNamesFileText(const TParametr& p)
{
    // These are the parameters written to the names file: the Ini kinds plus the network name.
    return ParKinds::Ini.contains(p.typ) || p.typ == ParType::ptNetBIOS;
}

QString SectionOfChannel(const TDevice& device, int n)
{
    // The section is sChan followed by the 1-based channel number.
    return device.sChan + QString::number(n);
}

// Instruments that write degrees as "*" get "*" in their names file.
QString UnitForNamesFile(const TDevice& device, const QString& unit)
{
    QString stored = unit.trimmed();
    // Every degree sign is replaced here, while UnitForTree turns back only the first "*".
    if (device.degree != kDegreeSign)
        stored.replace(kDegreeSign, QStringLiteral("*"));
    return stored;
}

QString UnitForTree(const TDevice& device, const QString& unit)
{
    QString shown = unit;
    if (device.degree != kDegreeSign) {
        if (const qsizetype star = shown.indexOf(u'*'); star >= 0)
            shown.replace(star, 1, kDegreeSign);
    }
    return shown;
}

void ShowFileError(const TIniError& error)
{
    userMessages().ShowMessage(error.fileName + QStringLiteral(": ") + error.reason);
}

// Step by step as the names file is read back: text parameters, then the
// channel names and units.
void ReadTextParameters(TDevice& device, const TinifilePlus& names)
{
    for (const auto& p : device.par) {
        if (!ParKinds::Ini.contains(p->typ))
            continue;
        // A missing key reads as "?". That fails the number test for ptIniWord and ptIniList and
        // is stored as plain text for the others; every parameter is marked changed either way.
        const QString text = names.ReadString(p->section, p->keyname, QStringLiteral("?"));
        if (!SetIniParameterText(*p, text))
            userMessages().ShowMessage(Tr("Błędna wartość parametru") + u' ' + p->Name);
        p->changed = true;
    }
}

QVector<TreeValue> ReadChannelTexts(TDevice& device, const TinifilePlus& names)
{
    QVector<TreeValue> shown;
    for (int i = 0; i < device.NrOfData(); ++i) {
        TParametr& d = *device.data[std::size_t(i)];
        if (!ParKinds::Measurement.contains(d.typ))
            continue;
        // Data position i is channel section i + 1; a missing key keeps the current title or unit.
        const QString section = SectionOfChannel(device, i + 1);
        d.title = names.ReadString(section, device.sName, d.title);
        d.munit = names.ReadString(section, device.sUnit, d.munit);
        shown.append({d.Name + QStringLiteral("_name"), d.title});
        shown.append({d.Name + QStringLiteral("_unit"), UnitForTree(device, d.munit)});
        d.changed = true;
    }
    return shown;
}

} // namespace

QString NamesFileValue(const TParametr& p)
{
    switch (p.typ) {
    case ParType::ptIniList:
        return QString::number(p.val()); // the position of the chosen item
    case ParType::ptIniPass:
        // The codec has no text rule for a password: its value is the text.
        return p.text;
    default:
        return p.vals();
    }
}

QString ConfigFilePath(const TDevice& device, const QString& folder, const QString& deviceName)
{
    // A description's default name is used as it stands, without adding an extension.
    if (!device.sDefaultCfgName.isEmpty())
        return InFolder(folder, device.sDefaultCfgName);
    return InFolder(folder, deviceName + QStringLiteral(".cfg"));
}

QString NamesFilePath(const TDevice& device, const QString& folder)
{
    return device.chNames.isEmpty() ? QString() : InFolder(folder, device.chNames);
}

QVector<RparINI> TextParameterLines(const TDevice& device)
{
    QVector<RparINI> lines;
    for (const auto& p : device.par) {
        if (IsNamesFileText(*p))
            lines.append({p->order, p->section, p->keyname, AsStoredIn1250(NamesFileValue(*p))});
    }
    // stable_sort keeps table order among equal orders.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const RparINI& a, const RparINI& b) { return a.order < b.order; });
    return lines;
}

void SaveFileINICFG(TDevice& device, const QString& fileName, int maxch)
{
    const QVector<RparINI> lines = TextParameterLines(device);
    // An existing file is replaced, not merged into, in one replacement at
    // EndUpdate: never seen empty or half written, and kept as it was when
    // a write is refused.
    TinifilePlus ini(fileName);
    ini.BeginUpdate();
    ini.Clear();
    // Example: 4 measured channels and maxch 16 give named sections 1 to 4 and empty keys in 5 to
    // 16; min keeps the data list from being read past its end.
    const int channels = std::min(device.NrOfMeas(), device.NrOfData());
    for (int n = 1; n <= channels; ++n) {
        const TParametr& d = *device.data[std::size_t(n - 1)];
        ini.WriteString(SectionOfChannel(device, n), device.sName, d.title.trimmed());
        ini.WriteString(SectionOfChannel(device, n), device.sUnit,
                        UnitForNamesFile(device, d.munit));
    }
    for (int n = device.NrOfMeas() + 1; n <= maxch; ++n) {
        ini.WriteString(SectionOfChannel(device, n), device.sName, QString());
        ini.WriteString(SectionOfChannel(device, n), device.sUnit, QString());
    }
    for (const RparINI& line : lines)
        ini.WriteString(line.section, line.keyname, line.value);
    ini.EndUpdate();
    // The flags are cleared only after EndUpdate, so a throw from any earlier step leaves them
    // set.
    for (const auto& p : device.par) {
        if (IsNamesFileText(*p))
            p->changed = false;
    }
}

bool ConfigFolderHoldsConfiguration(const TDevice& device, const QString& folder,
                                    const QString& deviceName)
{
    return QFileInfo::exists(ConfigFilePath(device, folder, deviceName));
}

bool ConfirmConfigOverwrite()
{
    return userMessages().AskYesNo(Tr("Potwierdź nadpisanie plików"),
                                   Tr("Wybrany folder zawiera już pliki z konfiguracją") +
                                       QStringLiteral("\r\n") + Tr("Czy chcesz je nadpisać?"));
}

void SaveConfigFolder(TDevice& device, const QString& folder, const QString& deviceName)
{
    // The configuration file goes first; if its save throws, the names file is not written.
    device.SaveCfgToFile(ConfigFilePath(device, folder, deviceName));
    if (!device.chNames.isEmpty())
        SaveFileINICFG(device, NamesFilePath(device, folder));
}

bool SetIniParameterText(TParametr& parameter, const QString& text)
{
    // The text is stored even when the number check below fails; only the value then stays
    // unchanged.
    parameter.text = text;
    if (parameter.typ != ParType::ptIniWord && parameter.typ != ParType::ptIniList)
        return true;
    bool isNumber = false;
    // Surrounding blanks are ignored and the base is 10: " 12 " sets 12, while "1.5" fails.
    const qlonglong number = text.trimmed().toLongLong(&isNumber, 10);
    if (!isNumber)
        return false;
    parameter.setVal(number);
    return true;
}

ConfigFolderReadResult ReadConfigFolder(TDevice& device, const QString& folder,
                                        const QString& deviceName)
{
    ConfigFolderReadResult result;
    const QString cfgPath = ConfigFilePath(device, folder, deviceName);
    if (!QFileInfo::exists(cfgPath)) {
        userMessages().ShowMessage(Tr("Wybrany folder nie zawiera konfiguracji dla") + u' ' +
                                   deviceName);
        result.status = ConfigFolderReadStatus::NoConfiguration;
        return result;
    }
    QString cfgComplaint;
    try {
        cfgComplaint = device.ReadCfgFromFile(cfgPath);
        // Without a names file in the description only the configuration
        // file belongs to the folder.
        if (!device.chNames.isEmpty()) {
            // A missing names file reads as empty: every text takes its default.
            const TinifilePlus names(NamesFilePath(device, folder));
            // A read error leaves through the same catch as the other file errors, so the result
            // is Failed.
            if (!names.ReadError().isEmpty())
                throw TIniError(names.FileName(), names.ReadError());
            ReadTextParameters(device, names);
            result.treeValues = ReadChannelTexts(device, names);
        }
    } catch (const TIniError& error) {
        ShowFileError(error);
        result.status = ConfigFolderReadStatus::Failed;
        return result;
    }
    // The complaint is shown only after the names file was read, so with Incomplete the names and
    // units are already applied.
    if (!cfgComplaint.isEmpty()) {
        userMessages().ShowMessage(cfgComplaint);
        result.status = ConfigFolderReadStatus::Incomplete;
        return result;
    }
    result.status = ConfigFolderReadStatus::Read;
    return result;
}
