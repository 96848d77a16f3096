// Automatic snapshots: before a send and before a factory restore, the
// instrument's configuration as it was read is saved as a configuration
// folder (the .cfg file and the names file, as "Zapisz do pliku" writes
// them) under the data folder's "snapshots" folder, so any earlier state can
// be loaded back into the editor and sent again.
//
// A snapshot folder is named by instrument, type and time
// ("Kotłownia_DT408_2024-05-14_10-31-07") and holds "snapshot.ini" with the
// exact instrument name, type, time and reason; the newest 50 snapshots of
// each instrument are kept. A snapshot equal to the instrument's newest one
// is not taken again.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class DeviceValues;
class TDevice;

enum class SnapshotReason { BeforeSend, BeforeFactoryRestore };

struct SnapshotInfo
{
    QString folder; // full path
    QString instrument;
    QString type;
    QDateTime time;
    SnapshotReason reason = SnapshotReason::BeforeSend;
};

// "przed wysłaniem", "przed przywróceniem wartości firmowych" (translated).
QString SnapshotReasonText(SnapshotReason reason);

class SnapshotStore
{
public:
    static constexpr int kKeptPerInstrument = 50;
    static constexpr const char* kFolderName = "snapshots";
    static constexpr const char* kInfoFile = "snapshot.ini";

    // root: the data folder's "snapshots" folder (created when needed).
    explicit SnapshotStore(QString root);
    static SnapshotStore InDataFolder(const QString& dataFolder);

    struct Taken
    {
        std::optional<SnapshotInfo> snapshot; // the new one, or the equal newest one
        bool created = false;                 // false: the newest one was equal
        QString error;                        // why nothing could be saved
    };
    // Saves `asRead` (put into the device for the moment; the device keeps
    // its own values) for the instrument named `instrument`, then keeps the
    // newest 50 of that instrument.
    Taken Take(TDevice& device, const DeviceValues& asRead, const QString& instrument,
               SnapshotReason reason, const QDateTime& now);

    // The instrument's snapshots, newest first.
    QVector<SnapshotInfo> List(const QString& instrument) const;
    // Removes all but the newest `keep` snapshots of the instrument.
    void Prune(const QString& instrument, int keep = kKeptPerInstrument);

    const QString& Root() const { return root_; }

private:
    QVector<SnapshotInfo> All() const;

    QString root_;
};

// What differs between the values `current` and the snapshot's, each as a
// label ("Zakres (SP1)", "Kanał 2: nazwa"), in table order: the current
// values are saved as a folder for the moment and the two folders compared
// key by key, as the files carry the values. The device gives the
// descriptions; its own values are left as they were. Nothing is shown to
// the user; nullopt when the snapshot holds no configuration of the
// device's type or the comparison cannot be made.
std::optional<QStringList> ChangedSince(TDevice& device, const DeviceValues& current,
                                        const SnapshotInfo& snapshot);
// The same for many snapshots, the current values saved once.
QVector<std::optional<QStringList>> ChangedSince(TDevice& device, const DeviceValues& current,
                                                 const QVector<SnapshotInfo>& snapshots);

// A name usable as part of a file name on every system: letters, digits,
// blanks, "-", "_" and "." kept, anything else "_", at most 60 characters.
QString FileNameSafe(const QString& text);
