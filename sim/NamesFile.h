// The names file a serial instrument keeps on its USB disk (--usb-disk):
// an INI file (Windows-1250, CR LF) with section prefix + channel number
// holding the channel's name and unit keys, section "EtherNet" key
// "NetBIOSName", and every text parameter under its own section and key.
//
// NamesFileSync keeps the file and the instrument in step: the simulator
// writes the file when its texts change, and reads it back when someone
// else changes it (a master copies a new file onto the disk).
#pragma once

#include "sim/InstrumentTexts.h"

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

struct NamesFileLayout
{
    QString fileName;      // the description's names file name
    QString sectionPrefix; // "Chan" or "Kan"
    QString nameKey;       // "Name" or "Nazwa"
    QString unitKey;       // "Unit" or "Jednostka"
};

namespace NamesFile {

// The texts the file holds; what it lacks stays as in `current`.
InstrumentTexts read(const QString& path, const NamesFileLayout& layout, const InstrumentTexts& current);
// An empty string on success, else the reason.
QString write(const QString& path, const NamesFileLayout& layout, const InstrumentTexts& texts);

} // namespace NamesFile

class NamesFileSync : public QObject
{
    Q_OBJECT
public:
    NamesFileSync(const QString& folder, const NamesFileLayout& layout, QObject* parent = nullptr);

    QString path() const { return path_; }
    bool exists() const;
    InstrumentTexts read(const InstrumentTexts& current);
    QString write(const InstrumentTexts& texts);
    void startWatching();

    // Quiet time after the last change before the file is read: a master
    // replaces the file by deleting it and copying a new one.
    static constexpr int kSettleMs = 150;

signals:
    // The file now differs from what the simulator last wrote or read.
    void changedOnDisk();

private:
    void onFolderOrFileChanged();
    void checkFile();

    NamesFileLayout layout_;
    QString folder_;
    QString path_;
    QByteArray known_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
};
