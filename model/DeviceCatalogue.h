// The catalogue "devices.xml" in the data folder: the instrument types a
// user may choose for a connection profile, each with the interfaces it
// offers, its serial settings and the default names of its channels.
// The connection profile dialog lists and inspects the entries; the main
// window asks whether a type shows parameters by name ("short").
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

struct TCatalogueChannel
{
    QString name;                // default channel name
    std::optional<QString> unit; // default unit, when the entry gives one
};

// The "RS" interface: baud rates offered, in order, and the optional fixed
// settings (attribute texts as written).
struct TCatalogueSerial
{
    QStringList baudRates;
    std::optional<QString> adrModbus;   // fixed Modbus address
    std::optional<QString> adrReg;      // fixed identification register
    std::optional<QString> defaultBaud; // index of the preselected rate, from 0
};

struct TCatalogueEntry
{
    QString type;
    bool shortDesc = false; // "short": parameters shown as name and title
    bool namesFile = false; // "namesfile": the instrument keeps its own channel names
    // Names of the children of "interface" in order ("RS", "USB", "Ethernet").
    QStringList interfaces;
    std::optional<TCatalogueSerial> rs;
    std::optional<QString> ethernet; // text of the "Ethernet" child
    // Present when the entry has a "channelnames" element.
    std::optional<QVector<TCatalogueChannel>> channelNames;

    // The instrument speaks the family's UDP protocol rather than Modbus TCP.
    bool ethernetIsUdp() const { return ethernet == QLatin1String("UDP"); }
};

class TDeviceCatalogue
{
public:
    static constexpr const char* kFileName = "devices.xml";

    // Reads the catalogue at filePath. A missing or unreadable file is told
    // to the user and gives nullopt.
    static std::optional<TDeviceCatalogue> Load(const QString& filePath);

    const QVector<TCatalogueEntry>& Entries() const { return entries_; }
    // The types in catalogue order.
    QStringList Types() const;
    // The first entry of that type; nullptr when there is none.
    const TCatalogueEntry* Find(const QString& type) const;

private:
    QVector<TCatalogueEntry> entries_;
};

// Whether the catalogue entry of the type has "short"; false when it has
// not, when there is no such entry, and when the catalogue is missing or
// broken (which the user is told).
bool CatalogueTypeIsShort(const QString& catalogueFile, const QString& type);
