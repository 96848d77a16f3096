// Naming and opening serial ports on Linux.
//
// A port is named as the connection profile names it: "COM<n>" (kept for the
// number shown in the status rows; there is no such device on Linux unless
// someone links one into /dev), a device name such as "ttyUSB0" (opened as
// /dev/ttyUSB0) or an absolute path such as a simulator's pseudo-terminal
// link (opened as it stands). An empty name names no port.
//
// The line is set to the instrument family's fixed format: the profile's
// speed, no parity, 8 data bits, 1 stop bit, no flow control, DTR off. A
// pseudo-terminal refuses some of these (DTR, and it ignores the speed); a
// refused setting is harmless there and not an error.
#pragma once

#include <QString>
#include <optional>

class QSerialPort;

// The device path a port name opens; empty for no port.
QString SerialPortLocation(const QString& portName);

// n of "COM<n>" (case-insensitive), 0 for any other name.
int ComPortNumber(const QString& portName);

// "COM<n>" for n > 0, empty (no port) otherwise.
QString ComPortName(int number);

// True when the path leads to a pseudo-terminal's slave end.
bool IsPseudoTerminal(const QString& location);

struct PortOpenFailure
{
    enum class Kind {
        NoSuchPort,  // no name, or no device of that name
        PortInUse,   // another program holds the port (its lock file)
        Other,       // anything else; systemText says what
    };
    Kind kind = Kind::Other;
    QString systemText; // the serial layer's text for its error

    friend bool operator==(const PortOpenFailure&, const PortOpenFailure&) = default;
};

// Opens the port, sets the line format and discards anything that was
// waiting in it (bytes written to a pseudo-terminal before this end was open
// are delivered late otherwise). nullopt on success; on failure the port is closed.
std::optional<PortOpenFailure> OpenSerialPort(QSerialPort& port, const QString& portName, int baud);
