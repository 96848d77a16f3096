/*
 * Turns a catalogue entry into connection-kind items, serial field rules and default channel rows,
 * reads a stored profile with the dialog's defaults, and checks the OK fields into a
 * ProfileRecord. Every numeric field goes through decimalNumber and the name through
 * storableProfileName. CheckProfileFields returns at the first stopping error with that one
 * message, while errors that do not stop only add messages and leave that value out of the record.
 * Engine numbers 0, 1 and 2 mean serial, UDP and Modbus TCP in every function here.
 */
#include "app/ProfileDialogRules.h"

#include "app/SerialPortList.h"
#include "model/TTranslation.h"
#include "util/CodePage1250.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

#include <QFileInfo>

namespace {

// Only marked here and translated when text() is asked, so an item's text follows the current
// interface language.
constexpr const char* kRsItem = TrNoop("RS485/RS232 lub programator DV310/DV320 (COM wirtualny)");
constexpr const char* kUsbItem = TrNoop("USB (COM wirtualny)");

constexpr int kEngineSerial = 0;
constexpr int kEngineUdp = 1;
constexpr int kEngineTcp = 2;

// A whole number written in decimal digits only (no sign, no "$" or "0x"),
// as the fields' digit-only editors produce it.
std::optional<int> decimalNumber(const QString& text)
{
    const QString digits = text.trimmed();
    // Nine digits at most keeps toInt inside an int: the largest accepted, 999999999, is below
    // 2147483647. Leading zeros pass, so "007" gives 7.
    if (digits.isEmpty() || digits.size() > 9)
        return std::nullopt;
    for (QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return digits.toInt();
}

QString wrongField(const QString& fieldCaption)
{
    return Tr("Błędna wartość pola") + u' ' + fieldCaption;
}

// A profile name becomes a section name of a Windows-1250 INI file: it has
// to survive that file unchanged to be found again.
bool storableProfileName(const QString& name)
{
    // A "]" would end the section header early and a line break would split it, so such a name
    // could never be found again.
    if (name.isEmpty() || name.contains(u']') || name.contains(u'\r') || name.contains(u'\n'))
        return false;
    // Encoding and decoding must give back the same text; any character the code page cannot hold
    // breaks the equality.
    return CodePage1250::decode(CodePage1250::encode(name)) == name;
}

std::optional<QString> optionalValue(const TinifilePlus& profiles, const QString& section,
                                     const QString& key)
{
    // ReadString alone would give the same empty string for a missing key and an empty value; this
    // keeps them apart.
    if (!profiles.ValueExists(section, key))
        return std::nullopt;
    return profiles.ReadString(section, key, QString());
}

} // namespace

QString InterfaceItem::text() const
{
    switch (mode) {
    case InterfaceMode::RS:
        return Tr(kRsItem);
    case InterfaceMode::USB:
        return Tr(kUsbItem);
    case InterfaceMode::Ethernet:
        break;
    }
    // Placed after the switch, so a mode value outside the enumerators also gets the untranslated
    // "Ethernet".
    return QStringLiteral("Ethernet");
}

QVector<InterfaceItem> InterfaceItemsOf(const TCatalogueEntry& entry)
{
    QVector<InterfaceItem> items;
    for (const QString& kind : entry.interfaces) {
        // Each entry is appended in turn, so catalogue order is kept and a kind listed twice
        // yields two items.
        if (kind == QLatin1String("RS"))
            items.append({InterfaceMode::RS, kEngineSerial});
        else if (kind == QLatin1String("USB"))
            items.append({InterfaceMode::USB, kEngineSerial});
        else if (kind == QLatin1String("Ethernet"))
            items.append(
                {InterfaceMode::Ethernet, entry.ethernetIsUdp() ? kEngineUdp : kEngineTcp});
    }
    return items;
}

SerialFieldRules SerialFieldRulesOf(const TCatalogueSerial& rs)
{
    SerialFieldRules rules;
    rules.baudRates = rs.baudRates;
    rules.fixedAdrModbus = rs.adrModbus;
    rules.fixedRejId = rs.adrReg;
    // The default is an index, not a rate: "2" with rates 9600, 19200, 38400 preselects 38400; a
    // non-number or an index past the end preselects nothing.
    if (rs.defaultBaud) {
        const std::optional<int> index = decimalNumber(*rs.defaultBaud);
        if (index && *index < rules.baudRates.size())
            rules.preselectedBaud = index;
    }
    // One rate overrides any default index and hides the list; rates {9600} give index 0 even when
    // the default said 5.
    if (rules.baudRates.size() == 1) {
        rules.preselectedBaud = 0;
        rules.baudListShown = false;
    }
    return rules;
}

QStringList RejIdItems()
{
    return {QStringLiteral("1"), QStringLiteral("200")};
}

const QStringList& UnitChoices()
{
    static const QStringList units{
        QStringLiteral("°C"),    QStringLiteral("%RH"), QStringLiteral("Ohm"),
        QStringLiteral("l/min"), QStringLiteral("l/h"), QStringLiteral("Pa"),
        QStringLiteral("kPa"),   QStringLiteral("MPa"), QStringLiteral("Bar"),
        QStringLiteral("m"),     QStringLiteral("mm")};
    return units;
}

std::optional<QVector<ChannelRow>> DefaultChannelRows(const TCatalogueEntry& entry)
{
    // namesfile wins even when the entry also lists channel names.
    if (entry.namesFile || !entry.channelNames)
        return std::nullopt;
    QVector<ChannelRow> rows;
    for (const TCatalogueChannel& channel : *entry.channelNames)
        rows.append({channel.name, channel.unit.value_or(QString())});
    return rows;
}

void TranslateChannelNames(QVector<ChannelRow>& rows, const QString& deviceCfgFolder,
                           const QString& lang)
{
    // The names are used as the catalogue lists them, so "pl" leaves them without reading any
    // table.
    if (lang == QLatin1String("pl"))
        return;
    const QString file = deviceCfgFolder + QStringLiteral("translation.txt");
    const QFileInfo info(file);
    if (!info.exists()) {
        userMessages().ShowMessage(Tr("Brak pliku tłumaczeń") + u' ' + file);
        return;
    }
    const auto failure = [&] {
        userMessages().ShowMessage(Tr("Błąd modułu tłumaczeń") + u' ' + file +
                                   QStringLiteral(" lang=") + lang);
    };
    // TTranslation would report an unreadable table as a missing one
    if (!info.isFile() || !info.isReadable()) {
        failure();
        return;
    }
    const TTranslation table(file, lang);
    // An idLang of zero or less leaves every name untouched and shows no message.
    if (table.idLang <= 0)
        return;
    for (ChannelRow& row : rows)
        row.name = table.Translate(row.name);
}

StoredProfile ReadStoredProfile(const TinifilePlus& profiles, const QString& section,
                                int channelCount)
{
    StoredProfile p;
    p.type = profiles.ReadString(section, QStringLiteral("Type"), QString());
    p.interfaceText = profiles.ReadString(section, QStringLiteral("Interface"), QString());
    p.rejId = profiles.ReadString(section, QStringLiteral("RejID"), p.rejId);
    p.engine = profiles.ReadInteger(section, QStringLiteral("Engine"), 0);
    p.com = profiles.ReadString(section, QStringLiteral("COM"), QString());
    p.adrModbus = profiles.ReadString(section, QStringLiteral("adrModbus"), p.adrModbus);
    p.baud = profiles.ReadString(section, QStringLiteral("Baud"), QString());
    p.ip = profiles.ReadString(section, QStringLiteral("IP"), p.ip);
    p.port = profiles.ReadString(section, QStringLiteral("Port"), p.port);
    // Keys ch1/u1 up to chN for N = channelCount; both vectors get exactly channelCount entries,
    // nullopt where a key is absent, so index n-1 is channel n.
    for (int n = 1; n <= channelCount; ++n) {
        p.channelNames.append(optionalValue(profiles, section, QStringLiteral("ch%1").arg(n)));
        p.channelUnits.append(optionalValue(profiles, section, QStringLiteral("u%1").arg(n)));
    }
    return p;
}

ProfileCheck CheckProfileFields(const ProfileFields& f, const TinifilePlus& profiles,
                                ProfileSaveMode mode, const QString& editedName,
                                const SerialPortPresent& portPresent)
{
    ProfileCheck check;
    // Records the message and returns the check with record still nullopt, which means nothing is
    // to be written.
    auto stop = [&](const QString& message) {
        check.messages.append(message);
        return check;
    };
    const bool serial = f.engine == kEngineSerial;
    // This test comes first, so a serial form with nothing chosen shows only "Wybierz Port COM".
    if (serial && f.com.isEmpty())
        return stop(Tr("Wybierz Port COM"));
    if (f.type.isEmpty())
        return stop(Tr("Wybierz typ urządzenia"));
    if (!f.kind)
        return stop(Tr("Wybierz rodzaj połaczenia"));

    ProfileRecord r;
    // The trimmed name is both checked and stored, so " A " and "A" are the same name.
    r.name = f.name.trimmed();
    if (!storableProfileName(r.name))
        return stop(wrongField(Tr("Twoja nazwa urządzenia")));
    // In Edit mode the edited profile's name goes to ProfileNameTaken with the new name; in Add
    // mode an empty string goes instead.
    const QString edited = mode == ProfileSaveMode::Edit ? editedName : QString();
    if (ProfileNameTaken(profiles, r.name, edited))
        return stop(Tr("Wybrana nazwa urzadzenia jest już używana"));
    r.type = f.type;
    r.interfaceText = f.kind->text();
    r.engine = f.engine;

    // A bad RejID only adds a message; checking goes on and the record is built with rejId left
    // nullopt.
    r.rejId = decimalNumber(f.rejId);
    if (!r.rejId)
        check.messages.append(Tr("Błędny format RejID"));

    if (!serial) {
        const std::optional<int> port = decimalNumber(f.port);
        // Port 0 and numbers above 65535 are refused; "70000" parses but fails here.
        if (!port || *port < 1 || *port > 65535)
            return stop(wrongField(Tr("Port UDP/TCP")));
        r.ethernet = true;
        r.port = *port;
        // The address is only trimmed; its form is not checked.
        r.ip = f.ip.trimmed();
    } else {
        // The presence test is a parameter; SerialPortPresentNow is the one that looks at the
        // device path.
        if (!portPresent(f.com))
            return stop(Tr("Wybrany port nie istnieje") + QStringLiteral(": ") + f.com);
        r.com = f.com;
        // Only the RS kind takes a baud; USB leaves serialWithBaud false, and a baud of 0 is
        // refused.
        if (f.kind->mode == InterfaceMode::RS) {
            const std::optional<int> baud = decimalNumber(f.baud);
            if (!baud || *baud == 0)
                return stop(Tr("Błędna wartość pola") + QStringLiteral(" Baud"));
            r.serialWithBaud = true;
            r.baud = *baud;
        }
        r.adrModbus = decimalNumber(f.adrModbus);
        if (!r.adrModbus)
            check.messages.append(wrongField(Tr("Adres MODBUS")));
    }
    // With the grid hidden the record gets no channel lists at all.
    if (f.channels) {
        for (const ChannelRow& row : *f.channels) {
            r.channelNames.append(row.name);
            r.channelUnits.append(row.unit);
        }
    }
    check.record = r;
    return check;
}

bool SerialPortPresentNow(const QString& displayName)
{
    const QString path = SerialPortPathOf(displayName);
    // A display name that maps to no path counts as absent without touching the file system.
    return !path.isEmpty() && QFileInfo::exists(path);
}

QStringList UpdateEthernetHistories(const QString& cfgFolder, const QString& ip,
                                    const QString& port)
{
    QStringList messages;
    // Each history gets its own attempt, so a failure with one still lets the other be updated;
    // only non-empty messages are returned.
    for (const auto& [file, entry] : {std::pair{kAddressHistoryFile, ip.trimmed()},
                                      std::pair{kPortHistoryFile, port.trimmed()}}) {
        const QString message = AppendHistory(cfgFolder + QLatin1String(file), entry, false);
        if (!message.isEmpty())
            messages.append(message);
    }
    return messages;
}
