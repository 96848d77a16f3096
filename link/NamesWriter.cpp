/*
 * Writes the edited channel names, units and text parameters back to the instrument by the route
 * its chNamesSource names. RS writes the names file on the instrument's drive, UDP sends one names
 * message, and TCP sends the names message and then the group names message. After each part
 * succeeds, the changed flags of what it carried are cleared, so a failure leaves unsent items
 * marked. The channel count is the InpRead of the editor channel.
 */
#include "link/NamesWriter.h"

#include "comm/ModbusTcpEngine.h"
#include "comm/UdpEngine.h"
#include "link/TDeviceNet.h"
#include "model/ConfigFolder.h"
#include "model/NamesMessages.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

#include <QFileInfo>

#include <algorithm>

namespace {

const QString kNetBiosSection = QStringLiteral("EtherNet");
const QString kNetBiosKey = QStringLiteral("NetBIOSName");

void MarkChannelTextsSent(TDevice& device, int channels)
{
    // Channels beyond the data list are skipped.
    const int count = std::min(channels, device.NrOfData());
    for (int n = 0; n < count; ++n)
        device.data[std::size_t(n)]->changed = false;
}

void MarkSent(TDevice& device, ParTypeSet kinds)
{
    for (auto& p : device.par) {
        if (kinds.contains(p->typ))
            p->changed = false;
    }
}

void ShowFileError(const TIniError& error)
{
    userMessages().ShowMessage(error.fileName + QStringLiteral(": ") + error.reason);
}

NamesWriteResult WriteNamesFileOnDisk(TDevice& device, int channels)
{
    // No drive path means there is nothing to write, and no message is shown.
    if (device.chNamesDrive.isEmpty())
        return NamesWriteResult::NothingToWrite;
    if (!QFileInfo::exists(device.chNamesDrive)) {
        userMessages().ShowMessage(Tr("Dysk wymienny urządzenia niedostępny"));
        return NamesWriteResult::DiskMissing;
    }
    try {
        UpdateInstrumentNamesFile(device, device.chNamesDrive, channels);
    } catch (const TIniError& error) {
        ShowFileError(error);
        return NamesWriteResult::Failed;
    }
    userMessages().ShowMessage(
        Tr("Nazwy w urządzeniu zostaną odświeżone po odłączeniu kabla USB."));
    return NamesWriteResult::Written;
}

NamesWriteResult SendNamesOverUdp(TDeviceNet& link, TDevice& device, int channels)
{
    auto* engine = qobject_cast<TUDPengine*>(link.Engine());
    if (!engine)
        return NamesWriteResult::NothingToWrite;
    // A failed send keeps every changed flag set.
    if (!engine->SendNames(NetworkNamesMessage(device, channels, NamesMessageForm::Udp)))
        return NamesWriteResult::Failed;
    MarkChannelTextsSent(device, channels);
    MarkSent(device, ParTypeSet{ParType::ptNetBIOS});
    return NamesWriteResult::Written;
}

NamesWriteResult SendNamesOverTcp(TDeviceNet& link, TDevice& device, int channels)
{
    auto* engine = qobject_cast<TModbusTCPengine*>(link.Engine());
    if (!engine)
        return NamesWriteResult::NothingToWrite;
    if (!engine->SendNames(NetworkNamesMessage(device, channels, NamesMessageForm::Tcp)))
        return NamesWriteResult::Failed;
    MarkChannelTextsSent(device, channels);
    MarkSent(device, ParTypeSet{ParType::ptNetBIOS});
    // The text parameters count as sent only once their message went out.
    if (!engine->SendGroupNames(GroupNamesMessage(device)))
        return NamesWriteResult::Failed;
    MarkSent(device, ParKinds::Ini);
    return NamesWriteResult::Written;
}

} // namespace

// Throws TIniError when the existing file cannot be read, with nothing written. Each channel
// 1..channels gets a name and unit, empty past the data list: with channels 4 and 2 values,
// sections 3 and 4 get empty strings. Text parameters go to their own section and key, and the
// network name goes under [EtherNet] NetBIOSName.
void UpdateInstrumentNamesFile(TDevice& device, const QString& path, int channels)
{
    TinifilePlus names(path);
    if (!names.ReadError().isEmpty())
        throw TIniError(path, names.ReadError());
    QString netBiosName = device.NetBiosName;
    names.BeginUpdate();
    try {
        for (int n = 1; n <= channels; ++n) {
            const QString section = device.sChan + QString::number(n);
            QString name;
            QString unit;
            if (n <= device.NrOfData()) {
                name = device.data[std::size_t(n - 1)]->title.trimmed();
                unit = device.data[std::size_t(n - 1)]->munit.trimmed();
            }
            names.WriteString(section, device.sName, name);
            names.WriteString(section, device.sUnit, unit);
        }
        for (const auto& p : device.par) {
            if (ParKinds::Ini.contains(p->typ)) {
                names.WriteString(p->section, p->keyname, NamesFileValue(*p));
            } else if (p->typ == ParType::ptNetBIOS) {
                netBiosName = p->vals();
                names.WriteString(kNetBiosSection, kNetBiosKey, netBiosName);
            }
        }
        names.EndUpdate();
    } catch (const TIniError&) {
        names.CancelUpdate();
        throw;
    }
    // The device is updated only after EndUpdate succeeded.
    device.NetBiosName = netBiosName;
    MarkChannelTextsSent(device, channels);
    MarkSent(device, ParKinds::Ini | ParTypeSet{ParType::ptNetBIOS});
}

// Works on the editor channel. The nsDefault source, like any route that finds no matching engine,
// gives NothingToWrite.
NamesWriteResult ZapiszNazwy(TDeviceNet& link)
{
    TChannel& device = link.channel(link.edCh);
    const int channels = device.InpRead;
    switch (device.chNamesSource) {
    case chNamesSourceType::nsRS:
        return WriteNamesFileOnDisk(device, channels);
    case chNamesSourceType::nsUDP:
        return SendNamesOverUdp(link, device, channels);
    case chNamesSourceType::nsTCP:
        return SendNamesOverTcp(link, device, channels);
    case chNamesSourceType::nsDefault:
        break;
    }
    return NamesWriteResult::NothingToWrite;
}
