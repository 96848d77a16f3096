// delvo-sim driven by the project's own engines over all three transports:
// the serial engine on the pty, the Modbus TCP engine and the UDP engine,
// each against an instrument of the family that speaks that transport.
// Also: the names exchanges, and faults that repeat with their seed.
#include "EngineDriver.h"
#include "SimTestSupport.h"
#include "comm/ModbusRtuEngine.h"
#include "comm/ModbusTcpEngine.h"
#include "comm/UdpEngine.h"
#include "support/RecordingMessages.h"
#include "support/SimProcess.h"
#include "util/CodePage1250.h"

#include <QLoggingCategory>
#include <QTcpSocket>
#include <QTest>

namespace {

// Well above the answers' delays even on a loaded machine, so the run's
// outcomes depend on the seed alone.
constexpr int kRtuTimeoutMs = 400;
constexpr TcpTimeouts kTcpTimeouts{1500, 400, 400, 20};
constexpr UdpTimeouts kUdpTimeouts{300, 300, 400};

// The instrument of the family that speaks each transport.
struct Instrument
{
    const char* type;
    int code; // as the identification register holds it
    int channels;
};

Instrument instrumentFor(const QString& transport)
{
    if (transport == QLatin1String("tcp"))
        return {"DT416T", 40980, 16};
    if (transport == QLatin1String("udp"))
        return {"DA404E", 404, 4};
    return {"DT408", 408, 8};
}

QByteArray field(const QString& text, int width)
{
    return CodePage1250::encode(text).leftJustified(width, '\0', true);
}

// The names message: per channel a 16-byte name and a 4-byte unit, then the NetBIOS name.
QByteArray namesMessage(const QStringList& names, const QString& unit, const QString& netBios)
{
    QByteArray message;
    for (const QString& name : names)
        message += field(name, 16) + field(unit, 4);
    return message + field(netBios, 16);
}

} // namespace

class TestSimEngines : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void readsWritesAndRefusals_data();
    void readsWritesAndRefusals();
    void tcpNamesAndGroupNames();
    void udpNames();
    void faultRunRepeatsWithTheSameSeed();
    void silenceAndForcedExceptions();
    void tcpConnectionClosesAfterItsRequests();

private:
    // Starts the instrument for `transport` with `extra` arguments and an engine on it.
    void startOn(const QString& transport, const QStringList& extra = {});

    RecordingMessages messages;
    std::unique_ptr<SimProcess> sim;
    std::unique_ptr<TEngine> engine;
    std::unique_ptr<EngineDriver> driver;
};

void TestSimEngines::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("delvo.comm.debug=false"));
}

void TestSimEngines::cleanup()
{
    if (driver)
        QCOMPARE(driver->unexpectedOutcomes(), 0);
    driver.reset();
    if (engine)
        engine->WrOpenEng(false);
    engine.reset();
    sim.reset();
    QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.messages.join('\n')));
}

void TestSimEngines::startOn(const QString& transport, const QStringList& extra)
{
    const Instrument instrument = instrumentFor(transport);
    QStringList arguments{"--data", sampleData(), "--type", instrument.type, "--log"};
    if (transport == QLatin1String("rtu"))
        arguments << "--pty";
    else
        arguments << (transport == QLatin1String("tcp") ? "--tcp-port" : "--udp-port") << "0";
    sim = std::make_unique<SimProcess>();
    QVERIFY2(sim->start(arguments + extra), qPrintable(sim->error()));
    if (transport == QLatin1String("rtu"))
        engine = std::make_unique<TModbus>(nullptr, sim->rtuPath(), 19200, kRtuTimeoutMs);
    else if (transport == QLatin1String("tcp"))
        engine = std::make_unique<TModbusTCPengine>(nullptr, QString::number(sim->tcpPort()), "127.0.0.1", kTcpTimeouts);
    else
        engine = std::make_unique<TUDPengine>(nullptr, QString::number(sim->udpPort()), "127.0.0.1", kUdpTimeouts, 0);
    engine->WrOpenEng(true);
    QVERIFY(engine->RdOpenEng());
    driver = std::make_unique<EngineDriver>(*engine);
}

void TestSimEngines::readsWritesAndRefusals_data()
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<int>("setting");  // a ptDigit parameter of the instrument
    QTest::addColumn<int>("above");    // a value above its limit
    QTest::addColumn<AnswerKind>("refused"); // how the engine reports an exception answer

    // The serial engine waits for a reply of the expected length, so the
    // 5-byte exception answer ends by its time-out; the network engines see
    // an answer too short for the request.
    QTest::newRow("rtu") << "rtu" << 12 << 248 << AnswerKind::ansNoAns;       // DT408 Adr 1..247
    QTest::newRow("tcp") << "tcp" << 302 << 20000 << AnswerKind::ansErr;      // DT416T AlSet ±19999
    QTest::newRow("udp") << "udp" << 206 << 601 << AnswerKind::ansErr;        // DA404E Avg 1..600
}

void TestSimEngines::readsWritesAndRefusals()
{
    QFETCH(QString, transport);
    QFETCH(int, setting);
    QFETCH(int, above);
    QFETCH(AnswerKind, refused);
    startOn(transport);

    const EngineOutcome id = driver->read(1);
    QCOMPARE(id.kind, AnswerKind::ansOk);
    QCOMPARE(id.words, QList<int>{instrumentFor(transport).code});

    const EngineOutcome written = driver->write(uint16_t(setting), 33);
    QCOMPARE(written.kind, AnswerKind::ansOk);
    QCOMPARE(written.words, QList<int>{33});
    QCOMPARE(driver->read(uint16_t(setting)).words, QList<int>{33});

    QCOMPARE(driver->write(uint16_t(setting), uint16_t(above)).kind, refused);
    QCOMPARE(driver->read(uint16_t(setting)).words, QList<int>{33});

    const EngineOutcome measured = driver->read(100, 2);
    QCOMPARE(measured.kind, AnswerKind::ansOk);
    QCOMPARE(measured.words.size(), 2);
    // A process may hold still for a moment; it does not for long.
    QVERIFY2(QTest::qWaitFor([&] { return driver->read(100, 2).words != measured.words; }, 10000),
             "measured values move");
}

void TestSimEngines::tcpNamesAndGroupNames()
{
    startOn("tcp");
    auto& tcp = static_cast<TModbusTCPengine&>(*engine);

    QCOMPARE(driver->await([&] { tcp.ReadChNames(); }).kind, AnswerKind::ansOk);
    QCOMPARE(tcp.FrameStrList.size(), 2 * 16 + 1);
    QCOMPARE(tcp.FrameStrList[1], QStringLiteral("°C"));

    QStringList names;
    for (int n = 1; n <= 16; ++n)
        names << QStringLiteral("Strefa %1").arg(n);
    names[0] = QStringLiteral("Piec główny");
    QVERIFY(tcp.SendNames(namesMessage(names, QStringLiteral("°F"), QStringLiteral("HALA-2"))));
    QCOMPARE(driver->await([&] { tcp.ReadChNames(); }).kind, AnswerKind::ansOk);
    QCOMPARE(tcp.FrameStrList[0], QStringLiteral("Piec główny"));
    QCOMPARE(tcp.FrameStrList[1], QStringLiteral("°F"));
    QCOMPARE(tcp.FrameStrList[30], QStringLiteral("Strefa 16"));
    QCOMPARE(tcp.FrameStrList[32], QStringLiteral("HALA-2"));

    // One line per text parameter of the instrument, in description order.
    QCOMPARE(driver->await([&] { tcp.ReadGroupNames(); }).kind, AnswerKind::ansOk);
    const QStringList groupNames = tcp.FrameStrList;
    QVERIFY(!groupNames.isEmpty());

    // Register requests go on as before after the text exchanges.
    QCOMPARE(driver->read(1).words, QList<int>{40980});
}

void TestSimEngines::udpNames()
{
    startOn("udp");
    auto& udp = static_cast<TUDPengine&>(*engine);

    QCOMPARE(driver->await([&] { udp.ReadChNames(); }).kind, AnswerKind::ansOk);
    QCOMPARE(udp.FrameStrList.size(), 2 * 4 + 1);
    QCOMPARE(udp.FrameStrList[8], QStringLiteral("DA404E"));

    // The UDP form: prefix, units with "*" for the degree sign.
    const QByteArray message = "NamesWr" + namesMessage({"Wlot", "Wylot", "Bypass", "Zapas"}, "*C", "MODUL-7");
    QVERIFY(udp.SendNames(message));
    QVERIFY(QTest::qWaitFor([&] {
        driver->await([&] { udp.ReadChNames(); });
        return udp.FrameStrList.value(0) == QLatin1String("Wlot");
    }, 3000));
    QCOMPARE(udp.FrameStrList, (QStringList{"Wlot", "*C", "Wylot", "*C", "Bypass", "*C", "Zapas", "*C", "MODUL-7"}));
}

void TestSimEngines::faultRunRepeatsWithTheSameSeed()
{
    // Every fault that reaches a serial master: lost, damaged, overlong and late answers.
    auto run = [this](const QString& seed) {
        startOn("rtu", {"--seed", seed, "--drop", "0.15", "--corrupt-crc", "0.2", "--surplus-byte", "0.15",
                        "--delay", "0-30"});
        QList<AnswerKind> outcomes;
        for (int i = 0; i < 20; ++i)
            outcomes << driver->read(1).kind;
        cleanup();
        return outcomes;
    };
    // (Other seeds give other faults: the fault decisions' own test shows it.)
    const QList<AnswerKind> first = run("11");
    QCOMPARE(run("11"), first);
    for (const AnswerKind kind : {AnswerKind::ansOk, AnswerKind::ansNoAns, AnswerKind::ansBadCRC, AnswerKind::ansErr})
        QVERIFY2(first.contains(kind), qPrintable(AnswerKindName(kind)));
}

void TestSimEngines::silenceAndForcedExceptions()
{
    startOn("udp", {"--exception-at", "206", "--exception-code", "4", "--silent-after", "3"});
    QCOMPARE(driver->read(205).kind, AnswerKind::ansOk);
    QCOMPARE(driver->read(206).kind, AnswerKind::ansErr);
    QVERIFY(QTest::qWaitFor([&] { return sim->output().contains("UDP << 50 61 72 61 6D 65 74 72 01 84 04 00"); }, 2000));
    QCOMPARE(driver->read(200).kind, AnswerKind::ansOk);
    QCOMPARE(driver->read(200).kind, AnswerKind::ansNoAns);
    QCOMPARE(driver->read(1).kind, AnswerKind::ansNoAns);
}

void TestSimEngines::tcpConnectionClosesAfterItsRequests()
{
    sim = std::make_unique<SimProcess>();
    QVERIFY(sim->start({"--data", sampleData(), "--type", "DT416T", "--tcp-port", "0", "--close-after", "2"}));
    for (int connection = 0; connection < 2; ++connection) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, sim->tcpPort());
        QVERIFY(socket.waitForConnected(2000));
        for (int request = 1; request <= 2; ++request) {
            socket.write(QByteArray::fromHex("000100000006010400010001"));
            QVERIFY(QTest::qWaitFor([&] { return socket.bytesAvailable() >= 11; }, 2000));
            QCOMPARE(socket.readAll(), QByteArray::fromHex("000100000005010402A014"));
        }
        // a new connection is served again
        QVERIFY(socket.state() == QAbstractSocket::UnconnectedState || socket.waitForDisconnected(2000));
    }
}

QTEST_GUILESS_MAIN(TestSimEngines)
#include "tst_simengines.moc"
