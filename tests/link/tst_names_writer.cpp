// Writing an instrument's texts: the names file on its removable disk
// (updated in one replacement, the old file whole when the write fails part
// way), which names source does what, and the names and group-names
// messages taken by the virtual instrument over UDP and Modbus TCP.
#include "LinkRig.h"
#include "SimStateFile.h"
#include "support/FileSizeLimit.h"

#include "link/NamesWriter.h"
#include "model/RemovableDrives.h"
#include "util/TextFiles.h"
#include "util/TinifilePlus.h"

#include <QFile>
#include <QTest>

// Tests the writing of an instrument's channel names and INI texts. Each test starts from a
// description built by describe and an old names file that init writes into a fresh temporary
// folder. UpdateInstrumentNamesFile is checked on the file directly, including a write cut short
// by a file-size limit. ZapiszNazwy is checked through a TDeviceNet channel for each names source,
// then end to end against a simulated instrument started through LinkRig. Each path is judged by
// the resulting file bytes or simulator state, the recorded messages, and which changed marks are
// cleared.
Q_DECLARE_METATYPE(chNamesSourceType)
Q_DECLARE_METATYPE(NamesWriteResult)

namespace {

// Appends a parameter of the given type and names it, so tests can find it again with FindPar.
TParametr* addPar(TDevice& device, ParType typ, const QString& name)
{
    TParametr* p = device.AppendParameter(typ);
    p->Name = name;
    return p;
}

// Two channels, one register parameter, a text, a list, a password and the
// NetBIOS name; the names file keys of a DT408-like description.
void describe(TDevice& device)
{
    device.sChan = QStringLiteral("Kan");
    device.sName = QStringLiteral("Nazwa");
    device.sUnit = QStringLiteral("Jednostka");
    device.chNames = QStringLiteral("nazwy.ini");
    for (int n = 1; n <= 2; ++n) {
        TParametr* d = device.AppendDataEntry(ParType::ptMeasure);
        d->Name = QStringLiteral("T%1").arg(n);
        // Titles are padded and units carry a trailing space so the tests can see that the writer
        // trims them.
        d->title = QStringLiteral("  Kanał %1  ").arg(n);
        d->munit = QStringLiteral("°C ");
        d->changed = true;
    }
    // A changed register parameter that the names file does not carry.
    addPar(device, ParType::ptDigit, QStringLiteral("Adr"))->changed = true;
    TParametr* place = addPar(device, ParType::ptIniString, QStringLiteral("Place"));
    place->section = QStringLiteral("Obiekt");
    place->keyname = QStringLiteral("Miejsce");
    place->text = QStringLiteral("Hala ł");
    place->changed = true;
    TParametr* view = addPar(device, ParType::ptIniList, QStringLiteral("View"));
    view->section = QStringLiteral("Obiekt");
    view->keyname = QStringLiteral("Widok");
    view->vallit = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    // For a list the stored value is the index into vallit, 2 here, and the file receives that
    // number rather than the item's text.
    view->tval.wr[0] = 2;
    view->changed = true;
    TParametr* pass = addPar(device, ParType::ptIniPass, QStringLiteral("WebPass"));
    pass->section = QStringLiteral("WWW");
    pass->keyname = QStringLiteral("Haslo");
    // The password is not marked changed, yet the expected file still holds it.
    pass->text = QStringLiteral("1234");
    TParametr* net = addPar(device, ParType::ptNetBIOS, QStringLiteral("NetName"));
    net->text = QStringLiteral("PIEC");
    net->changed = true;
}

// The old file has a comment line, a third channel beyond the two described and a foreign section,
// and an update must keep all of them.
const QStringList kOldNamesFile{QStringLiteral("; zapisane przez urządzenie"),
                                QStringLiteral("[Kan1]"),
                                QStringLiteral("Nazwa=Stara 1"),
                                QStringLiteral("Jednostka=K"),
                                QStringLiteral("[Kan2]"),
                                QStringLiteral("Nazwa=Stara 2"),
                                QStringLiteral("Jednostka=K"),
                                QStringLiteral("[Kan3]"),
                                QStringLiteral("Nazwa=Trzecia"),
                                QStringLiteral("Jednostka=%"),
                                QStringLiteral("[Inne]"),
                                QStringLiteral("Klucz=zostaje")};

} // namespace

class TestNamesWriter : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void namesFileUpdatedInPlace();
    void namesFileWriteFailingPartWayKeepsTheOldFile();
    void namesSources_data();
    void namesSources();

    void namesReachTheInstrument_data();
    void namesReachTheInstrument();

private:
    // The names file sits directly in the temporary folder under the name that describe gives
    // chNames.
    QString namesPath() const { return dir->filePath(QStringLiteral("nazwy.ini")); }

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<RecordingMessages> messages;
    std::unique_ptr<TDevice> device;
};

void TestNamesWriter::init()
{
    dir = std::make_unique<QTemporaryDir>();
    messages = std::make_unique<RecordingMessages>();
    device = std::make_unique<TDevice>();
    describe(*device);
    // An empty result from writeLines1250 counts as success, so every test starts from the same
    // old file.
    QVERIFY(TextFiles::writeLines1250(namesPath(), kOldNamesFile).isEmpty());
}

void TestNamesWriter::cleanup()
{
    // The device and message recorder are dropped before the folder is removed.
    device.reset();
    messages.reset();
    dir.reset();
}

void TestNamesWriter::namesFileUpdatedInPlace()
{
    // Called with 2, the number of data entries that describe adds.
    UpdateInstrumentNamesFile(*device, namesPath(), 2);

    // Channels written trimmed, the third channel and foreign lines kept,
    // the texts appended, the NetBIOS name under EtherNet.
    const QStringList expected{QStringLiteral("; zapisane przez urządzenie"),
                               QStringLiteral("[Kan1]"),
                               QStringLiteral("Nazwa=Kanał 1"),
                               QStringLiteral("Jednostka=°C"),
                               QStringLiteral("[Kan2]"),
                               QStringLiteral("Nazwa=Kanał 2"),
                               QStringLiteral("Jednostka=°C"),
                               QStringLiteral("[Kan3]"),
                               QStringLiteral("Nazwa=Trzecia"),
                               QStringLiteral("Jednostka=%"),
                               QStringLiteral("[Inne]"),
                               QStringLiteral("Klucz=zostaje"),
                               QStringLiteral("[Obiekt]"),
                               QStringLiteral("Miejsce=Hala ł"),
                               QStringLiteral("Widok=2"),
                               QStringLiteral("[WWW]"),
                               QStringLiteral("Haslo=1234"),
                               QStringLiteral("[EtherNet]"),
                               QStringLiteral("NetBIOSName=PIEC")};
    QCOMPARE(TextFiles::readLines1250(namesPath()).value_or(QStringList()), expected);
    // The NetBIOS name reaches the device only on a successful write; the failing test shows it
    // left empty.
    QCOMPARE(device->NetBiosName, QStringLiteral("PIEC"));
    // what the file carried is sent; the register parameter is not
    QVERIFY(!device->data[0]->changed);
    QVERIFY(!device->FindPar(QStringLiteral("Place"))->changed);
    QVERIFY(!device->FindPar(QStringLiteral("NetName"))->changed);
    QVERIFY(device->FindPar(QStringLiteral("Adr"))->changed);
}

void TestNamesWriter::namesFileWriteFailingPartWayKeepsTheOldFile()
{
    const QByteArray before = TextFiles::readBytes(namesPath()).value_or(QByteArray());
    QVERIFY(!before.isEmpty());
    bool refused = false;
    {
        // The new file is longer than the old one: its write stops part way.
        const FileSizeLimit limit(before.size() + 10);
        // active() is checked so the test cannot pass where the limit could not be set.
        QVERIFY(limit.active());
        try {
            UpdateInstrumentNamesFile(*device, namesPath(), 2);
        } catch (const TIniError&) {
            refused = true;
        }
    }
    QVERIFY(refused);
    // The old file must be byte for byte unchanged, with no other file left beside it in the
    // folder.
    QCOMPARE(TextFiles::readBytes(namesPath()).value_or(QByteArray()), before);
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("nazwy.ini")});
    // nothing was sent, so everything still waits to be
    QVERIFY(device->data[0]->changed);
    QVERIFY(device->FindPar(QStringLiteral("Place"))->changed);
    QVERIFY(device->NetBiosName.isEmpty());
}

void TestNamesWriter::namesSources_data()
{
    QTest::addColumn<chNamesSourceType>("source");
    QTest::addColumn<QString>("drive"); // "<file>" for the names file of the test
    QTest::addColumn<NamesWriteResult>("result");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("fileChanged");

    QTest::newRow("disk file written, the user told when it shows")
        << chNamesSourceType::nsRS << "<file>" << NamesWriteResult::Written
        << QStringList{QStringLiteral(
               "Nazwy w urządzeniu zostaną odświeżone po odłączeniu kabla USB.")}
        << true;
    // An empty drive gives NothingToWrite with no message, while a path that no longer exists
    // gives DiskMissing and one message; only nsRS with the file present writes.
    QTest::newRow("no disk found at connection: nothing, silently")
        << chNamesSourceType::nsRS << "" << NamesWriteResult::NothingToWrite << QStringList()
        << false;
    QTest::newRow("disk gone since connection")
        << chNamesSourceType::nsRS << "/nonexistent/nazwy.ini" << NamesWriteResult::DiskMissing
        << QStringList{QStringLiteral("Dysk wymienny urządzenia niedostępny")} << false;
    QTest::newRow("no names source: nothing")
        << chNamesSourceType::nsDefault << "<file>" << NamesWriteResult::NothingToWrite
        << QStringList() << false;
}

void TestNamesWriter::namesSources()
{
    QFETCH(chNamesSourceType, source);
    QFETCH(QString, drive);
    QFETCH(NamesWriteResult, result);
    QFETCH(QStringList, shown);
    QFETCH(bool, fileChanged);

    // A real link is built on the temporary folder, and describe fills its channel through the
    // TDevice interface.
    TDeviceNet link(1, nullptr, 1000, 10000, 1, 19200, dir->path(), [](const QString&) {});
    TChannel& c = link.channel();
    describe(c);
    c.chNamesSource = source;
    c.chNamesDrive = drive == QLatin1String("<file>") ? namesPath() : drive;
    // InpRead is set to 2, the number of data entries described.
    c.InpRead = 2;
    const QByteArray before = TextFiles::readBytes(namesPath()).value_or(QByteArray());

    QCOMPARE(ZapiszNazwy(link), result);
    QCOMPARE(messages->messages, shown);
    QCOMPARE(TextFiles::readBytes(namesPath()).value_or(QByteArray()) != before, fileChanged);
    // A data entry stays marked changed exactly when the file was not rewritten, so nothing counts
    // as sent on the silent or failing paths.
    QCOMPARE(c.data[0]->changed, !fileChanged);
}

void TestNamesWriter::namesReachTheInstrument_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<Transport>("transport");
    QTest::addColumn<QString>("unitOnInstrument");
    QTest::addColumn<bool>("textsSent");
    QTest::newRow("names file on the USB disk over RTU")
        << "DT408" << Transport::Rtu << "°C" << true;
    QTest::newRow("UDP names message") << "DA404E" << Transport::Udp << "*C" << false;
    QTest::newRow("Modbus TCP names and group names") << "DT416T" << Transport::Tcp << "°C" << true;
}

void TestNamesWriter::namesReachTheInstrument()
{
    QFETCH(QString, type);
    QFETCH(Transport, transport);
    QFETCH(QString, unitOnInstrument);
    QFETCH(bool, textsSent);

    LinkRig rig;
    const QString state = rig.dir.filePath(QStringLiteral("state.json"));
    // The simulator records what it receives in state.json, which the test reads back.
    QStringList extra{QStringLiteral("--state"), state};
    const QString usb = rig.dir.filePath(QStringLiteral("usb"));
    if (transport == Transport::Rtu) {
        QVERIFY(QDir().mkpath(usb));
        extra << QStringLiteral("--usb-disk") << usb;
        // For RTU the simulator gets a usb folder as its disk, and the drive-roots provider
        // returns that folder so the link finds it at connection.
        SetRemovableDriveRootsProvider([usb] { return QStringList{usb}; });
    }
    QVERIFY2(rig.startSim(type, transport, extra), qPrintable(rig.sim.error()));
    QVERIFY(rig.connect());
    QVERIFY(rig.waitForMeasSteps(1));
    // The provider is cleared once the link is measuring so it does not reach later tests.
    SetRemovableDriveRootsProvider({});

    TChannel& c = rig.channel();
    QVERIFY(c.InpRead > 1);
    // Channel 1 gets a new title with non-ASCII letters and a new unit, so the check below sees
    // whether the text arrives intact.
    c.data[1]->title = QStringLiteral("Kocioł zachód");
    c.data[1]->munit = QStringLiteral("°C");
    c.data[1]->changed = true;
    TParametr* text = nullptr;
    // Only the first ptIniString parameter, if the description has one, is changed.
    for (auto& p : c.par) {
        if (p->typ == ParType::ptIniString && !text) {
            text = p.get();
            text->text = QStringLiteral("Nowy");
            text->changed = true;
        }
    }
    QCOMPARE(ZapiszNazwy(*rig.link), NamesWriteResult::Written);

    // The simulator's state file is polled for up to 5000 ms until channel 1's new title appears.
    QTRY_VERIFY_WITH_TIMEOUT(
        ReadSimState(state).channels.value(1).first == QStringLiteral("Kocioł zachód"), 5000);
    const SimStateSnapshot written = ReadSimState(state);
    // Over UDP the unit arrives as '*C' instead of '°C' and INI texts are not carried, so there
    // the text stays marked changed.
    QCOMPARE(written.channels.value(1).second, unitOnInstrument);
    QCOMPARE(written.channels.value(0).first, c.data[0]->title);
    // Every measured channel is written, not only the changed one, and channel 0 keeps its title.
    QCOMPARE(written.channels.size(), c.NrOfMeas());
    if (text) {
        QCOMPARE(written.texts.value(text->section + u'/' + text->keyname),
                 textsSent ? QStringLiteral("Nowy") : QString());
        QCOMPARE(text->changed, !textsSent);
    }
    QVERIFY(!c.data[1]->changed);
}

QTEST_MAIN(TestNamesWriter)
#include "tst_names_writer.moc"
