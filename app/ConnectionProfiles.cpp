/*
 * Reads and writes connection profiles, one section each in a TinifilePlus settings file, and
 * keeps the plain-text address histories. ReadConnectionSettings gives what a connect needs, and
 * the port helpers parse its COM text. SaveProfile and SetSerialAddressAndBaud write inside
 * BeginUpdate/EndUpdate and call CancelUpdate when a TIniError is thrown, so a failure writes
 * nothing. RemoveProfile and ProposeProfileName work on the section list. Failures come back as
 * translated message texts, with empty meaning success.
 */
#include "app/ConnectionProfiles.h"

#include "util/TextFiles.h"
#include "util/Translate.h"

#include <QFileInfo>

namespace {

// What a profile or history write that failed says.
QString WriteFailureText(const QString& path)
{
    return Tr("Błąd zapisu pliku ") + path + QStringLiteral(" - ") + Tr("sprawdź uprawnienia");
}

} // namespace

int ProfileComPortNumber(const QString& comText)
{
    // The close bracket is the first one in the whole text, so a ')' before "(COM" gives 0.
    // Example: "USB (COM12)" has open 4 and close 10, so digits is the text at 8 of length 2,
    // "12".
    const qsizetype open = comText.indexOf(QLatin1String("(COM"));
    const qsizetype close = comText.indexOf(u')');
    if (open < 0 || close < 0 || close < open + 4)
        return 0;
    const QString digits = comText.mid(open + 4, close - open - 4);
    if (digits.isEmpty())
        return 0;
    for (QChar c : digits)
        if (!c.isDigit() || c.unicode() > 127)
            return 0;
    bool ok = false;
    const int number = digits.toInt(&ok);
    return ok ? number : 0;
}

QString BracketedPortName(const QString& comText)
{
    const qsizetype close = comText.lastIndexOf(u')');
    if (close < 0)
        return {};
    // Searching back from the last ')' picks the final pair: "Adapter (x) (/dev/ttyUSB0)" gives
    // "/dev/ttyUSB0".
    const qsizetype open = comText.lastIndexOf(u'(', close);
    if (open < 0)
        return {};
    return comText.mid(open + 1, close - open - 1).trimmed();
}

QString ConnectionSettings::SerialPortName() const
{
    return BracketedPortName(comText);
}

int ConnectionSettings::SerialPortNumber() const
{
    return ProfileComPortNumber(comText);
}

std::optional<ConnectionSettings> ReadConnectionSettings(const TinifilePlus& profiles,
                                                         const QString& section)
{
    if (!profiles.SectionExists(section))
        return std::nullopt;
    ConnectionSettings s;
    s.section = section;
    s.type = profiles.ReadString(section, QStringLiteral("Type"), QString());
    s.engine = profiles.ReadInteger(section, QStringLiteral("Engine"), 0);
    s.adrModbus = profiles.ReadInteger(section, QStringLiteral("adrModbus"), 0);
    s.idRej = profiles.ReadInteger(section, QStringLiteral("RejID"), 1);
    // COM and Baud are each read twice with different defaults. COM is read once as text and once
    // as an integer; Baud is read with 2400 and with 5600.
    s.comText = profiles.ReadString(section, QStringLiteral("COM"), QString());
    s.comNumber = profiles.ReadInteger(section, QStringLiteral("COM"), 1);
    s.createBaud = profiles.ReadInteger(section, QStringLiteral("Baud"), 2400);
    s.baud = profiles.ReadInteger(section, QStringLiteral("Baud"), 5600);
    s.ip = profiles.ReadString(section, QStringLiteral("IP"), QStringLiteral("192.0.0.1"));
    s.port = profiles.ReadString(section, QStringLiteral("Port"), QStringLiteral("80"));
    return s;
}

bool ProfileNameTaken(const TinifilePlus& profiles, const QString& name, const QString& editedName)
{
    // the edited profile keeps its own name, in any letter case
    if (!editedName.isEmpty() && name.compare(editedName, Qt::CaseInsensitive) == 0)
        return false;
    return profiles.SectionExists(name);
}

QString SaveProfile(TinifilePlus& profiles, const ProfileRecord& r, ProfileSaveMode mode,
                    const QString& oldName)
{
    const QString edited = mode == ProfileSaveMode::Edit ? oldName : QString();
    // In Add mode edited is empty, so any existing section of that name refuses the save.
    if (ProfileNameTaken(profiles, r.name, edited))
        return Tr("Wybrana nazwa urzadzenia jest już używana");
    try {
        // A rename is one replacement of the file with the rest: the profile
        // is never lost between erasing its old name and writing the new one.
        profiles.BeginUpdate();
        // Compared with the letter case: "Piec" renamed "PIEC" is a new
        // section too, not the old one with its stale keys under the old name.
        if (!edited.isEmpty() && edited != r.name)
            profiles.EraseSection(edited);
        const QString& s = r.name;
        profiles.WriteString(s, QStringLiteral("Type"), r.type);
        profiles.WriteString(s, QStringLiteral("Interface"), r.interfaceText);
        // Name repeats the section name, and Interface and DeviceType get the same text.
        profiles.WriteString(s, QStringLiteral("Name"), r.name);
        profiles.WriteString(s, QStringLiteral("DeviceType"), r.interfaceText);
        profiles.WriteInteger(s, QStringLiteral("Engine"), r.engine);
        if (r.rejId)
            profiles.WriteInteger(s, QStringLiteral("RejID"), *r.rejId);
        if (r.ethernet) {
            profiles.WriteInteger(s, QStringLiteral("Port"), r.port);
            profiles.WriteString(s, QStringLiteral("IP"), r.ip);
        } else {
            profiles.WriteString(s, QStringLiteral("COM"), r.com);
            if (r.serialWithBaud)
                profiles.WriteInteger(s, QStringLiteral("Baud"), r.baud);
            if (r.adrModbus)
                profiles.WriteInteger(s, QStringLiteral("adrModbus"), *r.adrModbus);
        }
        // Keys are numbered from 1. A name with no unit at its index writes an empty unit, and
        // units beyond the names are not written.
        for (int n = 0; n < r.channelNames.size(); ++n) {
            profiles.WriteString(s, QStringLiteral("ch") + QString::number(n + 1),
                                 r.channelNames[n]);
            profiles.WriteString(s, QStringLiteral("u") + QString::number(n + 1),
                                 n < r.channelUnits.size() ? r.channelUnits[n] : QString());
        }
        profiles.EndUpdate();
    } catch (const TIniError&) {
        // Nothing of a failed save reaches the file, the old name included.
        profiles.CancelUpdate();
        return WriteFailureText(profiles.FileName());
    }
    return {};
}

QString SetSerialAddressAndBaud(TinifilePlus& profiles, const QString& section, int address,
                                int baud)
{
    try {
        profiles.BeginUpdate();
        profiles.WriteInteger(section, QStringLiteral("Baud"), baud);
        profiles.WriteInteger(section, QStringLiteral("adrModbus"), address);
        profiles.EndUpdate();
    } catch (const TIniError&) {
        profiles.CancelUpdate();
        return WriteFailureText(profiles.FileName());
    }
    return {};
}

int RemoveProfile(TinifilePlus& profiles, const QString& name, int removedIndex)
{
    if (name.isEmpty() || removedIndex < 0)
        return -1;
    profiles.EraseSection(name);
    const int remaining = int(profiles.ReadSections().size());
    if (remaining == 0)
        return -1;
    // Example: with 3 profiles left, removing index 0 gives clamp(-1, 0, 2) = 0 and removing index
    // 2 gives 1. Removing the last of 4, at index 3, gives clamp(2, 0, 2) = 2.
    return std::clamp(removedIndex - 1, 0, remaining - 1);
}

QString ProposeProfileName(const TinifilePlus& profiles)
{
    // A number is free only when neither the proposed name nor the older
    // "device" form of it is taken, so the proposal is never refused as used.
    const QString stem = Tr("Urządzenie");
    // The loop has no bound and returns at the first free number: number 2 when device1 is the
    // only profile.
    for (int n = 1;; ++n) {
        const QString proposal = stem + QString::number(n);
        if (!profiles.SectionExists(QStringLiteral("device") + QString::number(n)) &&
            !profiles.SectionExists(proposal))
            return proposal;
    }
}

QStringList ReadHistory(const QString& path)
{
    QStringList entries = TextFiles::readLines1250(path).value_or(QStringList());
    entries.removeAll(QString());
    return entries;
}

QString AppendHistory(const QString& path, const QString& entry, bool pickedFromList)
{
    if (entry.isEmpty() || pickedFromList)
        return {};
    const QFileInfo info(path);
    std::optional<QStringList> lines;
    // exists() is false for a symlink whose target is missing, so isSymLink() sends such a link to
    // the read, which fails, rather than letting the write replace it.
    if (info.exists() || info.isSymLink()) {
        // A history that is there but cannot be read is not replaced by one
        // holding only the new entry.
        lines = TextFiles::readLines1250(path);
        if (!lines)
            return Tr("Błąd odczytu pliku") + u' ' + path + QStringLiteral(" - ") +
                   Tr("historia nie została zmieniona");
        lines->removeAll(QString());
    } else {
        // A file that is not there starts an empty history.
        lines = QStringList();
    }
    // The duplicate test compares with the letter case, so "Host" and "host" are both kept.
    if (lines->contains(entry, Qt::CaseSensitive))
        return {};
    lines->append(entry);
    // writeLines1250 returns an error text, empty on success.
    if (!TextFiles::writeLines1250(path, *lines).isEmpty())
        return WriteFailureText(path);
    return {};
}
