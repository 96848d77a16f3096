// What an instrument run by delvo-sim does by itself and keeps: outputs that
// follow the alarm thresholds, the running clock, reserved codes on named
// channels, the password registers, the state file across restarts, the
// names file on its USB disk, and the traffic log.
#include "EngineDriver.h"
#include "SimTestSupport.h"
#include "comm/ModbusRtuEngine.h"
#include "comm/ModbusTcpEngine.h"
#include "comm/UdpEngine.h"
#include "support/RecordingMessages.h"
#include "support/SimProcess.h"
#include "util/CodePage1250.h"
#include "util/TextFiles.h"
#include "util/TinifilePlus.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kRtuTimeoutMs = 300;
constexpr TcpTimeouts kTcpTimeouts{1500, 500, 500, 20};
constexpr UdpTimeouts kUdpTimeouts{500, 500, 500};

QString demoPlant(const QString& type)
{
    // Builds <sampleData>/../sim/demo/<type>.ini; DT408, for example, gives
    // .../sim/demo/DT408.ini.
    return sampleData() + QStringLiteral("/../sim/demo/") + type + QStringLiteral(".ini");
}

// Unpacks three clock registers, two bytes each with the high byte first: year since 2000 and
// month, then day and hour, then minute and second. For example, {7943, 3846, 7680} gives 06:30:00
// on day 15 of month 7 of year 31. At least three words are expected.
QDateTime clockTime(const QList<int>& words)
{
    return QDateTime(QDate(2000 + (words[0] >> 8), words[0] & 0xFF, words[1] >> 8),
                     QTime(words[1] & 0xFF, words[2] >> 8, words[2] & 0xFF));
}

} // namespace

class TestSimInstrument : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void outputFollowsTheAlarmThreshold();
    void clockRunsAndCanBeSet();
    void namedChannelsReportReservedCodes();
    void passwordRegistersComeFromTheCommandLine();
    void stateSurvivesARestart();
    void namesFileOnTheUsbDisk();
    void plantTextsReachEveryNamesPath();
    void logShowsEveryExchange();

private:
    bool startSim(const QStringList& arguments);
    void connectRtu();
    void connectTcp();

    RecordingMessages messages;
    QTemporaryDir folder;
    std::unique_ptr<SimProcess> sim;
    std::unique_ptr<TEngine> engine;
    // Holds a reference to *engine, so it is always reset before engine is replaced or destroyed.
    std::unique_ptr<EngineDriver> driver;
};

void TestSimInstrument::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("delvo.comm.debug=false"));
}

void TestSimInstrument::init()
{
    QVERIFY(folder.isValid());
}

void TestSimInstrument::cleanup()
{
    // The driver refers to *engine, so it goes first. Then the port is closed and the engine
    // freed, and the simulator is stopped last, once its client is gone.
    driver.reset();
    if (engine)
        engine->WrOpenEng(false);
    engine.reset();
    sim.reset();
    QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.messages.join('\n')));
}

bool TestSimInstrument::startSim(const QStringList& arguments)
{
    sim = std::make_unique<SimProcess>();
    // Every run gets the sample data folder ahead of the test's own arguments. Assigning to sim
    // destroys any simulator started earlier.
    const bool started = sim->start(QStringList{"--data", sampleData()} + arguments);
    if (!started)
        qWarning("%s", qPrintable(sim->error()));
    return started;
}

void TestSimInstrument::connectRtu()
{
    // The old driver refers to the engine that is about to be replaced, so it is dropped before
    // the assignment.
    driver.reset();
    engine = std::make_unique<TModbus>(nullptr, sim->rtuPath(), 19200, kRtuTimeoutMs);
    engine->WrOpenEng(true);
    QVERIFY(engine->RdOpenEng());
    driver = std::make_unique<EngineDriver>(*engine);
}

void TestSimInstrument::connectTcp()
{
    driver.reset();
    // The port comes from the simulator rather than from the arguments, which matters when it was
    // started with --tcp-port 0.
    engine = std::make_unique<TModbusTCPengine>(nullptr, QString::number(sim->tcpPort()), "127.0.0.1", kTcpTimeouts);
    engine->WrOpenEng(true);
    QVERIFY(engine->RdOpenEng());
    driver = std::make_unique<EngineDriver>(*engine);
}

void TestSimInstrument::outputFollowsTheAlarmThreshold()
{
    // DR102: an older type, identified in register 200; output 1 (register
    // 24, bit 0) follows channel 1 against set point SP1 (register 20) in
    // the mode Func1 (register 22).
    QVERIFY(startSim({"--type", "DR102", "--pty"}));
    connectRtu();
    QCOMPARE(driver->read(200).words, QList<int>{102});

    // With Func1 at 2 the test expects output 1 to be on while channel 1 lies above SP1. SP1 at
    // -1999 goes out as its two's complement, 63537, and puts any reading above it; 9999 puts the
    // reading below it.
    QCOMPARE(driver->write(22, 2).kind, AnswerKind::ansOk); // "alarm górny"
    QCOMPARE(driver->write(20, uint16_t(-1999)).kind, AnswerKind::ansOk);
    QCOMPARE(driver->read(24).words, QList<int>{1});
    QCOMPARE(driver->write(20, 9999).kind, AnswerKind::ansOk);
    QCOMPARE(driver->read(24).words, QList<int>{0});
    QCOMPARE(driver->write(22, 3).kind, AnswerKind::ansOk); // "alarm dolny": below 9999
    QCOMPARE(driver->read(24).words, QList<int>{1});
}

void TestSimInstrument::clockRunsAndCanBeSet()
{
    QVERIFY(startSim({"--type", "DT408", "--pty"}));
    connectRtu();
    const EngineOutcome now = driver->read(20, 3);
    QCOMPARE(now.kind, AnswerKind::ansOk);
    // The test expects the simulated clock to match the host's time within 2 seconds.
    QVERIFY(qAbs(clockTime(now.words).secsTo(QDateTime::currentDateTime())) <= 2);

    // Set as a master sets it: one register per request, highest first.
    const QDateTime wanted(QDate(2031, 7, 15), QTime(6, 30, 0));
    // Packs the wanted time the way clockTime reads it: 7943, 3846 and 7680.
    const QList<int> words{(31 << 8) | 7, (15 << 8) | 6, (30 << 8) | 0};
    for (int k = 2; k >= 0; --k)
        QCOMPARE(driver->write(uint16_t(20 + k), uint16_t(words[k])).kind, AnswerKind::ansOk);
    // Waiting just over a second lets the clock tick at least once, so the shown time must be
    // later than wanted, by at most 3 seconds.
    QTest::qWait(1100);
    const QDateTime shown = clockTime(driver->read(20, 3).words);
    QVERIFY2(shown > wanted && shown <= wanted.addSecs(3), qPrintable(shown.toString(Qt::ISODate)));

    // Month 13 is no date.
    QCOMPARE(driver->write(20, (31 << 8) | 13).kind, AnswerKind::ansNoAns);
}

void TestSimInstrument::namedChannelsReportReservedCodes()
{
    // --blank-channel takes a range, so channels 3 and 4 are both blanked.
    QVERIFY(startSim({"--type", "DT408", "--pty", "--broken-sensor", "2", "--blank-channel", "3-4"}));
    connectRtu();
    const QList<int> values = driver->read(100, 5).words;
    // Registers 100..104 hold channels 1..5, so mid(1, 3) covers channels 2..4: 31999 for the
    // broken sensor and 30999 for each blank channel.
    QCOMPARE(values.mid(1, 3), (QList<int>{31999, 30999, 30999}));
    QVERIFY(values[0] != 31999 && values[0] != 30999);

    // A 32-bit channel carries the code in its second register.
    QVERIFY(startSim({"--type", "DA404E", "--pty", "--broken-sensor", "1"}));
    connectRtu();
    // Channel 1 spans registers 100 and 101, and the code sits in 101.
    QCOMPARE(driver->read(100, 2).words.value(1), 31999);
}

void TestSimInstrument::passwordRegistersComeFromTheCommandLine()
{
    QVERIFY(startSim({"--type", "DT408", "--pty", "--pprot", "1", "--pass", "1234"}));
    connectRtu();
    // Register 10 holds the --pass value and register 11 the --pprot value.
    QCOMPARE(driver->read(10, 2).words, (QList<int>{1234, 1}));
}

void TestSimInstrument::stateSurvivesARestart()
{
    const QString state = folder.filePath("dt416t.json");
    // Both runs use the same argument list, so the second run reads the state file the first one
    // wrote.
    const QStringList arguments{"--type", "DT416T", "--tcp-port", "0", "--state", state};
    QVERIFY(startSim(arguments));
    connectTcp();
    QCOMPARE(driver->write(302, 123).kind, AnswerKind::ansOk);
    auto& tcp = static_cast<TModbusTCPengine&>(*engine);
    // The names frame is a 16-byte name in Windows-1250 and a 4-byte unit for channel 1, then one
    // more 16-byte field, each padded with NUL: 36 bytes in all.
    QByteArray names = CodePage1250::encode(QStringLiteral("Kocioł")).leftJustified(16, '\0');
    names += QByteArray("bar").leftJustified(4, '\0') + QByteArray("ZAKLAD").leftJustified(16, '\0');
    QVERIFY(tcp.SendNames(names));
    QTest::qWait(300); // the state is saved shortly after the last change
    sim->stop();

    const auto saved = TextFiles::readBytes(state);
    QVERIFY(saved);
    QCOMPARE(QJsonDocument::fromJson(*saved).object().value("type").toString(), QStringLiteral("DT416T"));

    QVERIFY(startSim(arguments));
    connectTcp();
    QCOMPARE(driver->read(302).words, QList<int>{123});
    auto& again = static_cast<TModbusTCPengine&>(*engine);
    // await runs the asynchronous names request and returns its outcome once the answer is in.
    // FrameStrList then holds names and units in turn, with the trailing field last.
    QCOMPARE(driver->await([&] { again.ReadChNames(); }).kind, AnswerKind::ansOk);
    QCOMPARE(again.FrameStrList.mid(0, 2), (QStringList{"Kocioł", "bar"}));
    QCOMPARE(again.FrameStrList.last(), QStringLiteral("ZAKLAD"));
}

void TestSimInstrument::namesFileOnTheUsbDisk()
{
    // DT408 keeps "nazwy.ini" with sections Kan<n> and keys Nazwa/Jednostka,
    // and writes its degree sign as "*".
    const QString usb = folder.filePath("usb");
    QVERIFY(QDir().mkpath(usb));
    // The names file is checked directly on disk, while names requests go over TCP.
    QVERIFY(startSim({"--type", "DT408", "--pty", "--tcp-port", "0", "--usb-disk", usb}));
    const QString file = QDir(usb).filePath("nazwy.ini");
    QVERIFY(QFile::exists(file));
    {
        const TinifilePlus names(file);
        QCOMPARE(names.ReadString("Kan1", "Jednostka", {}), QStringLiteral("*C"));
        // A non-empty name for channel 8, the last of DT408's eight channels, shows that the file
        // was written to its end.
        QVERIFY(!names.ReadString("Kan8", "Nazwa", {}).isEmpty());
    }
    connectTcp();
    auto& tcp = static_cast<TModbusTCPengine&>(*engine);

    // A master replaces the file, as it does on a real USB disk.
    const QString copy = folder.filePath("kemo.ini");
    // The file is edited as a copy, then the original is removed and the copy put in its place, so
    // the simulator sees a new file rather than an in-place edit.
    QVERIFY(QFile::copy(file, copy));
    {
        TinifilePlus names(copy);
        names.WriteString("Kan2", "Nazwa", QStringLiteral("Suszarnia"));
        names.WriteString("Kan2", "Jednostka", QStringLiteral("%"));
    }
    QVERIFY(QFile::remove(file));
    QVERIFY(QFile::copy(copy, file));
    // Re-reads the names for up to 3 seconds until channel 2's name comes back changed. That name
    // sits at index 2, after channel 1's name and unit.
    QVERIFY(QTest::qWaitFor([&] {
        driver->await([&] { tcp.ReadChNames(); });
        return tcp.FrameStrList.value(2) == QLatin1String("Suszarnia");
    }, 3000));
    QCOMPARE(tcp.FrameStrList.value(3), QStringLiteral("%"));

    // Names changed over the network reach the file.
    QByteArray names = QByteArray("Wlot").leftJustified(16, '\0') + QByteArray("*C").leftJustified(4, '\0');
    names += QByteArray("DT408-A").leftJustified(16, '\0');
    QVERIFY(tcp.SendNames(names));
    QVERIFY(QTest::qWaitFor([&] { return TinifilePlus(file).ReadString("Kan1", "Nazwa", {}) == "Wlot"; }, 3000));
    // Channel 2 is absent from the frame, so it keeps the name the replaced file gave it.
    QCOMPARE(TinifilePlus(file).ReadString("Kan2", "Nazwa", {}), QStringLiteral("Suszarnia"));
    QCOMPARE(TinifilePlus(file).ReadString("EtherNet", "NetBIOSName", {}), QStringLiteral("DT408-A"));
}

void TestSimInstrument::plantTextsReachEveryNamesPath()
{
    // Modbus TCP: channel names (104) and text parameters (114).
    QVERIFY(startSim({"--type", "DT416T", "--tcp-port", "0", "--plant", demoPlant("DT416T")}));
    connectTcp();
    auto& tcp = static_cast<TModbusTCPengine&>(*engine);
    QCOMPARE(driver->await([&] { tcp.ReadChNames(); }).kind, AnswerKind::ansOk);
    QCOMPARE(tcp.FrameStrList.mid(0, 4), (QStringList{"Piec 1", "°C", "Piec 2", "°C"}));
    // Index 32 follows the 32 name and unit entries of the 16 channels.
    QCOMPARE(tcp.FrameStrList.value(32), QStringLiteral("HARTOWNIA"));
    QCOMPARE(driver->await([&] { tcp.ReadGroupNames(); }).kind, AnswerKind::ansOk);
    QVERIFY2(tcp.FrameStrList.contains(QStringLiteral("Piece")), qPrintable(tcp.FrameStrList.join('|')));

    // UDP: the names exchange.
    driver.reset();
    engine->WrOpenEng(false);
    QVERIFY(startSim({"--type", "DA404E", "--udp-port", "0", "--plant", demoPlant("DA404E")}));
    engine = std::make_unique<TUDPengine>(nullptr, QString::number(sim->udpPort()), "127.0.0.1", kUdpTimeouts, 0);
    engine->WrOpenEng(true);
    QVERIFY(engine->RdOpenEng());
    driver = std::make_unique<EngineDriver>(*engine);
    auto& udp = static_cast<TUDPengine&>(*engine);
    QCOMPARE(driver->await([&] { udp.ReadChNames(); }).kind, AnswerKind::ansOk);
    QCOMPARE(udp.FrameStrList.mid(0, 2), (QStringList{QStringLiteral("Ciśn. tłoczenia"), "kPa"}));
    // Four channels fill indices 0..7 with names and units, so index 8 follows them.
    QCOMPARE(udp.FrameStrList.value(8), QStringLiteral("POMPOWNIA"));

    // A serial instrument: the names file on its USB disk.
    driver.reset();
    engine->WrOpenEng(false);
    // The serial case needs no master, so no engine stays open and cleanup skips closing one.
    engine.reset();
    const QString usb = folder.filePath("usb-plant");
    QVERIFY(QDir().mkpath(usb));
    QVERIFY(startSim({"--type", "DT408", "--pty", "--usb-disk", usb, "--plant", demoPlant("DT408")}));
    // The file is read right after start, because the simulator writes it from the plant while
    // starting.
    const TinifilePlus names(QDir(usb).filePath("nazwy.ini"));
    QCOMPARE(names.ReadString("Kan5", "Nazwa", {}), QStringLiteral("Hala A wilg."));
    QCOMPARE(names.ReadString("Kan5", "Jednostka", {}), QStringLiteral("%RH"));
    QCOMPARE(names.ReadString("Kan1", "Jednostka", {}), QStringLiteral("*C"));
    QCOMPARE(names.ReadString("Obiekt", "Nazwa", {}), QStringLiteral("Hartownia"));
}

void TestSimInstrument::logShowsEveryExchange()
{
    QVERIFY(startSim({"--type", "DT408", "--pty", "--log"}));
    connectRtu();
    // A read of register 1, then a write of 300 to register 12, which the test expects to be
    // refused with exception 2.
    driver->read(1);
    driver->write(12, 300);
    const QString stamp = QStringLiteral(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} )");
    const QRegularExpression request(QStringLiteral("^") + stamp
                                     + "RTU >> 01 04 00 01 00 01 60 0A  odczyt 1 rejestrów od adresu 1, urządzenie 1$",
                                     QRegularExpression::MultilineOption);
    const QRegularExpression answer(QStringLiteral("^") + stamp + "RTU << 01 04 02 01 98 [0-9A-F]{2} [0-9A-F]{2}  wartości: 408$",
                                    QRegularExpression::MultilineOption);
    // Function byte 86 is function 6 with the Modbus exception bit set. The two checksum bytes
    // match any hex pair.
    const QRegularExpression refusal(QStringLiteral("^") + stamp
                                     + "RTU << 01 86 02 [0-9A-F]{2} [0-9A-F]{2}  wyjątek 2: wartość poza zakresem$",
                                     QRegularExpression::MultilineOption);
    // The refusal is logged last, so once it appears the earlier request and answer lines are
    // already in the output.
    QVERIFY(QTest::qWaitFor([&] { return sim->output().contains(refusal); }, 2000));
    QVERIFY2(sim->output().contains(request), qPrintable(sim->output()));
    QVERIFY(sim->output().contains(answer));
}

QTEST_GUILESS_MAIN(TestSimInstrument)
#include "tst_siminstrument.moc"
