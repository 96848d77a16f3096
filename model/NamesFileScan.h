// Serial instruments keep their channel names, units and network name in a
// names file (an INI file named by the description) on their own removable
// USB disk. When the description is loaded for a serial connection, every
// removable drive holding that file is read, and the drive read last (the
// lowest mount path, as the original read drive letters Z down to A) wins.
#pragma once

class TDevice;

// Only for chNamesSource nsRS and a names file named by the description.
// Sets chNamesDrive to the file found last; leaves it empty when none is.
void ReadNamesFromRemovableDrives(TDevice& device);
