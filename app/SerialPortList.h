// The serial ports a connection profile can name (ListComPorts): the ports
// the system knows (QSerialPortInfo) plus the extra ports of the settings
// ([Konfiguracja] ExtraPorts of DelvoCFG.ini: absolute paths separated by
// ";", for pseudo-terminals, which the system listing never shows). Only
// ports that can be opened now are listed, so a port another program holds
// (its lock file) is left out.
//
// A display name reads "description (port)": the description a person
// recognises (the adapter's own description, else its maker, else a
// readable kind taken from the device name), then the port in brackets,
// which is the part the connect opens ("(ttyUSB0)" as /dev/ttyUSB0, an
// absolute path as it stands).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TinifilePlus;

// One port as the system (or the settings) names it.
struct SerialPortCandidate
{
    QString portName;     // "ttyUSB0", or the absolute path of an extra port
    QString location;     // the path that is opened
    QString description;  // the adapter's own description, may be empty
    QString manufacturer; // may be empty
    bool extra = false;   // named by the settings, not by the system
};

// "description (portName)", with a readable description when the system
// gives none.
QString SerialPortDisplayName(const SerialPortCandidate& port);

// The ports the system lists, in natural order of their names.
QList<SerialPortCandidate> SystemSerialPorts();
// Sorts by port name with numbers compared as numbers: ttyS2 before ttyS10.
void SortByPortName(QList<SerialPortCandidate>& ports);

// The absolute paths of the ExtraPorts setting text; other entries (empty,
// relative) are skipped, repeats listed once.
QList<SerialPortCandidate> ExtraSerialPorts(const QString& setting);

// [Konfiguracja] ExtraPorts of the main settings file; empty when there is
// no settings file.
QString ExtraPortsSetting(const TinifilePlus* mainSettings);

// True when the path can be opened as a serial port for reading and
// writing now (and is closed again at once).
bool CanOpenSerialPort(const QString& location);

using SerialPortProbe = std::function<bool(const QString& location)>;

// The display names of the candidates that canOpen accepts, in order: the
// system's ports, then the extra ports not already among them.
QStringList ListComPorts(const QList<SerialPortCandidate>& system,
                         const QList<SerialPortCandidate>& extra, const SerialPortProbe& canOpen);

// The program's port list: the system's ports and the extra ports of the
// main settings file that can be opened. Empty when there is none.
QStringList ListComPorts(const TinifilePlus* mainSettings);

// The path a display name (or a profile's COM text) opens: the text inside
// its last pair of brackets, under /dev unless it is absolute. Empty when
// the text names no port.
QString SerialPortPathOf(const QString& displayName);
