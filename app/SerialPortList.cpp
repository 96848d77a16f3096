/*
 * Builds the list of openable serial ports offered to connection profiles: first the system's
 * ports in natural name order, then absolute paths from the ExtraPorts setting. The two are merged
 * so that one device reached by two paths appears once, and each is probed with a real open. Each
 * entry is named "description (port)", and SerialPortPathOf turns such a name back into the path
 * to open.
 */
#include "app/SerialPortList.h"

#include "app/ConnectionProfiles.h"
#include "app/SettingsKeys.h"
#include "comm/SerialPortOpening.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"

#include <QFileInfo>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <algorithm>

namespace {

// What kind of port a device name is, for a port the system describes not.
QString kindOfPort(const SerialPortCandidate& port)
{
    // The extra flag is checked first, so a settings path never gets a kind guessed from its name.
    if (port.extra)
        return Tr("Port dodatkowy");
    if (port.portName.startsWith(QLatin1String("ttyUSB")))
        return Tr("Konwerter USB");
    if (port.portName.startsWith(QLatin1String("ttyACM")))
        return Tr("Wirtualny port USB");
    return Tr("Port szeregowy");
}

// "ttyS10" as ("ttyS", 10), so that ttyS2 sorts before ttyS10.
std::pair<QString, qulonglong> nameAndNumber(const QString& portName)
{
    qsizetype digits = portName.size();
    // Only ASCII digits 0-9 form the number. "ttyS10" splits at index 4 into ("ttyS", 10), and a
    // name without trailing digits gets 0.
    while (digits > 0 && portName[digits - 1].isDigit() && portName[digits - 1].unicode() < 128)
        --digits;
    return {portName.left(digits), portName.mid(digits).toULongLong()};
}

bool naturalOrder(const SerialPortCandidate& a, const SerialPortCandidate& b)
{
    const auto ka = nameAndNumber(a.portName);
    const auto kb = nameAndNumber(b.portName);
    if (ka != kb)
        return ka < kb;
    // Names with equal keys, such as ttyS01 and ttyS1, are ordered by their full text, so the
    // order stays strict and repeatable.
    return a.portName < b.portName;
}

// Two names of one device (a link and its target) are the same port.
QString sameDevice(const QString& location)
{
    const QString canonical = QFileInfo(location).canonicalFilePath();
    // canonicalFilePath() is empty for a path that does not exist, so the path itself is the key
    // then. A link and its target resolve to one key.
    return canonical.isEmpty() ? location : canonical;
}

} // namespace

QString SerialPortDisplayName(const SerialPortCandidate& port)
{
    QString description = port.description.trimmed();
    if (description.isEmpty())
        description = port.manufacturer.trimmed();
    if (description.isEmpty())
        description = kindOfPort(port);
    return description + QStringLiteral(" (") + port.portName + u')';
}

QList<SerialPortCandidate> SystemSerialPorts()
{
    QList<SerialPortCandidate> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.append({info.portName(), info.systemLocation(), info.description(),
                      info.manufacturer(), false});
    SortByPortName(ports);
    return ports;
}

void SortByPortName(QList<SerialPortCandidate>& ports)
{
    std::stable_sort(ports.begin(), ports.end(), naturalOrder);
}

QList<SerialPortCandidate> ExtraSerialPorts(const QString& setting)
{
    QList<SerialPortCandidate> ports;
    QStringList seen;
    for (const QString& entry : setting.split(u';')) {
        const QString path = entry.trimmed();
        // Duplicates are found by exact text only; two spellings of one device both pass here and
        // are merged later by ListComPorts.
        if (path.isEmpty() || !QFileInfo(path).isAbsolute() || seen.contains(path))
            continue;
        seen.append(path);
        ports.append({path, path, QString(), QString(), true});
    }
    return ports;
}

QString ExtraPortsSetting(const TinifilePlus* mainSettings)
{
    if (!mainSettings)
        return {};
    return mainSettings->ReadString(SettingsKeys::Konfiguracja, SettingsKeys::ExtraPorts,
                                    QString());
}

bool CanOpenSerialPort(const QString& location)
{
    // A regular file or a missing path is no port; QSerialPort would report
    // either only as a failed open anyway.
    if (!QFileInfo(location).exists() || QFileInfo(location).isFile() ||
        QFileInfo(location).isDir())
        return false;
    QSerialPort port;
    port.setPortName(location);
    if (!port.open(QIODevice::ReadWrite))
        return false;
    // Closing at once means a successful probe does not keep the device.
    port.close();
    return true;
}

QStringList ListComPorts(const QList<SerialPortCandidate>& system,
                         const QList<SerialPortCandidate>& extra, const SerialPortProbe& canOpen)
{
    QStringList names;
    QStringList devices;
    auto offer = [&](const SerialPortCandidate& port) {
        const QString device = sameDevice(port.location);
        // A device already listed is not probed again. One that fails the probe is not recorded,
        // so a later path to it is tried again.
        if (devices.contains(device) || !canOpen(port.location))
            return;
        devices.append(device);
        names.append(SerialPortDisplayName(port));
    };
    // System ports go first, so when an extra path names the same device, the system's entry with
    // its description is the one kept.
    for (const SerialPortCandidate& port : system)
        offer(port);
    for (const SerialPortCandidate& port : extra)
        offer(port);
    return names;
}

QStringList ListComPorts(const TinifilePlus* mainSettings)
{
    return ListComPorts(SystemSerialPorts(), ExtraSerialPorts(ExtraPortsSetting(mainSettings)),
                        &CanOpenSerialPort);
}

QString SerialPortPathOf(const QString& displayName)
{
    return SerialPortLocation(BracketedPortName(displayName));
}
