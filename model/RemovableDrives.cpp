/*
 * Lists the root paths of mounted volumes on removable media. The sysfs "removable" flag of each
 * volume's backing disk decides this. An installed provider function replaces the system scan.
 */
#include "model/RemovableDrives.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

std::function<QStringList()>& provider()
{
    // Empty until a provider is set, so the system scan is used by default.
    static std::function<QStringList()> current;
    return current;
}

// /dev/sdb1 -> /sys/class/block/sdb1, whose disk (sdb) says whether the
// medium is removable; a partition's sysfs folder lies inside its disk's.
bool isRemovableBlockDevice(const QByteArray& device)
{
    if (!device.startsWith("/dev/"))
        return false;
    // Resolves symlinks such as /dev/disk/by-id links to the real node; an empty result means the
    // device is gone.
    const QString node = QFileInfo(QString::fromLocal8Bit(device)).canonicalFilePath();
    if (node.isEmpty())
        return false;
    QString sysfs = QFileInfo(QStringLiteral("/sys/class/block/") + QFileInfo(node).fileName())
                        .canonicalFilePath();
    if (sysfs.isEmpty())
        return false;
    // A partition like sdb1 has no removable flag of its own, so the parent folder (sdb) is read
    // instead.
    if (QFileInfo::exists(sysfs + QStringLiteral("/partition")))
        sysfs = QFileInfo(sysfs).path();
    QFile removable(sysfs + QStringLiteral("/removable"));
    // A file that cannot be opened, or that holds anything but "1", counts as not removable.
    return removable.open(QIODevice::ReadOnly) && removable.readAll().trimmed() == "1";
}

} // namespace

QStringList SystemRemovableDriveRoots()
{
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // A volume that is not ready, such as an empty drive, is left out even when its disk is
        // removable.
        if (volume.isValid() && volume.isReady() && isRemovableBlockDevice(volume.device()))
            roots.append(volume.rootPath());
    }
    return roots;
}

QStringList RemovableDriveRoots()
{
    return provider() ? provider()() : SystemRemovableDriveRoots();
}

void SetRemovableDriveRootsProvider(std::function<QStringList()> newProvider)
{
    // Setting an empty function brings back the system scan.
    provider() = std::move(newProvider);
}
