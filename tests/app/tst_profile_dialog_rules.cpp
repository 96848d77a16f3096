// The profile dialog's rules without the dialog: connection kinds of a
// catalogue entry, the serial fields it fixes, channel rows, an edited
// profile's values, the checks of OK and the address histories.
#include "app/ProfileDialogRules.h"
#include "support/RecordingMessages.h"
#include "util/TextFiles.h"
#include "util/TinifilePlus.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Registering these types lets them be columns of QTest data tables and be read back with QFETCH.
Q_DECLARE_METATYPE(ProfileFields)
Q_DECLARE_METATYPE(TCatalogueSerial)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The text offered for the RS kind; serialRecordHoldsTheSerialKeys expects it as the record's
// interfaceText.
const QString kRsText = QStringLiteral("RS485/RS232 lub programator DV310/DV320 (COM wirtualny)");
// The device name sits in brackets, the form portPresence shows SerialPortPresentNow reading.
const QString kPort = QStringLiteral("Adapter (ttyS0)");

// A complete RS profile with a Modbus address and a baud rate.
ProfileFields serialFields()
{
    ProfileFields f;
    f.name = QStringLiteral("Piec");
    f.type = QStringLiteral("DR102");
    // Kind and engine agree: interfaceItems gives engine 0 for RS.
    f.kind = InterfaceItem{InterfaceMode::RS, 0};
    f.engine = 0;
    f.rejId = QStringLiteral("200");
    f.com = kPort;
    f.baud = QStringLiteral("9600");
    f.adrModbus = QStringLiteral("12");
    // Ethernet fields are filled too, yet the serial record built from these has no Ethernet part.
    f.ip = QStringLiteral("192.168.0.1");
    f.port = QStringLiteral("80");
    return f;
}

// A complete Ethernet profile of a UDP instrument.
ProfileFields ethernetFields()
{
    ProfileFields f;
    f.name = QStringLiteral("Hala");
    f.type = QStringLiteral("DA404E");
    // Engine 1 is what interfaceItems gives for the Ethernet text "UDP"; no COM port or baud rate
    // is set.
    f.kind = InterfaceItem{InterfaceMode::Ethernet, 1};
    f.engine = 1;
    f.rejId = QStringLiteral("1");
    f.ip = QStringLiteral("10.0.0.5");
    f.port = QStringLiteral("8080");
    return f;
}

// Takes the profile by value, applies the change to the copy and returns it, so a data row can
// build a variant of a base profile in one expression.
template <typename Change> ProfileFields with(ProfileFields f, Change change)
{
    change(f);
    return f;
}

// The Ethernet text is stored only when "Ethernet" is among the interfaces; other entries keep it
// empty.
TCatalogueEntry entryWith(QStringList interfaces, const QString& ethernetText = QString())
{
    TCatalogueEntry e;
    e.type = QStringLiteral("T");
    e.interfaces = std::move(interfaces);
    if (e.interfaces.contains(QStringLiteral("Ethernet")))
        e.ethernet = ethernetText;
    return e;
}

} // namespace

class TestProfileDialogRules : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void interfaceItems_data();
    void interfaceItems();
    void serialFieldRules_data();
    void serialFieldRules();
    void channelRowsOnlyWhereTheCatalogueListsNames();
    void channelNamesTranslatedOutsidePolish_data();
    void channelNamesTranslatedOutsidePolish();
    void storedProfileFillsDefaultsAndPresentChannelKeys();
    void checksStopInOrder_data();
    void checksStopInOrder();
    void serialRecordHoldsTheSerialKeys();
    void ethernetRecordHoldsPortAndAddress();
    void historiesTakeNewEntriesByteForByte();
    void portPresence_data();
    void portPresence();

private:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TinifilePlus> profiles;
    std::unique_ptr<RecordingMessages> messages;
};

// Each test gets its own temporary folder with a device.ini not yet written, and a fresh message
// recorder, so profiles and messages from one row never reach the next.
void TestProfileDialogRules::init()
{
    dir = std::make_unique<QTemporaryDir>();
    profiles = std::make_unique<TinifilePlus>(dir->filePath(QStringLiteral("device.ini")));
    messages = std::make_unique<RecordingMessages>();
}

// The engine follows the Ethernet text: only exactly "UDP" gives 1, while empty text and
// lower-case "udp" give 2; RS and USB give 0, an unknown name such as "CAN" offers no item, and
// the rest keep catalogue order.
void TestProfileDialogRules::interfaceItems_data()
{
    QTest::addColumn<QStringList>("interfaces");
    QTest::addColumn<QString>("ethernetText");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("engines");
    QTest::newRow("USB only") << QStringList{"USB"} << QString()
                              << QStringList{"USB (COM wirtualny)"} << QList<int>{0};
    QTest::newRow("RS and UDP") << QStringList{"RS", "Ethernet"} << "UDP"
                                << QStringList{kRsText, "Ethernet"} << QList<int>{0, 1};
    QTest::newRow("TCP") << QStringList{"Ethernet"} << "TCP" << QStringList{"Ethernet"}
                         << QList<int>{2};
    QTest::newRow("empty Ethernet text is TCP")
        << QStringList{"Ethernet"} << "" << QStringList{"Ethernet"} << QList<int>{2};
    QTest::newRow("lower-case udp is TCP")
        << QStringList{"Ethernet"} << "udp" << QStringList{"Ethernet"} << QList<int>{2};
    QTest::newRow("unknown element offers nothing")
        << QStringList{"CAN", "USB"} << QString() << QStringList{"USB (COM wirtualny)"}
        << QList<int>{0};
}

void TestProfileDialogRules::interfaceItems()
{
    QFETCH(QStringList, interfaces);
    QFETCH(QString, ethernetText);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, engines);
    QStringList gotTexts;
    QList<int> gotEngines;
    // Each offered item contributes its display text and engine number, in the order
    // InterfaceItemsOf returns them.
    for (const InterfaceItem& item : InterfaceItemsOf(entryWith(interfaces, ethernetText))) {
        gotTexts.append(item.text());
        gotEngines.append(item.engine);
    }
    QCOMPARE(gotTexts, texts);
    QCOMPARE(gotEngines, engines);
}

void TestProfileDialogRules::serialFieldRules_data()
{
    // The four TCatalogueSerial fields are, in order, the baud list, fixed address, fixed register
    // and default baud text.
    QTest::addColumn<TCatalogueSerial>("rs");
    QTest::addColumn<std::optional<int>>("preselected");
    QTest::addColumn<bool>("baudShown");
    QTest::addColumn<std::optional<QString>>("fixedAddress");
    QTest::addColumn<std::optional<QString>>("fixedRegister");
    const QStringList rates{"2400", "4800", "9600"};
    QTest::newRow("list, nothing preselected")
        << TCatalogueSerial{rates, {}, {}, {}} << std::optional<int>() << true
        << std::optional<QString>() << std::optional<QString>();
    // defaultbaud counts from 0, so "2" preselects the third rate, 9600; "3" lies past the three
    // rates and "x" is no number, both leaving nothing preselected.
    QTest::newRow("defaultbaud 2") << TCatalogueSerial{rates, {}, {}, "2"} << std::optional<int>(2)
                                   << true << std::optional<QString>() << std::optional<QString>();
    QTest::newRow("defaultbaud past the list")
        << TCatalogueSerial{rates, {}, {}, "3"} << std::optional<int>() << true
        << std::optional<QString>() << std::optional<QString>();
    QTest::newRow("defaultbaud no number")
        << TCatalogueSerial{rates, {}, {}, "x"} << std::optional<int>() << true
        << std::optional<QString>() << std::optional<QString>();
    // A single rate is preselected at index 0 and the list is hidden, since there is nothing to
    // choose.
    QTest::newRow("one rate: chosen and hidden")
        << TCatalogueSerial{{"19200"}, {}, {}, {}} << std::optional<int>(0) << false
        << std::optional<QString>() << std::optional<QString>();
    QTest::newRow("fixed address and register")
        << TCatalogueSerial{rates, "5", "200", {}} << std::optional<int>() << true
        << std::optional<QString>("5") << std::optional<QString>("200");
}

void TestProfileDialogRules::serialFieldRules()
{
    QFETCH(TCatalogueSerial, rs);
    QFETCH(std::optional<int>, preselected);
    QFETCH(bool, baudShown);
    QFETCH(std::optional<QString>, fixedAddress);
    QFETCH(std::optional<QString>, fixedRegister);
    const SerialFieldRules rules = SerialFieldRulesOf(rs);
    // The rates are passed through unchanged whatever else the entry holds.
    QCOMPARE(rules.baudRates, rs.baudRates);
    QCOMPARE(rules.preselectedBaud, preselected);
    QCOMPARE(rules.baudListShown, baudShown);
    QCOMPARE(rules.fixedAdrModbus, fixedAddress);
    QCOMPARE(rules.fixedRejId, fixedRegister);
}

void TestProfileDialogRules::channelRowsOnlyWhereTheCatalogueListsNames()
{
    TCatalogueEntry entry = entryWith({"RS"});
    // No channel names in the entry means no default rows at all, not an empty list.
    QVERIFY(!DefaultChannelRows(entry));
    entry.channelNames =
        QVector<TCatalogueChannel>{{QStringLiteral("Temperatura 1"), QStringLiteral("°C")},
                                   {QStringLiteral("Wilgotność"), std::nullopt}};
    const auto rows = DefaultChannelRows(entry);
    QVERIFY(rows);
    // A channel without a unit gets an empty unit text in its row.
    QCOMPARE(*rows, (QVector<ChannelRow>{{QStringLiteral("Temperatura 1"), QStringLiteral("°C")},
                                         {QStringLiteral("Wilgotność"), QString()}}));
    entry.namesFile = true; // the instrument keeps its own names
    QVERIFY(!DefaultChannelRows(entry));
}

void TestProfileDialogRules::channelNamesTranslatedOutsidePolish_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("table"); // "", "file" or "folder"
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // In Polish the names are left as they are and no table is read, so its absence raises no
    // message.
    QTest::newRow("Polish: untouched, nothing read") << "pl"
                                                     << ""
                                                     << "Temperatura 1"
                                                     << "";
    // The "file" row writes "Temperatura 1;Temperature 1": the Polish name and its translation
    // split by a semicolon.
    QTest::newRow("English") << "en"
                             << "file"
                             << "Temperature 1"
                             << "";
    // Without a table the name stays Polish and one message names the missing file; %1 is filled
    // with the folder path.
    QTest::newRow("English without the table") << "en"
                                               << ""
                                               << "Temperatura 1"
                                               << "Brak pliku tłumaczeń %1translation.txt";
    // A folder where the table should be makes it unreadable; the message then also names the
    // language.
    QTest::newRow("English, the table cannot be read")
        << "en"
        << "folder"
        << "Temperatura 1"
        << "Błąd modułu tłumaczeń %1translation.txt lang=en";
}

void TestProfileDialogRules::channelNamesTranslatedOutsidePolish()
{
    QFETCH(QString, lang);
    QFETCH(QString, table);
    QFETCH(QString, name);
    QFETCH(QString, message);
    const QString folder = dir->path() + u'/';
    // writeLines1250 returns an empty string on success, hence the comparison with QString().
    if (table == QLatin1String("file"))
        QCOMPARE(TextFiles::writeLines1250(folder + QStringLiteral("translation.txt"),
                                           {QStringLiteral("Temperatura 1;Temperature 1")}),
                 QString());
    else if (table == QLatin1String("folder"))
        QVERIFY(QDir(folder).mkdir(QStringLiteral("translation.txt")));
    QVector<ChannelRow> rows{{QStringLiteral("Temperatura 1"), QStringLiteral("°C")}};
    TranslateChannelNames(rows, folder, lang);
    // Only the name is translated; the unit stays as it was.
    QCOMPARE(rows, (QVector<ChannelRow>{{name, QStringLiteral("°C")}}));
    QCOMPARE(messages->messages,
             message.isEmpty() ? QStringList() : QStringList{message.arg(folder)});
}

void TestProfileDialogRules::storedProfileFillsDefaultsAndPresentChannelKeys()
{
    // An unknown section yields defaults: register and Modbus address "1", the default IP and
    // port, engine 0 and one empty optional per channel, here two.
    const StoredProfile empty = ReadStoredProfile(*profiles, QStringLiteral("Gone"), 2);
    QCOMPARE(empty.rejId, QStringLiteral("1"));
    QCOMPARE(empty.adrModbus, QStringLiteral("1"));
    QCOMPARE(empty.ip, QStringLiteral("192.168.0.1"));
    QCOMPARE(empty.port, QStringLiteral("80"));
    QCOMPARE(empty.engine, 0);
    QCOMPARE(empty.channelNames, (QVector<std::optional<QString>>{std::nullopt, std::nullopt}));

    // Channel keys count from 1: "ch2" fills index 1 of channelNames and "u1" index 0 of
    // channelUnits.
    profiles->WriteString(QStringLiteral("Piec"), QStringLiteral("ch2"), QStringLiteral("Góra"));
    profiles->WriteString(QStringLiteral("Piec"), QStringLiteral("u1"), QString());
    profiles->WriteInteger(QStringLiteral("Piec"), QStringLiteral("Engine"), 2);
    const StoredProfile piec = ReadStoredProfile(*profiles, QStringLiteral("Piec"), 2);
    QCOMPARE(piec.engine, 2);
    QCOMPARE(piec.channelNames,
             (QVector<std::optional<QString>>{std::nullopt, QStringLiteral("Góra")}));
    // A key present but empty gives an optional holding an empty string, unlike a missing key,
    // which gives nullopt.
    QCOMPARE(piec.channelUnits, (QVector<std::optional<QString>>{QString(), std::nullopt}));
}

void TestProfileDialogRules::checksStopInOrder_data()
{
    QTest::addColumn<ProfileFields>("fields");
    QTest::addColumn<bool>("portThere");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("saved");
    const QString wrong = QStringLiteral("Błędna wartość pola ");
    const QString used = QStringLiteral("Wybrana nazwa urzadzenia jest już używana");

    QTest::newRow("serial profile") << serialFields() << true << QStringList() << true;
    QTest::newRow("Ethernet profile") << ethernetFields() << true << QStringList() << true;
    // Checks stop at the first blocking problem: with both port and type missing only the port
    // message comes.
    QTest::newRow("no port is told before no type")
        << with(serialFields(), [](auto& f) { f.com.clear(), f.type.clear(); }) << true
        << QStringList{"Wybierz Port COM"} << false;
    QTest::newRow("no type") << with(ethernetFields(), [](auto& f) { f.type.clear(); }) << true
                             << QStringList{"Wybierz typ urządzenia"} << false;
    QTest::newRow("no kind") << with(ethernetFields(), [](auto& f) { f.kind.reset(); }) << true
                             << QStringList{"Wybierz rodzaj połaczenia"} << false;
    // The name is trimmed before it is checked, so blanks alone count as empty.
    QTest::newRow("empty name") << with(serialFields(), [](auto& f) { f.name = "  "; }) << true
                                << QStringList{wrong + "Twoja nazwa urządzenia"} << false;
    QTest::newRow("name with a bracket")
        << with(serialFields(), [](auto& f) { f.name = "Piec]"; }) << true
        << QStringList{wrong + "Twoja nazwa urządzenia"} << false;
    // A name that the profile file cannot hold is refused just like one with a bracket.
    QTest::newRow("name the file cannot hold")
        << with(serialFields(), [](auto& f) { f.name = QStringLiteral("Piec ✓"); }) << true
        << QStringList{wrong + "Twoja nazwa urządzenia"} << false;
    // Names are compared without regard to letter case against sections already in the file;
    // "Suszarnia" is written before each row.
    QTest::newRow("name in use, other letter case")
        << with(serialFields(), [](auto& f) { f.name = "suszarnia"; }) << true << QStringList{used}
        << false;
    // A register that is no number is told and checking goes on, then the empty port stops it: two
    // messages in that order.
    QTest::newRow("register no number, then a port stop")
        << with(ethernetFields(), [](auto& f) { f.rejId = "x", f.port = ""; }) << true
        << QStringList{"Błędny format RejID", wrong + "Port UDP/TCP"} << false;
    // Ports must lie from 1 to 65535, so 0 and 65536 both stop.
    QTest::newRow("port 0") << with(ethernetFields(), [](auto& f) { f.port = "0"; }) << true
                            << QStringList{wrong + "Port UDP/TCP"} << false;
    QTest::newRow("port 65536") << with(ethernetFields(), [](auto& f) { f.port = "65536"; }) << true
                                << QStringList{wrong + "Port UDP/TCP"} << false;
    // portThere is false here, so the port chosen earlier is reported missing by its display name.
    QTest::newRow("port gone since listed")
        << serialFields() << false << QStringList{"Wybrany port nie istnieje: " + kPort} << false;
    QTest::newRow("RS without a baud rate") << with(serialFields(), [](auto& f) { f.baud.clear(); })
                                            << true << QStringList{wrong + "Baud"} << false;
    // USB needs no baud rate, so the empty baud passes.
    QTest::newRow("USB needs no baud rate") << with(serialFields(), [](auto& f) {
        f.kind = InterfaceItem{InterfaceMode::USB, 0}, f.baud.clear();
    }) << true << QStringList() << true;
    // An address or register that is no number is told but does not block saving; the record is
    // still made.
    QTest::newRow("address no number: told, saved")
        << with(serialFields(), [](auto& f) { f.adrModbus.clear(); }) << true
        << QStringList{wrong + "Adres MODBUS"} << true;
    QTest::newRow("register no number: told, saved")
        << with(serialFields(), [](auto& f) { f.rejId = "abc"; }) << true
        << QStringList{"Błędny format RejID"} << true;
}

void TestProfileDialogRules::checksStopInOrder()
{
    QFETCH(ProfileFields, fields);
    QFETCH(bool, portThere);
    QFETCH(QStringList, expected);
    QFETCH(bool, saved);
    // Writing this section makes "suszarnia" a name in use for every row.
    profiles->WriteString(QStringLiteral("Suszarnia"), QStringLiteral("Type"),
                          QStringLiteral("DT408"));
    // Add mode with no old name; the lambda answers the port-presence question with the row's
    // portThere.
    const ProfileCheck check =
        CheckProfileFields(fields, *profiles, ProfileSaveMode::Add, QString(),
                           [&](const QString&) { return portThere; });
    // Messages must match exactly and in order; a record exists only when the profile can be
    // saved.
    QCOMPARE(check.messages, expected);
    QCOMPARE(check.record.has_value(), saved);
}

void TestProfileDialogRules::serialRecordHoldsTheSerialKeys()
{
    ProfileFields f = serialFields();
    f.name = QStringLiteral("  Piec  ");
    f.channels = QVector<ChannelRow>{{QStringLiteral("Góra"), QStringLiteral("°C")},
                                     {QStringLiteral("Dół"), QStringLiteral("l/min")}};
    // Edit mode with old name "Stary": the new name is free in the empty file, so the record is
    // made.
    const ProfileCheck check = CheckProfileFields(
        f, *profiles, ProfileSaveMode::Edit, QStringLiteral("Stary"), [](auto&) { return true; });
    QVERIFY(check.record);
    const ProfileRecord& r = *check.record;
    // The name is trimmed of surrounding blanks.
    QCOMPARE(r.name, QStringLiteral("Piec"));
    QCOMPARE(r.interfaceText, kRsText);
    QCOMPARE(r.engine, 0);
    // Text fields become numbers in the record: "200", "12" and "9600".
    QCOMPARE(r.rejId, std::optional<int>(200));
    // ip and port are set in serialFields, yet a serial record carries no Ethernet part.
    QVERIFY(!r.ethernet);
    QVERIFY(r.serialWithBaud);
    QCOMPARE(r.com, kPort);
    QCOMPARE(r.baud, 9600);
    QCOMPARE(r.adrModbus, std::optional<int>(12));
    // Channel rows are split into a list of names and a parallel list of units.
    QCOMPARE(r.channelNames, (QStringList{"Góra", "Dół"}));
    QCOMPARE(r.channelUnits, (QStringList{"°C", "l/min"}));
}

void TestProfileDialogRules::ethernetRecordHoldsPortAndAddress()
{
    ProfileFields f = ethernetFields();
    f.ip = QStringLiteral(" piec-hala ");
    f.port = QStringLiteral(" 502 ");
    // The presence lambda answers false, yet the Ethernet profile is saved: the COM-port check
    // does not apply to it.
    const ProfileCheck check = CheckProfileFields(f, *profiles, ProfileSaveMode::Add, QString(),
                                                  [](auto&) { return false; });
    QVERIFY(check.record);
    QVERIFY(check.record->ethernet);
    QCOMPARE(check.record->engine, 1);
    QCOMPARE(check.record->interfaceText, QStringLiteral("Ethernet"));
    QCOMPARE(check.record->port, 502);
    // ip and port are trimmed; the port becomes the number 502.
    QCOMPARE(check.record->ip, QStringLiteral("piec-hala"));
}

void TestProfileDialogRules::historiesTakeNewEntriesByteForByte()
{
    const QString cfg = dir->path() + u'/';
    // writeBytesAtomic returns an empty string on success; ip.txt starts out holding one address.
    QCOMPARE(TextFiles::writeBytesAtomic(cfg + QStringLiteral("ip.txt"), "10.0.0.1\r\n"),
             QString());
    // An address already in the history is not added again; an empty returned list means no
    // messages.
    QCOMPARE(UpdateEthernetHistories(cfg, QStringLiteral("10.0.0.1"), QStringLiteral("502")),
             QStringList());
    // A new name is appended as its own CR LF line, its one non-ASCII letter stored in a single
    // byte.
    QCOMPARE(UpdateEthernetHistories(cfg, QStringLiteral("kocioł-2"), QStringLiteral("502")),
             QStringList());
    // An empty address leaves ip.txt unchanged while port 8080 is still added to udp.txt; 502,
    // given twice, appears once.
    QCOMPARE(UpdateEthernetHistories(cfg, QString(), QStringLiteral("8080")), QStringList());
    QCOMPARE(TextFiles::readBytes(cfg + QStringLiteral("ip.txt")).value(),
             QByteArray("10.0.0.1\r\nkocio\xB3-2\r\n"));
    QCOMPARE(TextFiles::readBytes(cfg + QStringLiteral("udp.txt")).value(),
             QByteArray("502\r\n8080\r\n"));
}

void TestProfileDialogRules::portPresence_data()
{
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<bool>("present");
    // A relative name in brackets is looked up under /dev, so "null" names /dev/null.
    QTest::newRow("device under /dev") << "Zero (null)" << true;
    // An absolute path in brackets is checked as it stands; %1 becomes the temporary folder where
    // portPresence creates the file "port".
    QTest::newRow("absolute path") << "Port dodatkowy (%1/port)" << true;
    QTest::newRow("gone") << "Konwerter USB (ttyUSB-delvo-none)" << false;
    // With no brackets there is no device name to look up, so the port counts as absent.
    QTest::newRow("no brackets") << "COM3" << false;
}

void TestProfileDialogRules::portPresence()
{
    QFETCH(QString, displayName);
    QFETCH(bool, present);
    // The file is made before every row; rows without %1 never look at it.
    QCOMPARE(TextFiles::writeBytesAtomic(dir->filePath(QStringLiteral("port")), "x"), QString());
    QCOMPARE(SerialPortPresentNow(displayName.contains(u'%') ? displayName.arg(dir->path())
                                                             : displayName),
             present);
}

QTEST_GUILESS_MAIN(TestProfileDialogRules)
#include "tst_profile_dialog_rules.moc"
