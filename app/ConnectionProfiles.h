// The file side of connection profiles: one section of device.ini per
// profile, the values a connect takes from it, saving and removing, the
// proposal of a new name, and the address histories ip.txt and udp.txt.
// Every operation reads the file again; nothing is cached here.
#pragma once

#include "util/TinifilePlus.h"

#include <QString>
#include <QStringList>

#include <optional>

// What a connect takes from a profile, with the defaults of a connect.
struct ConnectionSettings
{
    QString section;       // the profile name
    QString type;          // Type: the catalogue type
    int engine = 0;        // 0 serial, 1 UDP, 2 Modbus TCP
    int adrModbus = 0;     // read with default 0: an Ethernet profile has none
    int idRej = 1;         // RejID
    QString comText;       // COM as the profile keeps it
    int comNumber = 1;     // COM read as an integer (default 1): only creates the engine
    int createBaud = 2400; // Baud with default 2400: only creates the engine
    int baud = 5600;       // Baud with default 5600: the rate the port is opened at
    QString ip = QStringLiteral("192.0.0.1");
    QString port = QStringLiteral("80");

    // The port a serial profile names: the text inside the last pair of
    // brackets. "COM<n>" keeps its number; a device name or absolute path is
    // a Linux port. Empty when the text names no port.
    QString SerialPortName() const;
    // n of "(COM<n>)", else 0.
    int SerialPortNumber() const;
};

// The number inside the first "(COM" ... ")" of a port display text; 0 when
// there is no such decimal number.
int ProfileComPortNumber(const QString& comText);
// The text inside the last pair of brackets; empty when there is none.
QString BracketedPortName(const QString& comText);

// The profile's values as a connect reads them; nullopt when the section
// does not exist (any more).
std::optional<ConnectionSettings> ReadConnectionSettings(const TinifilePlus& profiles,
                                                         const QString& section);

// What the profile dialog writes. Only the keys of the chosen transport are
// written; channel names only when the catalogue lists them; an
// identification register or Modbus address that was no number not at all.
struct ProfileRecord
{
    QString name;
    QString type;
    QString interfaceText; // the connection-kind text as shown in the dialog
    int engine = 0;
    std::optional<int> rejId = 1;
    bool ethernet = false;
    bool serialWithBaud = false; // the RS485/RS232 kind writes Baud
    int port = 80;
    QString ip;
    QString com;
    int baud = 0;
    std::optional<int> adrModbus = 1;
    QStringList channelNames; // ch1, ch2, ...
    QStringList channelUnits; // u1, u2, ...
};

enum class ProfileSaveMode { Add, Edit };

// Saves a profile in one replacement of the file: a refused or failed save
// leaves the file as it was. Adding refuses a name that is in use; editing
// refuses the name of another profile (names match whatever their letter
// case), and a changed name (a changed letter case included) drops the old
// section with the keys of its earlier versions, while an unchanged name
// keeps them. Returns an empty text on success, otherwise the message to
// show: the name is used already, or the file cannot be written.
QString SaveProfile(TinifilePlus& profiles, const ProfileRecord& record, ProfileSaveMode mode,
                    const QString& oldName = QString());

// Sets a serial profile's Modbus address and speed (what the connection
// doctor found) in one replacement of the file. Returns an empty text on
// success, otherwise the message to show.
QString SetSerialAddressAndBaud(TinifilePlus& profiles, const QString& section, int address,
                                int baud);

// Whether a name is taken by a profile other than the one being edited
// (editedName; empty when adding).
bool ProfileNameTaken(const TinifilePlus& profiles, const QString& name, const QString& editedName);

// Erases the profile and returns the index to select in the refilled list:
// the entry before the removed one, the first when the first was removed and
// profiles remain, -1 when none remain or nothing was removed.
int RemoveProfile(TinifilePlus& profiles, const QString& name, int removedIndex);

// The translated "Urządzenie" + the smallest N from 1 upward for which
// neither that name nor the older "device" + N is a profile.
QString ProposeProfileName(const TinifilePlus& profiles);

// Appends an entry to a history file (ip.txt, udp.txt) when it is not
// empty, was not picked from the list and is not in the file yet; the whole
// file is replaced. A file that exists but cannot be read is left alone, so
// its history is never lost. Returns an empty text, or the message to show.
QString AppendHistory(const QString& path, const QString& entry, bool pickedFromList);
// The entries of a history file; empty lines are skipped. Empty when the
// file is missing or cannot be read.
QStringList ReadHistory(const QString& path);
