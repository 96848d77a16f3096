// The identification table (type code -> type name) and the catalogue of
// instrument types offered for connection profiles.
#include "DescriptionTestSupport.h"
#include "support/RecordingMessages.h"

#include "model/DeviceCatalogue.h"
#include "model/TDevice.h"

#include <QTest>

#include <memory>

// Tests the lookup from type code to type name in the cfg table, and the device catalogue's
// entries, their optional parts and its error messages.
class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void identificationLookup_data();
    void identificationLookup();
    void missingIdentificationTable();

    void catalogueEntries();
    void entryWithoutOptionalParts();
    void shortLookup_data();
    void shortLookup();
    void unusableCatalogue_data();
    void unusableCatalogue();

private:
    std::unique_ptr<RecordingMessages> messages;
    std::unique_ptr<DescriptionFolder> folder;
};

// Each test gets a fresh message recorder and its own temporary description folder, so recorded
// messages and written files never carry over into the next test.
void TestCatalogue::init()
{
    messages = std::make_unique<RecordingMessages>();
    folder = std::make_unique<DescriptionFolder>();
}

void TestCatalogue::cleanup()
{
    // Torn down in reverse order of creation.
    folder.reset();
    messages.reset();
}

void TestCatalogue::identificationLookup_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("type");
    QTest::newRow("listed code") << 17 << true << "T17";
    // The code arrives as a signed int, so the word 0xFFFF is looked up as the key -1.
    QTest::newRow("word 0xFFFF is looked up as -1") << -1 << true << "TM1";
    // The word 40980 arrives as 40980 - 65536 = -24556 and must match that key literally.
    QTest::newRow("code above 32767 arrives negative") << -24556 << true << "THigh";
    QTest::newRow("unlisted code") << 18 << false << "nieznany";
}

void TestCatalogue::identificationLookup()
{
    QFETCH(int, id);
    QFETCH(bool, found);
    QFETCH(QString, type);
    folder->write(QStringLiteral("dv_id.cfg"), "[kod]\r\n17=T17\r\n-1=TM1\r\n-24556=THigh\r\n");
    TDevice device;
    // The path is passed without the .cfg ending the file has, and lookups still succeed.
    QCOMPARE(device.NameDeviceIDRead(folder->path() + QStringLiteral("dv_id"), id), found);
    QCOMPARE(device.sNameDeviceID, type);
    // Neither a found nor an unlisted code reports a message; the result is told only by the
    // return value and the name.
    QCOMPARE(messages->messages, QStringList());
}

void TestCatalogue::missingIdentificationTable()
{
    TDevice device;
    device.sNameDeviceID = QStringLiteral("old");
    QVERIFY(!device.NameDeviceIDRead(folder->path() + QStringLiteral("dv_id"), 17));
    // A missing table overwrites any earlier name with the same fallback an unlisted code gets.
    QCOMPARE(device.sNameDeviceID, QStringLiteral("nieznany"));
}

void TestCatalogue::catalogueEntries()
{
    const std::optional<TDeviceCatalogue> catalogue =
        TDeviceCatalogue::Load(descriptionFixture(QStringLiteral("catalogue.xml")));
    QVERIFY(catalogue);
    // Types keeps every entry in file order, duplicates included.
    QCOMPARE(catalogue->Types(), QStringList({QStringLiteral("Fixed"), QStringLiteral("Fixed"),
                                              QStringLiteral("Bare")}));
    // the first entry of a type is the one used
    const TCatalogueEntry* fixed = catalogue->Find(QStringLiteral("Fixed"));
    QCOMPARE(fixed, &catalogue->Entries().at(0));
    QVERIFY(fixed->shortDesc); // present, whatever its value
    QVERIFY(!fixed->namesFile);
    QCOMPARE(fixed->interfaces, QStringList({QStringLiteral("RS"), QStringLiteral("USB"),
                                             QStringLiteral("Ethernet")}));
    QCOMPARE(fixed->rs->baudRates, QStringList({QStringLiteral("9600"), QStringLiteral("19200")}));
    QCOMPARE(fixed->rs->adrModbus, QStringLiteral("5"));
    QCOMPARE(fixed->rs->adrReg, QStringLiteral("200"));
    QCOMPARE(fixed->rs->defaultBaud, QStringLiteral("1"));
    QCOMPARE(fixed->ethernet, QStringLiteral("TCP"));
    QVERIFY(!fixed->ethernetIsUdp());
    QCOMPARE(fixed->channelNames->size(), 2);
    QCOMPARE(fixed->channelNames->at(0).name, QStringLiteral("Piec"));
    QCOMPARE(fixed->channelNames->at(0).unit, QStringLiteral("°C"));
    QCOMPARE(fixed->channelNames->at(1).name, QStringLiteral("Wilgotność"));
    QVERIFY(!fixed->channelNames->at(1).unit);
    // Find compares type names case-sensitively.
    QVERIFY(!catalogue->Find(QStringLiteral("fixed")));
}

void TestCatalogue::entryWithoutOptionalParts()
{
    const std::optional<TDeviceCatalogue> catalogue =
        TDeviceCatalogue::Load(descriptionFixture(QStringLiteral("catalogue.xml")));
    const TCatalogueEntry* bare = catalogue->Find(QStringLiteral("Bare"));
    QVERIFY(bare);
    QVERIFY(!bare->shortDesc);
    QVERIFY(bare->interfaces.isEmpty());
    QVERIFY(!bare->rs);
    QVERIFY(!bare->ethernet);
    QVERIFY(!bare->channelNames);
}

void TestCatalogue::shortLookup_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("isShort");
    QTest::newRow("older instrument") << "DR102" << true;
    QTest::newRow("instrument shown by title") << "DT408" << false;
    QTest::newRow("type not in the catalogue") << "XYZ" << false;
}

void TestCatalogue::shortLookup()
{
    QFETCH(QString, type);
    QFETCH(bool, isShort);
    QCOMPARE(CatalogueTypeIsShort(QStringLiteral(DELVO_DATA_DIR "/devices.xml"), type), isShort);
    QCOMPARE(messages->messages, QStringList());
}

void TestCatalogue::unusableCatalogue_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("shown");
    QTest::newRow("missing") << QByteArray() << false << "Brak pliku konfiguracyjnego: %1";
    QTest::newRow("not XML") << QByteArray("<devices><device type=\"A\">") << true
                             << "Błąd w pliku konfiguracyjnym: %1\n\n%2";
}

void TestCatalogue::unusableCatalogue()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QFETCH(QString, shown);
    const QString file = folder->path() + QStringLiteral("devices.xml");
    if (exists)
        folder->write(QStringLiteral("devices.xml"), content);
    // Load and CatalogueTypeIsShort each report the failure once, which is why the same text is
    // expected twice below.
    QVERIFY(!TDeviceCatalogue::Load(file));
    QVERIFY(!CatalogueTypeIsShort(file, QStringLiteral("A")));
    // The missing-file text fills only the path; the malformed-file text fills the path and then
    // the reinstall advice.
    const QString expected = exists ? shown.arg(file, reinstallAdvice()) : shown.arg(file);
    QCOMPARE(messages->messages, QStringList({expected, expected}));
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
