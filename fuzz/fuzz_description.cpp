// The description reader on a description file of any bytes, then what the
// program does with a loaded description: every value shown, the decimal
// points followed through their links, the shown value typed back in, and
// the configuration saved and read back. Half of the inputs are read in
// English (through the sample translation table) with the channel names
// from a names file on a removable drive, as a serial connection reads them.
#include "FuzzInput.h"
#include "FuzzSupport.h"

#include "model/RemovableDrives.h"
#include "model/TDevice.h"
#include "util/TinifilePlus.h"

#include <QDir>
#include <QFile>

namespace {

// Written once: the translation table beside the description and a drive
// holding a names file under each name the sample family uses.
void prepareFolders()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QFile::copy(QStringLiteral(DELVO_DATA_DIR "/devicecfg/translation.txt"),
                ScratchFolder() + QStringLiteral("translation.txt"));
    QDir(ScratchFolder()).mkdir(QStringLiteral("usb"));
    const QByteArray names = "[Kan1]\r\nNazwa=Piec\r\nJednostka=*C\r\n[Chan2]\r\nName=Oven\r\n"
                             "Unit=bar\r\n[Ethernet]\r\nNetBIOSName=DELVO1\r\n";
    for (const char* name : {"names.ini", "nazwy.ini"})
        WriteScratchFile(QStringLiteral("usb/") + QLatin1String(name), names);
    const QString drive = ScratchFolder() + QStringLiteral("usb");
    SetRemovableDriveRootsProvider([drive] { return QStringList{drive}; });
}

void useEveryEntry(TParArray& table)
{
    for (const auto& p : table) {
        const QString shown = p->vals();
        p->dotposition();
        p->mno();
        p->DigitVal();
        p->valdt();
        p->InputKind();
        try {
            p->mins();
            p->maxs();
            p->firms();
        } catch (const TCodecError&) {
            // kinds without a text rule say so; that is their contract
        }
        p->StrToVal(shown);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    FuzzSetUp();
    prepareFolders();
    FuzzInput in(data, size);
    const uint8_t flags = in.trailingByte(0);
    WriteScratchFile(QStringLiteral("F.xml"), in.rest());

    TDevice device;
    device.sNameDeviceID = QStringLiteral("F");
    device.lang = (flags & 1) ? QStringLiteral("en") : QStringLiteral("pl");
    device.chNamesSource = (flags & 2) ? chNamesSourceType::nsRS : chNamesSourceType::nsTCP;
    if (!device.ReadDeviceFromXML(ScratchFolder(), ParTypeSet::all()))
        return 0;
    useEveryEntry(device.par);
    useEveryEntry(device.data);
    // As the link does after reading or writing an assignment.
    for (int i = 0; i < device.NrOfPar(); ++i) {
        if (device.par[std::size_t(i)]->typ != ParType::ptAssig)
            continue;
        device.akp = i;
        device.SetAssig();
    }

    const QString cfg = ScratchFolder() + QStringLiteral("F.cfg");
    try {
        device.SaveCfgToFile(cfg);
        device.ReadCfgFromFile(cfg);
    } catch (const TIniError&) {
        // a description whose type name is no section name cannot be saved
    }
    return 0;
}
