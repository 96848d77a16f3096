// The roots of the removable drives (USB disks, memory cards) that are
// mounted now. Serial instruments keep their names file on such a disk.
// Tests and tools replace the system's list with their own folders.
#pragma once

#include <QStringList>

#include <functional>

// The roots from the provider in force (the system's list by default).
QStringList RemovableDriveRoots();

// Installs a provider; an empty function restores the system's list.
void SetRemovableDriveRootsProvider(std::function<QStringList()> provider);

// Mounted volumes whose block device reports itself removable
// (/sys/block/<disk>/removable), in no particular order.
QStringList SystemRemovableDriveRoots();
