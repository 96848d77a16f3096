// The rules of the connection profile dialog that need no widget: which
// connection kinds a catalogue entry offers and what each means, the serial
// fields a catalogue entry fixes, the default channel names, what an edited
// profile holds, and the checks of OK.
//
// OK checks every field before anything is written, in this order, with
// these messages ("stop" means nothing is written and the dialog stays):
//   1. serial engine and no port chosen: "Wybierz Port COM"; stop
//   2. no type: "Wybierz typ urządzenia"; no kind: "Wybierz rodzaj połaczenia"; stop
//   3. a name that cannot be a profile name (empty, "]", a line break, a
//      character the Windows-1250 file cannot hold): "Błędna wartość pola
//      Twoja nazwa urządzenia"; a name another profile has (whatever the
//      letter case): "Wybrana nazwa urzadzenia jest już używana"; stop
//   4. an identification register that is no number: "Błędny format RejID";
//      the profile is saved without it
//   5. Ethernet, a port that is no number from 1 to 65535: "Błędna wartość
//      pola Port UDP/TCP"; stop
//   6. serial, the chosen port has gone since it was listed: "Wybrany port
//      nie istnieje: <port>"; stop. The RS kind without a baud number:
//      "Błędna wartość pola Baud"; stop. A Modbus address that is no
//      number: "Błędna wartość pola Adres MODBUS"; saved without it
// The profile is then written in one replacement of the file
// (SaveProfile), so a stopped or failed OK leaves the file as it was.
#pragma once

#include "app/ConnectionProfiles.h"
#include "model/DeviceCatalogue.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

enum class InterfaceMode { RS, USB, Ethernet };

// One item of the connection-kind list.
struct InterfaceItem
{
    InterfaceMode mode = InterfaceMode::RS;
    int engine = 0; // 0 serial, 1 UDP, 2 Modbus TCP

    // The item's text as shown now: the serial kinds in the user-interface
    // language, "Ethernet" never translated. The profile stores this text.
    QString text() const;

    friend bool operator==(const InterfaceItem&, const InterfaceItem&) = default;
};

// The kinds a catalogue entry offers, in catalogue order: "RS", "USB" and
// "Ethernet" (UDP when its text is "UDP", Modbus TCP otherwise); other
// element names offer nothing.
QVector<InterfaceItem> InterfaceItemsOf(const TCatalogueEntry& entry);

// The serial fields of the RS kind as the catalogue entry sets them.
struct SerialFieldRules
{
    QStringList baudRates;
    std::optional<int> preselectedBaud;    // index into baudRates
    bool baudListShown = true;             // hidden when it offers one rate only
    std::optional<QString> fixedAdrModbus; // shown in the hidden address field
    std::optional<QString> fixedRejId;     // selected in the hidden register list
};
SerialFieldRules SerialFieldRulesOf(const TCatalogueSerial& rs);

// The identification register items.
QStringList RejIdItems();

// The units offered in the channel grid, and its length limits. A unit
// chosen from the list is taken whole ("l/min" has five characters).
const QStringList& UnitChoices();
inline constexpr int kChannelNameMaxLength = 16;
inline constexpr int kUnitMaxLength = 4;

struct ChannelRow
{
    QString name;
    QString unit;
    friend bool operator==(const ChannelRow&, const ChannelRow&) = default;
};

// The rows of the channel-names grid for a type: one per "channelnames"
// child. nullopt when the grid stays hidden: the instrument keeps its names
// itself ("namesfile"), or the entry lists none.
std::optional<QVector<ChannelRow>> DefaultChannelRows(const TCatalogueEntry& entry);

// Replaces the names through the description folder's "translation.txt"
// when the language is not "pl". A missing table is told ("Brak pliku
// tłumaczeń"), one that cannot be read too ("Błąd modułu tłumaczeń ...
// lang=..."); the names stay Polish then.
void TranslateChannelNames(QVector<ChannelRow>& rows, const QString& deviceCfgFolder,
                           const QString& lang);

// What an existing profile holds, with the defaults the dialog fills in.
struct StoredProfile
{
    QString type;
    QString interfaceText;
    QString rejId = QStringLiteral("1");
    int engine = 0;
    QString com;
    QString adrModbus = QStringLiteral("1");
    QString baud;
    QString ip = QStringLiteral("192.168.0.1");
    QString port = QStringLiteral("80");
    // ch<N> and u<N> for N from 1, each only when the key exists.
    QVector<std::optional<QString>> channelNames;
    QVector<std::optional<QString>> channelUnits;
};
// channelCount: how many ch/u pairs to look for.
StoredProfile ReadStoredProfile(const TinifilePlus& profiles, const QString& section,
                                int channelCount);

// What the dialog's fields hold when OK is pressed.
struct ProfileFields
{
    QString name;
    QString type;                      // empty: no type chosen
    std::optional<InterfaceItem> kind; // nullopt: no kind chosen
    int engine = 0;                    // the dialog's engine type
    QString rejId;
    QString com; // the chosen port's display name; empty: none
    QString baud;
    QString adrModbus;
    QString ip;
    QString port;
    std::optional<QVector<ChannelRow>> channels; // nullopt: the grid is hidden
};

struct ProfileCheck
{
    QStringList messages;                // to show, in this order
    std::optional<ProfileRecord> record; // nullopt: stopped, write nothing
};

// Whether the port a display name names is still there.
using SerialPortPresent = std::function<bool(const QString& displayName)>;

// The checks of OK (see the head of this file). editedName is the profile
// being edited (empty when adding).
ProfileCheck CheckProfileFields(const ProfileFields& fields, const TinifilePlus& profiles,
                                ProfileSaveMode mode, const QString& editedName,
                                const SerialPortPresent& portPresent);

// True when the port of a display name exists as a device (or link) now.
bool SerialPortPresentNow(const QString& displayName);

// The history files in the configuration folder.
inline constexpr const char* kAddressHistoryFile = "ip.txt";
inline constexpr const char* kPortHistoryFile = "udp.txt";

// After an Ethernet profile was saved: the address and the port join their
// histories when they are new. Returns the messages to show (a history
// that cannot be read is left alone; one that cannot be written is told).
QStringList UpdateEthernetHistories(const QString& cfgFolder, const QString& ip,
                                    const QString& port);
