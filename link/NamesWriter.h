// Writing an instrument's texts (channel names and units, the NetBIOS name
// and the text parameters of the INI kinds) the way its names source says:
//
//   nsRS      the names file on the instrument's removable disk, found at
//             connection (chNamesDrive); the file is updated in place by
//             one replacement: the new file is written beside the old one
//             on the same disk and renamed over it only when complete, so
//             a failure part way leaves the old file whole
//   nsUDP     the names message with the "NamesWr" word (text parameters
//             are not carried by this form)
//   nsTCP     the names message, then the group-names message
//   nsDefault nothing
//
// Channels written: the input parameters the link read at connection
// (InpRead). What a write carried and got to the instrument is marked
// unchanged; whatever it did not carry keeps its `changed` flag.
#pragma once

#include <QString>

class TDevice;
class TDeviceNet;

enum class NamesWriteResult {
    Written,        // the texts reached the instrument
    NothingToWrite, // nsDefault, or no names file was found at connection
    DiskMissing,    // the names file is gone from the disk; the user was told
    Failed          // a write or send failed; the user was told
};

// ZapiszNazwy: the texts of the link's edited instrument written. On nsRS success the
// user is told that the instrument shows the names after the USB cable is
// unplugged.
NamesWriteResult ZapiszNazwy(TDeviceNet& link);

// The nsRS form alone: writes channels 1..channels and the text and NetBIOS
// parameters into the names file at `path`, keeping every other line of it;
// the NetBIOS parameter also becomes the device's NetBiosName. Marks the
// channel texts, text parameters and NetBIOS parameters it wrote unchanged.
// Throws TIniError, the file left as it was, when the file cannot be read or
// replaced.
void UpdateInstrumentNamesFile(TDevice& device, const QString& path, int channels);
