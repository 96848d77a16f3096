/*
 * Turns a profile's port name into a device path, opens that device read-write and sets the fixed
 * line format, mapping the serial layer's errors onto PortOpenFailure kinds. A refused setting
 * ends the open on a real port but is only logged on a pseudo-terminal, which is recognised by
 * where its path resolves.
 */
#include "comm/SerialPortOpening.h"

#include "comm/CommLog.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPort>

QString SerialPortLocation(const QString& portName)
{
    // Example: "ttyUSB0" opens /dev/ttyUSB0, "COM3" opens /dev/COM3, and "/tmp/sim" is used
    // unchanged.
    if (portName.isEmpty() || portName.startsWith(QLatin1Char('/')))
        return portName;
    return QStringLiteral("/dev/") + portName;
}

int ComPortNumber(const QString& portName)
{
    static const QRegularExpression com(QStringLiteral("^COM([0-9]+)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto match = com.match(portName);
    // Example: "com12" gives 12, while "COM" or "COM1a" fail the anchored pattern and give 0.
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QString ComPortName(int number)
{
    return number > 0 ? QStringLiteral("COM%1").arg(number) : QString();
}

bool IsPseudoTerminal(const QString& location)
{
    // The canonical path follows symbolic links, so a simulator's link into /dev/pts counts; a
    // missing path gives an empty canonical path and false.
    return QFileInfo(location).canonicalFilePath().startsWith(QLatin1String("/dev/pts/"));
}

namespace {

PortOpenFailure FailureOf(const QSerialPort& port)
{
    switch (port.error()) {
    case QSerialPort::DeviceNotFoundError:
        return {PortOpenFailure::Kind::NoSuchPort, port.errorString()};
    case QSerialPort::PermissionError:
        return {PortOpenFailure::Kind::PortInUse, port.errorString()};
    default:
        return {PortOpenFailure::Kind::Other, port.errorString()};
    }
}

} // namespace

std::optional<PortOpenFailure> OpenSerialPort(QSerialPort& port, const QString& portName, int baud)
{
    const QString location = SerialPortLocation(portName);
    if (location.isEmpty())
        return PortOpenFailure{PortOpenFailure::Kind::NoSuchPort, {}};
    port.setPortName(location);
    if (!port.open(QIODevice::ReadWrite))
        return FailureOf(port);

    const bool pty = IsPseudoTerminal(location);
    QString refusal;
    // Returns whether the && chain goes on. A refusal is logged and its error cleared, then stops
    // the chain on a real port but not on a pseudo-terminal. refusal keeps the latest refusal's
    // text for the failure.
    const auto apply = [&](bool accepted, const char* setting) {
        if (accepted)
            return true;
        refusal = port.errorString();
        qCDebug(lcComm) << location << "refused" << setting << refusal;
        port.clearError();
        return pty;
    };
    const bool settled = apply(port.setBaudRate(baud), "baud rate")
        && apply(port.setParity(QSerialPort::NoParity), "parity")
        && apply(port.setDataBits(QSerialPort::Data8), "data bits")
        && apply(port.setStopBits(QSerialPort::OneStop), "stop bits")
        && apply(port.setFlowControl(QSerialPort::NoFlowControl), "flow control")
        && apply(port.setDataTerminalReady(false), "DTR");
    if (!settled) {
        port.close();
        return PortOpenFailure{PortOpenFailure::Kind::Other, refusal};
    }
    port.clear(QSerialPort::AllDirections);
    port.clearError();
    return std::nullopt;
}
