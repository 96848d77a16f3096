/*
 * Saves the instrument's configuration as snapshot folders and compares them with current values.
 * Take writes the configuration folder and snapshot.ini under a ".part" name. It then drops the
 * folder if its configuration files equal the instrument's newest snapshot of the same type;
 * otherwise it renames the folder into place and prunes the older ones. All reads every finished
 * folder's snapshot.ini and sorts the results newest first, and List and Prune work on that order.
 * ChangedSince writes the current values to a temporary folder once and compares that folder key
 * by key with each snapshot folder that matches the device.
 */
#include "model/Snapshots.h"

#include "model/ConfigFolder.h"
#include "model/DeviceValues.h"
#include "model/OfflineConfig.h"
#include "model/TDevice.h"
#include "util/TextFiles.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// ReadInfo reads these keys back. A missing Reason defaults to "send", and any text other than
// "factory" reads as BeforeSend.
const QString kSection = QStringLiteral("Snapshot");
const QString kInstrumentKey = QStringLiteral("Instrument");
const QString kTypeKey = QStringLiteral("Type");
const QString kTimeKey = QStringLiteral("Time");
const QString kReasonKey = QStringLiteral("Reason");
const QString kReasonSend = QStringLiteral("send");
const QString kReasonFactory = QStringLiteral("factory");
const QString kPartSuffix = QStringLiteral(".part");
// Applied to each part of a folder name separately, so a name of three parts can exceed 60
// characters.
constexpr int kSafeNameLength = 60;

// The files of a snapshot folder that hold the configuration.
QMap<QString, QByteArray> ConfigurationFiles(const QString& folder)
{
    // snapshot.ini is left out because its Time differs on every take; otherwise two snapshots of
    // the same configuration would never compare equal. A file that cannot be read counts as empty
    // bytes.
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        if (name == QLatin1String(SnapshotStore::kInfoFile))
            continue;
        files.insert(name, TextFiles::readBytes(dir.filePath(name)).value_or(QByteArray()));
    }
    return files;
}

// A folder without snapshot.ini, with an empty instrument or with an unparseable time gives
// nullopt. All therefore never lists such a folder, and Prune never removes it.
std::optional<SnapshotInfo> ReadInfo(const QString& folder)
{
    const QString path = QDir(folder).filePath(QLatin1String(SnapshotStore::kInfoFile));
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const TinifilePlus ini(path);
    SnapshotInfo info;
    info.folder = folder;
    info.instrument = ini.ReadString(kSection, kInstrumentKey, QString());
    info.type = ini.ReadString(kSection, kTypeKey, QString());
    info.time =
        QDateTime::fromString(ini.ReadString(kSection, kTimeKey, QString()), Qt::ISODateWithMs);
    info.reason = ini.ReadString(kSection, kReasonKey, kReasonSend) == kReasonFactory
                      ? SnapshotReason::BeforeFactoryRestore
                      : SnapshotReason::BeforeSend;
    if (info.instrument.isEmpty() || !info.time.isValid())
        return std::nullopt;
    return info;
}

// Every value of an INI file at once: a folder compared key by key would
// otherwise look each key up in the file again. Names are compared
// without regard to case, as the INI files compare them.
using IniValues = QHash<QString, QString>;

QString KeyOf(const QString& section, const QString& key)
{
    // QChar(0) separates section from key, so section "a" with key "bc" and section "ab" with key
    // "c" give different keys. Both parts are lower-cased.
    return section.toLower() + QChar(0) + key.toLower();
}

IniValues AllValues(const QString& path)
{
    IniValues values;
    const TinifilePlus ini(path);
    for (const QString& section : ini.ReadSections()) {
        for (const auto& [key, value] : ini.ReadSectionValues(section))
            values.insert(KeyOf(section, key), value);
    }
    return values;
}

// The first section of a configuration file, by key; nullopt without one.
std::optional<IniValues> ConfigurationValues(const QString& path)
{
    // Only the first section is read and only its keys are lower-cased, so later sections of the
    // file take no part in comparisons.
    const TinifilePlus ini(path);
    const QStringList sections = ini.ReadSections();
    if (sections.isEmpty())
        return std::nullopt;
    IniValues values;
    for (const auto& [key, value] : ini.ReadSectionValues(sections.first()))
        values.insert(key.toLower(), value);
    return values;
}

} // namespace

QString SnapshotReasonText(SnapshotReason reason)
{
    switch (reason) {
    case SnapshotReason::BeforeSend:
        return Tr("przed wysłaniem");
    case SnapshotReason::BeforeFactoryRestore:
        return Tr("przed przywróceniem wartości firmowych");
    }
    return {};
}

// Example: " a/b:c " is trimmed to "a/b:c" and becomes "a_b_c". "..x" becomes "__x". Text that is
// empty or all blanks becomes "_".
QString FileNameSafe(const QString& text)
{
    QString safe;
    for (const QChar c : text.trimmed()) {
        const bool kept = c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_' || c == u'.';
        safe += kept ? c : u'_';
    }
    // Trimming after the cut removes a blank that the cut has left at the end. Leading dots become
    // "_" so a name never starts with a dot.
    safe = safe.left(kSafeNameLength).trimmed();
    while (safe.startsWith(u'.'))
        safe.replace(0, 1, u'_');
    return safe.isEmpty() ? QStringLiteral("_") : safe;
}

SnapshotStore::SnapshotStore(QString root) : root_(std::move(root)) {}

SnapshotStore SnapshotStore::InDataFolder(const QString& dataFolder)
{
    return SnapshotStore(QDir(dataFolder).filePath(QLatin1String(kFolderName)));
}

SnapshotStore::Taken SnapshotStore::Take(TDevice& device, const DeviceValues& asRead,
                                         const QString& instrument, SnapshotReason reason,
                                         const QDateTime& now)
{
    Taken taken;
    // The name joins instrument, type and the time to the second, each part with "_" between.
    // FileNameSafe is applied to instrument and type.
    const QString base = FileNameSafe(instrument) + u'_' + FileNameSafe(device.sNameDeviceID) +
                         u'_' + now.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    QDir root(root_);
    if (!root.mkpath(QStringLiteral("."))) {
        taken.error = Tr("Nie można utworzyć folderu") + QStringLiteral(": ") + root_;
        return taken;
    }
    QString name = base;
    // A clash with either a finished folder or a ".part" folder moves on to base-2, base-3, and so
    // on. Two takes in the same second therefore get distinct folders.
    for (int n = 2; root.exists(name) || root.exists(name + kPartSuffix); ++n)
        name = base + u'-' + QString::number(n);
    // Written under a temporary name and renamed when complete, so a
    // snapshot that failed half-way is never listed.
    const QString part = root.filePath(name + kPartSuffix);
    const QString folder = root.filePath(name);
    try {
        if (!QDir().mkpath(part))
            throw TIniError(part, Tr("Nie można utworzyć folderu"));
        {
            // The inner block limits `values` to the save alone. A DeviceValues whose shape does
            // not fit the device is refused before anything is written.
            const ScopedDeviceValues values(device, asRead);
            if (!values.Applied())
                throw TIniError(part,
                                Tr("Błędna ilość odebranych danych dla danego typu urządzenia"));
            SaveConfigFolder(device, part, FileNameSafe(instrument));
        }
        // snapshot.ini is written last, so a folder without it is never read as a snapshot.
        TinifilePlus info(QDir(part).filePath(QLatin1String(kInfoFile)));
        info.BeginUpdate();
        info.WriteString(kSection, kInstrumentKey, instrument);
        info.WriteString(kSection, kTypeKey, device.sNameDeviceID);
        info.WriteString(kSection, kTimeKey, now.toString(Qt::ISODateWithMs));
        info.WriteString(kSection, kReasonKey,
                         reason == SnapshotReason::BeforeSend ? kReasonSend : kReasonFactory);
        info.EndUpdate();
    } catch (const TIniError& error) {
        // Any TIniError removes the partial folder. The error text then becomes "file: reason".
        QDir(part).removeRecursively();
        taken.error = error.fileName + QStringLiteral(": ") + error.reason;
        return taken;
    }
    // Only the instrument's newest snapshot is compared, and only when its type equals the
    // device's. If they are equal, the new folder is deleted and the earlier snapshot is returned
    // with created false, and nothing is pruned.
    const QVector<SnapshotInfo> earlier = List(instrument);
    if (!earlier.isEmpty() && earlier.first().type == device.sNameDeviceID &&
        ConfigurationFiles(earlier.first().folder) == ConfigurationFiles(part)) {
        QDir(part).removeRecursively();
        taken.snapshot = earlier.first();
        return taken;
    }
    if (!root.rename(name + kPartSuffix, name)) {
        QDir(part).removeRecursively();
        taken.error = Tr("Nie można utworzyć folderu") + QStringLiteral(": ") + folder;
        return taken;
    }
    // created is true only when the renamed folder reads back as a valid snapshot. Pruning follows
    // in either case.
    taken.snapshot = ReadInfo(folder);
    taken.created = taken.snapshot.has_value();
    Prune(instrument);
    return taken;
}

QVector<SnapshotInfo> SnapshotStore::All() const
{
    QVector<SnapshotInfo> all;
    const QDir root(root_);
    // Names ending in ".part" are skipped, so a take in progress or an abandoned one is never
    // listed or pruned.
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (name.endsWith(kPartSuffix))
            continue;
        if (auto info = ReadInfo(root.filePath(name)))
            all.append(*info);
    }
    // Newest time first; equal times fall back to folder path descending. For example, "X-2" sorts
    // before "X", so the later suffix comes first.
    std::stable_sort(all.begin(), all.end(), [](const SnapshotInfo& a, const SnapshotInfo& b) {
        return a.time != b.time ? a.time > b.time : a.folder > b.folder;
    });
    return all;
}

QVector<SnapshotInfo> SnapshotStore::List(const QString& instrument) const
{
    QVector<SnapshotInfo> mine;
    for (const SnapshotInfo& info : All()) {
        // The instrument name must match exactly, case included.
        if (info.instrument == instrument)
            mine.append(info);
    }
    return mine;
}

void SnapshotStore::Prune(const QString& instrument, int keep)
{
    const QVector<SnapshotInfo> mine = List(instrument);
    // A negative keep counts as 0 and removes every snapshot. With keep 50 and 53 snapshots,
    // indices 50 to 52 (the three oldest) are deleted.
    for (qsizetype i = std::max(keep, 0); i < mine.size(); ++i)
        QDir(mine[i].folder).removeRecursively();
}

namespace {

// A configuration folder's values: its configuration file's first section
// and its names file, each by key.
struct FolderValues
{
    // Keys are the lower-cased key names of the first section.
    IniValues cfg;
    // Keys come from KeyOf(section, key) over every section; the map is left empty when the device
    // has no names file.
    IniValues names;
};

std::optional<FolderValues> ReadFolderValues(const TDevice& device, const QString& cfgFile,
                                             const QString& folder)
{
    auto cfg = ConfigurationValues(cfgFile);
    if (!cfg)
        return std::nullopt;
    FolderValues values{std::move(*cfg), {}};
    // Without a names-file name, both sides keep empty names maps, and Differences skips the names
    // comparisons.
    if (!device.chNames.isEmpty())
        values.names = AllValues(NamesFilePath(device, folder));
    return values;
}

// The current values as a folder holds them, so both sides are compared
// word for word as the files carry them (no limits applied on reading).
std::optional<FolderValues> CurrentAsFolder(TDevice& device, const DeviceValues& current)
{
    // The temporary folder lives until this function returns, so its files are read before it is
    // removed.
    const QTemporaryDir now;
    if (!now.isValid() || !current.SameShapeAs(device))
        return std::nullopt;
    const QString name = QStringLiteral("current");
    try {
        const ScopedDeviceValues scope(device, current);
        SaveConfigFolder(device, now.path(), name);
    } catch (const TIniError&) {
        return std::nullopt;
    }
    // ConfigFilePath and NamesFilePath locate the files SaveConfigFolder wrote under the name
    // "current".
    return ReadFolderValues(device, ConfigFilePath(device, now.path(), name), now.path());
}

QStringList Differences(const TDevice& device, const FolderValues& then, const FolderValues& now)
{
    // A key missing from a file reads as a value no file holds.
    const QString missing(QChar(0));
    const auto sameKey = [&](const QString& key) {
        const QString lookedUp = key.toLower();
        return then.cfg.value(lookedUp, missing) == now.cfg.value(lookedUp, missing);
    };
    const auto sameText = [&](const QString& section, const QString& key) {
        const QString lookedUp = KeyOf(section, key);
        // Here a missing value and an empty one compare equal, unlike sameKey.
        return then.names.value(lookedUp) == now.names.value(lookedUp);
    };
    const auto label = [](const TParametr& p) {
        return p.title + QStringLiteral(" (") + p.Name + u')';
    };
    QStringList changed;
    for (const auto& p : device.par) {
        if (!ParKinds::ConfigFile.contains(p->typ))
            continue;
        bool same = true;
        // A parameter of n registers is stored under Name+1 .. Name+n. For example, "SP" with two
        // registers compares "sp1" and "sp2", and the loop stops at the first difference.
        const int registers = p->NrOfRej();
        if (registers == 1) {
            same = sameKey(p->Name);
        } else {
            for (int j = 1; j <= registers && same; ++j)
                same = sameKey(p->Name + QString::number(j));
        }
        if (!same)
            changed << label(*p);
    }
    if (device.chNames.isEmpty())
        return changed;
    for (const auto& p : device.par) {
        if (ParKinds::Ini.contains(p->typ) && !sameText(p->section, p->keyname))
            changed << label(*p);
    }
    // Sections are numbered by data-table index plus one, counting entries of every kind. Data
    // index 2 is checked in section sChan+"3" even if earlier entries are not measurements.
    for (int i = 0; i < device.NrOfData(); ++i) {
        if (!ParKinds::Measurement.contains(device.data[std::size_t(i)]->typ))
            continue;
        const QString section = device.sChan + QString::number(i + 1);
        const QString channel = Tr("Kanał") + u' ' + QString::number(i + 1) + QStringLiteral(": ");
        if (!sameText(section, device.sName))
            changed << channel + Tr("nazwa");
        if (!sameText(section, device.sUnit))
            changed << channel + Tr("jednostka");
    }
    return changed;
}

} // namespace

QVector<std::optional<QStringList>> ChangedSince(TDevice& device, const DeviceValues& current,
                                                 const QVector<SnapshotInfo>& snapshots)
{
    // The result has one entry per snapshot, each nullopt until a comparison succeeds. If the
    // current values cannot be saved, all entries stay nullopt.
    QVector<std::optional<QStringList>> changes(snapshots.size());
    if (snapshots.isEmpty())
        return changes;
    const std::optional<FolderValues> now = CurrentAsFolder(device, current);
    if (!now)
        return changes;
    for (qsizetype i = 0; i < snapshots.size(); ++i) {
        const FolderChoice choice = ConfigurationFor(device, snapshots[i].folder);
        // A snapshot whose folder does not match the device's configuration stays nullopt.
        if (choice.match != FolderMatch::Matches)
            continue;
        if (const auto then =
                ReadFolderValues(device, choice.configuration.cfgFile, snapshots[i].folder))
            changes[i] = Differences(device, *then, *now);
    }
    return changes;
}

std::optional<QStringList> ChangedSince(TDevice& device, const DeviceValues& current,
                                        const SnapshotInfo& snapshot)
{
    // The vector has exactly one element, so first() is this snapshot's result.
    return ChangedSince(device, current, QVector<SnapshotInfo>{snapshot}).first();
}
