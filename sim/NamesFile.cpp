/*
 * Reads and writes the names file through TinifilePlus, and NamesFileSync adds a folder watch
 * around those two calls. Each read or write stores the file's bytes in known_. Every watch event
 * restarts a single-shot settle timer; when it fires, checkFile emits changedOnDisk only if the
 * bytes differ from known_, so the simulator's own writes raise no signal.
 */
#include "sim/NamesFile.h"

#include "util/TextFiles.h"
#include "util/TinifilePlus.h"

#include <QDir>
#include <QFileInfo>

namespace NamesFile {

namespace {
const QString kEthernetSection = QStringLiteral("EtherNet");
const QString kNetBiosKey = QStringLiteral("NetBIOSName");

// Channel numbers count from 1, so with prefix Chan the first channel's section is Chan1.
QString channelSection(const NamesFileLayout& layout, int number)
{
    return layout.sectionPrefix + QString::number(number);
}
} // namespace

InstrumentTexts read(const QString& path, const NamesFileLayout& layout, const InstrumentTexts& current)
{
    const TinifilePlus ini(path);
    InstrumentTexts texts = current;
    // A key the file lacks keeps its value from current, so an absent or partly filled file still
    // yields a complete set of texts.
    for (int n = 0; n < texts.channels.size(); ++n) {
        const QString section = channelSection(layout, n + 1);
        texts.channels[n].name = ini.ReadString(section, layout.nameKey, texts.channels[n].name);
        texts.channels[n].unit = ini.ReadString(section, layout.unitKey, texts.channels[n].unit);
    }
    texts.netBiosName = ini.ReadString(kEthernetSection, kNetBiosKey, texts.netBiosName);
    for (IniText& text : texts.iniTexts)
        text.value = ini.ReadString(text.section, text.key, text.value);
    return texts;
}

QString write(const QString& path, const NamesFileLayout& layout, const InstrumentTexts& texts)
{
    try {
        TinifilePlus ini(path);
        ini.BeginUpdate();
        for (int n = 0; n < texts.channels.size(); ++n) {
            const QString section = channelSection(layout, n + 1);
            ini.WriteString(section, layout.nameKey, texts.channels[n].name);
            ini.WriteString(section, layout.unitKey, texts.channels[n].unit);
        }
        ini.WriteString(kEthernetSection, kNetBiosKey, texts.netBiosName);
        for (const IniText& text : texts.iniTexts)
            ini.WriteString(text.section, text.key, text.value);
        ini.EndUpdate();
    } catch (const TIniError& error) {
        return error.reason;
    }
    return {};
}

} // namespace NamesFile

NamesFileSync::NamesFileSync(const QString& folder, const NamesFileLayout& layout, QObject* parent)
    : QObject(parent)
    , layout_(layout)
    , folder_(folder)
    , path_(QDir(folder).filePath(layout.fileName))
    , watcher_(this)
    , settle_(this)
{
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &NamesFileSync::checkFile);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &NamesFileSync::onFolderOrFileChanged);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &NamesFileSync::onFolderOrFileChanged);
}

bool NamesFileSync::exists() const
{
    return QFileInfo::exists(path_);
}

InstrumentTexts NamesFileSync::read(const InstrumentTexts& current)
{
    // The bytes are taken before parsing so that this state counts as known; an unreadable file
    // counts as empty.
    known_ = TextFiles::readBytes(path_).value_or(QByteArray());
    return NamesFile::read(path_, layout_, current);
}

QString NamesFileSync::write(const InstrumentTexts& texts)
{
    const QString error = NamesFile::write(path_, layout_, texts);
    // Only a successful write updates known_, so after a failed one the next change on disk is
    // compared with the earlier bytes.
    if (error.isEmpty())
        known_ = TextFiles::readBytes(path_).value_or(QByteArray());
    return error;
}

void NamesFileSync::startWatching()
{
    watcher_.addPath(folder_);
    if (exists())
        watcher_.addPath(path_);
}

void NamesFileSync::onFolderOrFileChanged()
{
    // A replaced file drops out of the watch list; watch the new one.
    if (exists() && !watcher_.files().contains(path_))
        watcher_.addPath(path_);
    // Restarting the timer on every event means the file is checked once, kSettleMs after the last
    // event of a delete-and-copy burst.
    settle_.start();
}

void NamesFileSync::checkFile()
{
    const auto bytes = TextFiles::readBytes(path_);
    // A file that cannot be read, as between a master's delete and copy, or one equal to the bytes
    // last read or written, raises no signal.
    if (!bytes || *bytes == known_)
        return;
    emit changedOnDisk();
}
