/*
 * Finds the description's names file on each removable drive and reads channel titles, units and
 * the NetBIOS name from it into the device. Drives are visited in descending root order, and every
 * drive holding the file is read in full. Each later file therefore overwrites the values of the
 * earlier ones, and chNamesDrive ends on the last.
 */
#include "model/NamesFileScan.h"

#include "model/RemovableDrives.h"
#include "model/TDevice.h"
#include "util/TinifilePlus.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <functional>

namespace {

// The first "*" of a unit stands for the degree sign on instruments whose
// display has none.
QString unitWithDegree(QString unit, const TDevice& device)
{
    if (device.degree != QStringLiteral("°")) {
        // Only the first star changes: "**C" becomes "°*C".
        if (const qsizetype star = unit.indexOf(QLatin1Char('*')); star >= 0)
            unit.replace(star, 1, QStringLiteral("°"));
    }
    return unit;
}

void readNamesFile(TDevice& device, const QString& path)
{
    TinifilePlus names(path);
    names.BeginUpdate(); // one reading of the file for all the keys
    // Only measuring channels that the data table also holds are read. A channel with grId 0 or
    // below has no section and keeps its texts.
    const int measurements = std::min(device.NrOfMeas(), device.NrOfData());
    for (int i = 0; i < measurements; ++i) {
        TParametr& d = *device.data[static_cast<std::size_t>(i)];
        if (d.grId <= 0)
            continue;
        const QString channel = QString::number(d.grId);
        const QString section = device.sChan + channel;
        // For grId 3 the section is sChan + "3", and a missing name falls back to "Pomiar3".
        d.title = names.ReadString(section, device.sName, QStringLiteral("Pomiar") + channel);
        d.munit =
            unitWithDegree(names.ReadString(section, device.sUnit, QStringLiteral("-")), device);
    }
    device.NetBiosName = names.ReadString(QStringLiteral("Ethernet"), QStringLiteral("NetBIOSName"),
                                          QStringLiteral("-"));
    names.EndUpdate();
}

} // namespace

void ReadNamesFromRemovableDrives(TDevice& device)
{
    // Other sources, or a description naming no file, leave the device and chNamesDrive as they
    // are.
    if (device.chNamesSource != chNamesSourceType::nsRS || device.chNames.isEmpty())
        return;
    QStringList roots = RemovableDriveRoots();
    // Descending order makes the lowest root the last one read, so its values stay.
    std::sort(roots.begin(), roots.end(), std::greater<>());
    for (const QString& root : roots) {
        const QString path = QDir(root).filePath(device.chNames);
        if (!QFileInfo(path).isFile())
            continue;
        device.chNamesDrive = path;
        readNamesFile(device, path);
    }
}
