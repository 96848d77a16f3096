/*
 * Builds the translated status lines for the engine the link holds now. Each qobject_cast is tried
 * in turn: serial, then UDP, then Modbus TCP. An engine of none of these kinds gives an empty
 * list. Serial lines add the speed and a Modbus address, while both network kinds share
 * NetworkLines and differ only in caption and port field.
 */
#include "link/ConnectionStatus.h"

#include "comm/ModbusRtuEngine.h"
#include "comm/ModbusTcpEngine.h"
#include "comm/UdpEngine.h"
#include "link/TDeviceNet.h"
#include "util/Translate.h"

namespace {

const QString kColon = QStringLiteral(": ");

// "COM<n>" as the profile named it, a Linux port by its name.
QString PortText(const TModbus& engine)
{
    const QString name = engine.RdPortName();
    // A positive port number wins over the name. Port 3 with any name gives "COM3", port 0 with
    // "ttyUSB0" gives the name, and port 0 with no name gives "COM0".
    if (name.isEmpty() || engine.RdPort() > 0)
        return QStringLiteral("COM") + QString::number(engine.RdPort());
    return name;
}

QStringList NetworkLines(const QString& portCaption, int port, const QString& host)
{
    return {Tr("Tryb połączenia: Ethernet"), portCaption + kColon + QString::number(port),
            Tr("IP / Nazwa NetBIOS") + kColon + host};
}

} // namespace

QStringList ConnectionStatusLines(const TDeviceNet& link)
{
    const TEngine* engine = link.Engine();
    if (const auto* serial = qobject_cast<const TModbus*>(engine)) {
        // The Modbus address comes from the first channel, so the link must hold at least one
        // channel here.
        return {Tr("Tryb połączenia: Modbus RTU"), Tr("Port") + kColon + PortText(*serial),
                Tr("Prędkość") + kColon + QString::number(serial->RdBaud()) +
                    QStringLiteral(" bit/s"),
                Tr("Adres MODBUS") + kColon + QString::number(link.ch.front()->adrModbus)};
    }
    if (const auto* udp = qobject_cast<const TUDPengine*>(engine))
        return NetworkLines(Tr("Port UDP"), udp->UDPport, udp->domena);
    if (const auto* tcp = qobject_cast<const TModbusTCPengine*>(engine))
        return NetworkLines(Tr("Port TCP"), tcp->TCPport, tcp->domena);
    return {};
}
