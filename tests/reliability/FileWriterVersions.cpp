/*
 * Writes and reads back numbered versions of five kinds of file for the crash-safety test.
 * WriteVersion dispatches on the kind to a writer that stores version n in the folder, putting n
 * into every part so that a mix of two versions shows. ReadVersion parses whatever is on disk into
 * a version number and a problem text, and uses -1 when no single version can be named. The log
 * and the device files keep function-local statics: one EventLog per folder for the process's
 * life, and one TDevice shared by the cfg and names writers and readers.
 */
#include "FileWriterVersions.h"

#include "app/ConnectionProfiles.h"
#include "app/EventLog.h"
#include "model/ConfigFolder.h"
#include "model/TDevice.h"
#include "util/TextFiles.h"
#include "util/TinifilePlus.h"

#include <QDir>

#include <map>
#include <memory>

namespace {

// --- settings: a batch of keys in even versions, the version key alone in odd ones

const QString kSettingsFile = QStringLiteral("DelvoCFG.ini");
const QString kVersionSection = QStringLiteral("Konfiguracja");
const QString kVersionKey = QStringLiteral("Wersja");
// Keys are spread over six sections, so one batch rewrites many parts of the file.
constexpr int kSettingsKeys = 60;

// Key i goes to section Okno(i mod 6); for example, key 13 goes to Okno1.
QString settingsSection(int i)
{
    return QStringLiteral("Okno%1").arg(i % 6);
}

QString settingsValue(qint64 n, int i)
{
    // The value carries n and i, padded with 20 + (i mod 7)·30 x's, so lengths vary from 20 to
    // 200. For example, n=4, i=3 gives "4:3:" followed by 110 x's.
    return QStringLiteral("%1:%2:").arg(n).arg(i) + QString(20 + (i % 7) * 30, u'x');
}

void writeSettings(const QString& folder, qint64 n)
{
    TinifilePlus ini(folder + kSettingsFile);
    // An odd version rewrites only the version key, so the file keeps the keys of batch n-1.
    if (n % 2 != 0) {
        ini.WriteString(kVersionSection, kVersionKey, QString::number(n));
        return;
    }
    // All sixty keys and the version key sit between BeginUpdate and EndUpdate. readSettings
    // accepts a version only when every key matches its batch.
    ini.BeginUpdate();
    for (int i = 0; i < kSettingsKeys; ++i)
        ini.WriteString(settingsSection(i), QStringLiteral("Klucz%1").arg(i), settingsValue(n, i));
    ini.WriteString(kVersionSection, kVersionKey, QString::number(n));
    ini.EndUpdate();
}

FileVersion readSettings(const QString& folder)
{
    const TinifilePlus ini(folder + kSettingsFile);
    bool ok = false;
    // A missing or non-numeric version key gives -1.
    const qint64 n = ini.ReadString(kVersionSection, kVersionKey, QString()).toLongLong(&ok);
    if (!ok)
        return {-1, QStringLiteral("no version key")};
    // Rounds down to even: n=7 and n=6 both expect the keys of batch 6.
    const qint64 batch = n - n % 2; // the keys of the last batch
    for (int i = 0; i < kSettingsKeys; ++i) {
        const QString value =
            ini.ReadString(settingsSection(i), QStringLiteral("Klucz%1").arg(i), QString());
        // A mismatch still reports n, along with the first 20 characters of the wrong value.
        if (value != settingsValue(batch, i))
            return {
                n,
                QStringLiteral("version %1 with key %2 \"%3\"").arg(n).arg(i).arg(value.left(20))};
    }
    return {n, {}};
}

// --- profiles: "PiecN" renamed from "Piec(N-1)", beside a profile that never changes

const QString kProfilesFile = QStringLiteral("device.ini");
// Saved once, in version 0, and checked in every version to catch damage to untouched sections.
const QString kFixedProfile = QStringLiteral("Suszarka");

ProfileRecord profileOf(const QString& name, qint64 n)
{
    ProfileRecord r;
    r.name = name;
    r.type = QStringLiteral("DT408");
    r.interfaceText = QStringLiteral("RS485");
    r.com = QStringLiteral("USB (ttyUSB0)");
    r.serialWithBaud = true;
    r.baud = 19200;
    // The address wraps into 1..247; for example, n=250 gives 4.
    r.adrModbus = int(1 + n % 247);
    for (int i = 1; i <= 8; ++i) {
        r.channelNames.append(QStringLiteral("Kanał %1-%2").arg(n).arg(i));
        r.channelUnits.append(QStringLiteral("°C"));
    }
    return r;
}

QString movingProfile(qint64 n)
{
    return QStringLiteral("Piec%1").arg(n);
}

void writeProfiles(const QString& folder, qint64 n)
{
    TinifilePlus profiles(folder + kProfilesFile);
    QString message;
    // Version 0 adds both profiles. Each later version edits Piec(n-1) into Piec(n), so n=3
    // renames Piec2 to Piec3.
    if (n == 0) {
        message = SaveProfile(profiles, profileOf(kFixedProfile, 0), ProfileSaveMode::Add);
        if (message.isEmpty())
            message = SaveProfile(profiles, profileOf(movingProfile(0), 0), ProfileSaveMode::Add);
    } else {
        message = SaveProfile(profiles, profileOf(movingProfile(n), n), ProfileSaveMode::Edit,
                              movingProfile(n - 1));
    }
    // A non-empty SaveProfile message becomes a TIniError, which ends the writer child with exit
    // code 1.
    if (!message.isEmpty())
        throw TIniError(profiles.FileName(), message);
}

// The profile's keys are those its record writes, with its values.
QString profileProblem(const TinifilePlus& profiles, const QString& name, qint64 n)
{
    // Only type, address, baud and keys ch1..ch8 are compared; the other record fields are not
    // checked.
    const ProfileRecord r = profileOf(name, n);
    const auto settings = ReadConnectionSettings(profiles, name);
    if (!settings)
        return QStringLiteral("profile %1 missing").arg(name);
    if (settings->type != r.type || settings->adrModbus != r.adrModbus || settings->baud != r.baud)
        return QStringLiteral("profile %1 has other values").arg(name);
    for (int i = 1; i <= 8; ++i) {
        if (profiles.ReadString(name, QStringLiteral("ch%1").arg(i), QString()) !=
            r.channelNames[i - 1])
            return QStringLiteral("profile %1 lacks channel %2").arg(name).arg(i);
    }
    return {};
}

FileVersion readProfiles(const QString& folder)
{
    const TinifilePlus profiles(folder + kProfilesFile);
    if (const QString problem = profileProblem(profiles, kFixedProfile, 0); !problem.isEmpty())
        return {-1, problem};
    QStringList moving;
    for (const QString& section : profiles.ReadSections())
        if (section.startsWith(QLatin1String("Piec")))
            moving.append(section);
    // Zero or two Piec sections, as a rename seen half done would leave, give -1.
    if (moving.size() != 1)
        return {-1, QStringLiteral("profiles %1 instead of one").arg(moving.join(u','))};
    // Drops the "Piec" prefix: Piec12 gives version 12.
    const qint64 n = moving.first().mid(4).toLongLong();
    return {n, profileProblem(profiles, moving.first(), n)};
}

// --- log: line N appended; lines of every length, some across pages

QString logMessage(qint64 n)
{
    // The padding length is (n·613) mod 6000, so lengths from 0 to 5999 come in scrambled order.
    // For example, n=10 gives 130 x's.
    return QStringLiteral("wiersz %1 ").arg(n) + QString(int((n * 613) % 6000), u'x');
}

// The writer child keeps one log for its whole life; a single version
// written by the test itself goes to a log of its own.
void writeLog(const QString& folder, qint64 n)
{
    static std::map<QString, std::unique_ptr<EventLog>> logs;
    // Keyed by folder, so Start runs once for each folder, on its first version.
    auto& log = logs[folder];
    if (!log) {
        log = std::make_unique<EventLog>();
        log->Start(folder, true);
    }
    log->AddLog(logMessage(n));
    if (!log->LastWriteError().isEmpty())
        throw TIniError(log->LogFileName(), log->LastWriteError());
}

FileVersion readLog(const QString& folder, qint64 first)
{
    // A writer killed while replacing the file may leave the replacement's
    // temporary beside it (log....txt.XXXXXX); the log is the file itself.
    const QStringList files = QDir(folder).entryList(
        {QStringLiteral("log*.txt"), QStringLiteral("log*.log")}, QDir::Files);
    if (files.isEmpty())
        return {first - 1, {}};
    if (files.size() != 1)
        return {-1, QStringLiteral("log files %1").arg(files.join(u' '))};
    const auto bytes = TextFiles::readBytes(folder + files.first());
    if (!bytes)
        return {-1, QStringLiteral("log unreadable")};
    // An empty file passes; otherwise the last line must be complete.
    if (!bytes->isEmpty() && !bytes->endsWith("\r\n"))
        return {-1, QStringLiteral("log ends in the middle of a line")};
    const QStringList lines = TextFiles::splitLines(QString::fromLatin1(*bytes));
    // Line i must end with message first+i, counted from the start of the only file.
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!lines[i].endsWith(u' ' + logMessage(first + i)))
            return {-1, QStringLiteral("log line %1 is not message %2").arg(i).arg(first + i)};
    // The version is the last message present: first=5 with three lines gives 7.
    return {first + lines.size() - 1, {}};
}

// --- configuration and names files of a DT408

const QString kCfgFile = QStringLiteral("DT408.cfg");
const QString kNamesFile = QStringLiteral("nazwy.ini");
// Registers are 16-bit words, so cfg versions are stored modulo 1000.
constexpr qint64 kWordVersions = 1000;

TDevice& writerDevice()
{
    static TDevice device;
    // A device with no parameters is taken as not yet loaded, so the XML description is read once
    // per process. If it cannot be read, a TIniError is thrown.
    if (device.NrOfPar() == 0) {
        device.sNameDeviceID = QStringLiteral("DT408");
        device.lang = QStringLiteral("pl");
        // The names file is written here, not read from a drive.
        device.chNamesSource = chNamesSourceType::nsTCP;
        if (!device.ReadDeviceFromXML(QStringLiteral(DELVO_DATA_DIR "/devicecfg/"),
                                      ParTypeSet::all()))
            throw TIniError(QStringLiteral("DT408.xml"), QStringLiteral("cannot be read"));
    }
    return device;
}

void setDeviceVersion(TDevice& device, qint64 n)
{
    // Every register of every parameter gets n mod 1000, scaled by `factor` for ptMper; for
    // example, n=1234 with factor 10 gives 2340.
    for (const auto& p : device.par) {
        for (int j = 0; j < p->NrOfRej(); ++j)
            p->tval.wr[std::size_t(j)] =
                quint16((n % kWordVersions) * (p->typ == ParType::ptMper ? p->factor : 1));
        // Parameter texts carry the full n, which readNames checks.
        p->text = QString::number(n);
    }
    for (int i = 0; i < device.NrOfMeas(); ++i) {
        device.data[std::size_t(i)]->title = QStringLiteral("Kanał %1-%2").arg(n).arg(i + 1);
        device.data[std::size_t(i)]->munit = QStringLiteral("u%1").arg(n);
    }
}

void writeCfg(const QString& folder, qint64 n)
{
    TDevice& device = writerDevice();
    setDeviceVersion(device, n);
    device.SaveCfgToFile(folder + kCfgFile);
}

FileVersion readCfg(const QString& folder)
{
    TDevice& device = writerDevice();
    const TinifilePlus cfg(folder + kCfgFile);
    const auto values = cfg.ReadSectionValues(device.sNameDeviceID);
    qsizetype expected = 0;
    for (const auto& p : device.par)
        if (ParKinds::ConfigFile.contains(p->typ))
            expected += p->NrOfRej();
    // The key count must equal the register total of the parameter types stored in the config
    // file; an empty section gives -1.
    if (values.isEmpty() || values.size() != expected)
        return {-1, QStringLiteral("%1 keys instead of %2").arg(values.size()).arg(expected)};
    // Every value must equal the first one, and that shared value is the version, compared modulo
    // VersionModulus.
    const QString first = values.first().second;
    for (const auto& [key, value] : values)
        if (value != first)
            return {-1, QStringLiteral("%1=%2 beside %3").arg(key, value, first)};
    return {first.toLongLong(), {}};
}

void writeNames(const QString& folder, qint64 n)
{
    TDevice& device = writerDevice();
    setDeviceVersion(device, n);
    SaveFileINICFG(device, folder + kNamesFile);
}

FileVersion readNames(const QString& folder)
{
    TDevice& device = writerDevice();
    const TinifilePlus names(folder + kNamesFile);
    const QString firstName =
        names.ReadString(device.sChan + QStringLiteral("1"), device.sName, QString());
    // The version comes from channel 1's name, between the first space and the first '-': "Kanał
    // 42-1" gives 42.
    const qint64 n = firstName.section(u' ', 1).section(u'-', 0, 0).toLongLong();
    for (int i = 1; i <= kNamesFileChannels; ++i) {
        const QString section = device.sChan + QString::number(i);
        // Channels beyond the device's measurements must still have the name key, with an empty
        // name and unit.
        const bool named = i <= device.NrOfMeas();
        const QString name = named ? QStringLiteral("Kanał %1-%2").arg(n).arg(i) : QString();
        const QString unit = named ? QStringLiteral("u%1").arg(n) : QString();
        if (!names.ValueExists(section, device.sName) ||
            names.ReadString(section, device.sName, QString()) != name ||
            names.ReadString(section, device.sUnit, QString()) != unit)
            return {-1, QStringLiteral("channel %1 is not of version %2").arg(i).arg(n)};
    }
    // Only text parameters with a section are checked; each must hold n.
    for (const auto& p : device.par)
        if (ParKinds::Text.contains(p->typ) && !p->section.isEmpty() &&
            names.ReadString(p->section, p->keyname, QString()) != QString::number(n))
            return {-1, QStringLiteral("text %1 is not of version %2").arg(p->Name).arg(n)};
    return {n, {}};
}

} // namespace

QString WrittenFileName(WrittenFile kind)
{
    switch (kind) {
    case WrittenFile::Settings:
        return QStringLiteral("settings");
    case WrittenFile::Profiles:
        return QStringLiteral("profiles");
    case WrittenFile::Log:
        return QStringLiteral("log");
    case WrittenFile::Cfg:
        return QStringLiteral("cfg");
    case WrittenFile::Names:
        return QStringLiteral("names");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

// Matches against WrittenFileName; an unknown name gives nullopt, and main then prints usage.
std::optional<WrittenFile> WrittenFileFromName(const QString& name)
{
    for (WrittenFile kind : {WrittenFile::Settings, WrittenFile::Profiles, WrittenFile::Log,
                             WrittenFile::Cfg, WrittenFile::Names})
        if (WrittenFileName(kind) == name)
            return kind;
    return std::nullopt;
}

void WriteVersion(WrittenFile kind, const QString& folder, qint64 n)
{
    switch (kind) {
    case WrittenFile::Settings:
        writeSettings(folder, n);
        break;
    case WrittenFile::Profiles:
        writeProfiles(folder, n);
        break;
    case WrittenFile::Log:
        writeLog(folder, n);
        break;
    case WrittenFile::Cfg:
        writeCfg(folder, n);
        break;
    case WrittenFile::Names:
        writeNames(folder, n);
        break;
    }
}

// `first` is used only by the log reader, which counts lines from it.
FileVersion ReadVersion(WrittenFile kind, const QString& folder, qint64 first)
{
    switch (kind) {
    case WrittenFile::Settings:
        return readSettings(folder);
    case WrittenFile::Profiles:
        return readProfiles(folder);
    case WrittenFile::Log:
        return readLog(folder, first);
    case WrittenFile::Cfg:
        return readCfg(folder);
    case WrittenFile::Names:
        return readNames(folder);
    }
    return {};
}

qint64 VersionModulus(WrittenFile kind)
{
    // Zero means the versions of this kind do not wrap.
    return kind == WrittenFile::Cfg ? kWordVersions : 0;
}
