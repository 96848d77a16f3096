/*
 * Loads devices.xml into a list of entries, one for each child of the root that has a type
 * attribute, and answers lookups by type. If the file is missing, unreadable or not XML, Load
 * tells the user and yields nullopt. readEntry fills an entry from its attributes and from its
 * interface and channelnames children. readSerial fills the RS settings. CatalogueTypeIsShort
 * reloads and parses the whole file on every call.
 */
#include "model/DeviceCatalogue.h"

#include "model/DescriptionMessages.h"
#include "model/DescriptionXml.h"
#include "util/TextFiles.h"
#include "util/UserMessages.h"

#include <QDomDocument>
#include <QFileInfo>

using namespace DescriptionXml;

namespace {

TCatalogueSerial readSerial(const QDomElement& rs)
{
    TCatalogueSerial serial;
    // Every child of the RS element counts as a baud rate, whatever its name, in document order.
    for (const QDomElement& rate : Children(rs))
        serial.baudRates.append(rate.text());
    serial.adrModbus = Attribute(rs, QStringLiteral("adrmodbus"));
    serial.adrReg = Attribute(rs, QStringLiteral("adrreg"));
    serial.defaultBaud = Attribute(rs, QStringLiteral("defaultbaud"));
    return serial;
}

TCatalogueEntry readEntry(const QDomElement& element)
{
    TCatalogueEntry entry;
    entry.type = element.attribute(QStringLiteral("type"));
    entry.shortDesc = element.hasAttribute(QStringLiteral("short"));
    entry.namesFile = element.hasAttribute(QStringLiteral("namesfile"));
    // Without an interface child, Child gives a null element, which has no children, so interfaces
    // stays empty.
    for (const QDomElement& offered : Children(Child(element, QStringLiteral("interface")))) {
        const QString kind = LocalName(offered);
        entry.interfaces.append(kind);
        // A repeated RS or Ethernet child is still listed in interfaces, but only the first one
        // supplies the settings.
        if (kind == QLatin1String("RS") && !entry.rs)
            entry.rs = readSerial(offered);
        else if (kind == QLatin1String("Ethernet") && !entry.ethernet)
            entry.ethernet = offered.text();
    }
    if (const QDomElement names = Child(element, QStringLiteral("channelnames")); !names.isNull()) {
        QVector<TCatalogueChannel> channels;
        for (const QDomElement& channel : Children(names))
            channels.append({channel.text(), Attribute(channel, QStringLiteral("unit"))});
        // An empty channelnames element still gives a present, empty list, which differs from
        // having no element at all.
        entry.channelNames = channels;
    }
    return entry;
}

} // namespace

std::optional<TDeviceCatalogue> TDeviceCatalogue::Load(const QString& filePath)
{
    if (!QFileInfo::exists(filePath)) {
        userMessages().ShowMessage(MissingConfigFileMessage(filePath));
        return std::nullopt;
    }
    QDomDocument document;
    const std::optional<QByteArray> bytes = TextFiles::readBytes(filePath);
    if (!bytes || !document.setContent(*bytes)) {
        userMessages().ShowMessage(BrokenConfigFileMessage(filePath));
        return std::nullopt;
    }
    TDeviceCatalogue catalogue;
    for (const QDomElement& element : Children(document.documentElement())) {
        // Children of the root without a type attribute are skipped without a message.
        if (element.hasAttribute(QStringLiteral("type")))
            catalogue.entries_.append(readEntry(element));
    }
    return catalogue;
}

QStringList TDeviceCatalogue::Types() const
{
    QStringList types;
    for (const TCatalogueEntry& entry : entries_)
        types.append(entry.type);
    return types;
}

const TCatalogueEntry* TDeviceCatalogue::Find(const QString& type) const
{
    for (const TCatalogueEntry& entry : entries_) {
        if (entry.type == type)
            return &entry;
    }
    return nullptr;
}

bool CatalogueTypeIsShort(const QString& catalogueFile, const QString& type)
{
    const std::optional<TDeviceCatalogue> catalogue = TDeviceCatalogue::Load(catalogueFile);
    const TCatalogueEntry* entry = catalogue ? catalogue->Find(type) : nullptr;
    return entry && entry->shortDesc;
}
