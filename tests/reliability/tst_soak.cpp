// The link against a faulty virtual instrument for a while, over each
// transport: a tenth of the answers lost, a twentieth with a broken CRC,
// answers delayed up to a little past the reply time-out (so late answers
// arrive while the next request waits), now and then a surplus byte, and
// over TCP the connection closed every few dozen requests. Configuration
// writes and full parameter reads take turns with the measurement sweeps.
//
// Checked: every request ends in exactly one outcome; measurement sweeps
// keep coming between the transfers; every write and read reports its end;
// resident memory does not grow; the event log files hold exactly the lines
// logged.
//
// DELVO_SOAK_SECONDS sets the time per transport after the first sweep
// (default 2, for the test suite; scripts/soak.sh runs minutes),
// DELVO_SOAK_SEED the faults' seed.
#include "EventLogChain.h"
#include "ProcessMemory.h"
#include "RequestLedger.h"

#include "app/EventLog.h"
#include "link/LinkConnection.h"
#include "link/TDeviceNet.h"
#include "support/RecordingMessages.h"
#include "support/SimProcess.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

enum class Transport { Rtu, Tcp, Udp };

// Short time-outs keep the run busy; the faults are scaled to them.
constexpr int kRtuReplyMs = 100;
constexpr int kTcpReplyMs = 150;
constexpr int kUdpReplyMs = 100;
constexpr int kMonitorMs = 300;
// Between two measurement steps outside the transfers; four failed
// attempts at one value and a reconnection fit well within it.
constexpr qint64 kLongestMeasurementGapMs = 5000;
// A transfer of every parameter with faults ends well within this.
constexpr qint64 kTransferDeadlineMs = 60000;
// Growth of resident memory allowed between the first third of a run and its end.
constexpr qint64 kMemoryGrowthLimitKb = 8 * 1024;

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer keeps freed memory in quarantine, so resident memory
// grows with any allocation churn; its leak checker watches leaks instead.
constexpr bool kMemoryIsMeaningful = false;
#else
constexpr bool kMemoryIsMeaningful = true;
#endif

int envInteger(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

EngineOptions soakTimeouts()
{
    EngineOptions options;
    options.rtuReplyMs = kRtuReplyMs;
    options.tcp.connectMs = 500;
    options.tcp.replyMs = kTcpReplyMs;
    options.tcp.namesCycleMs = 300;
    options.tcp.namesSendPauseMs = 20;
    options.udp.replyMs = kUdpReplyMs;
    options.udp.writeReplyMs = kUdpReplyMs;
    options.udp.namesMs = 300;
    options.udpLocalPort = 0;
    return options;
}

int replyTimeout(Transport transport)
{
    switch (transport) {
    case Transport::Rtu:
        return kRtuReplyMs;
    case Transport::Tcp:
        return kTcpReplyMs;
    case Transport::Udp:
        return kUdpReplyMs;
    }
    return kRtuReplyMs;
}

// The faulty instrument: lost, damaged, surplus and late answers (up to a
// little past the reply time-out), and over TCP a connection closed every
// 40 requests.
QStringList simArguments(Transport transport, const QString& type, int seed)
{
    const QString latest = QString::number(replyTimeout(transport) * 11 / 10);
    QStringList arguments{QStringLiteral("--data"),         QStringLiteral(DELVO_DATA_DIR),
                          QStringLiteral("--type"),         type,
                          QStringLiteral("--seed"),         QString::number(seed),
                          QStringLiteral("--drop"),         QStringLiteral("0.1"),
                          QStringLiteral("--corrupt-crc"),  QStringLiteral("0.05"),
                          QStringLiteral("--surplus-byte"), QStringLiteral("0.02"),
                          QStringLiteral("--delay"),        QStringLiteral("0-") + latest};
    switch (transport) {
    case Transport::Rtu:
        arguments << QStringLiteral("--pty");
        break;
    case Transport::Tcp:
        arguments << QStringLiteral("--tcp-port") << QStringLiteral("0")
                  << QStringLiteral("--close-after") << QStringLiteral("40");
        break;
    case Transport::Udp:
        arguments << QStringLiteral("--udp-port") << QStringLiteral("0");
        break;
    }
    return arguments;
}

// Marks the settings named with one of the prefixes changed, each at a value
// next to one of its limits (which one alternates with the round). False
// when there is none.
bool changeSettings(TChannel& channel, const QStringList& prefixes, int round)
{
    bool any = false;
    for (const auto& p : channel.par) {
        const bool named =
            std::any_of(prefixes.cbegin(), prefixes.cend(),
                        [&](const QString& prefix) { return p->Name.startsWith(prefix); });
        if (!named || p->typ != ParType::ptDigit || p->readonly || p->min() >= p->max())
            continue;
        p->setVal(round % 2 ? p->min() + 1 : p->max() - 1);
        p->changed = true;
        any = true;
    }
    return any;
}

// The measurement, transfers and bookkeeping of one run.
struct Run
{
    RequestLedger ledger;
    QStringList logged;
    int measSteps = 0;
    int sweeps = 0;
    int writesStarted = 0;
    int writesEnded = 0;
    int readsStarted = 0;
    int readsEnded = 0;
    int identificationGiveUps = 0;
    qint64 longestMeasurementGapMs = 0;
    qint64 rssWarmKb = -1;
    qint64 rssEndKb = -1;
};

// Where the link stands, for a failure message.
QString linkState(TDeviceNet& link, const Run& run)
{
    const TChannel& c = link.channel();
    return QStringLiteral("state %1, parameter %2 of %3, NoReplay %4, blAsync %5, Busy %6, "
                          "request outstanding %7, %8 requests, %9 outcomes, last log line \"%10\"")
        .arg(StateTag(c.state))
        .arg(c.akp)
        .arg(c.NrOfPar())
        .arg(c.NoReplay)
        .arg(link.blAsync)
        .arg(link.Engine()->Busy)
        .arg(link.Engine()->RequestOutstanding())
        .arg(run.ledger.begun())
        .arg(run.ledger.delivered())
        .arg(run.logged.value(run.logged.size() - 1));
}

} // namespace

Q_DECLARE_METATYPE(Transport)

class TestSoak : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void faultyInstrument_data();
    void faultyInstrument();

private:
    int seconds = 2;
    int seed = 8;
};

void TestSoak::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("delvo.*.debug=false"));
    seconds = envInteger("DELVO_SOAK_SECONDS", seconds);
    seed = envInteger("DELVO_SOAK_SEED", seed);
    qInfo("soak: %d s per transport, seed %d", seconds, seed);
}

void TestSoak::faultyInstrument_data()
{
    QTest::addColumn<Transport>("transport");
    QTest::addColumn<QString>("type");
    // Settings the writes change: ones that leave the connection alone.
    QTest::addColumn<QStringList>("writable");
    QTest::newRow("RTU on a pty") << Transport::Rtu << "DT408"
                                  << QStringList{"RlSet", "RlHys", "Corr"};
    QTest::newRow("Modbus TCP") << Transport::Tcp << "DT416T" << QStringList{"AlSet", "Dz"};
    QTest::newRow("UDP") << Transport::Udp << "DA404E" << QStringList{"AlHys", "Avg"};
}

void TestSoak::faultyInstrument()
{
    QFETCH(Transport, transport);
    QFETCH(QString, type);
    QFETCH(QStringList, writable);

    SimProcess sim;
    QVERIFY2(sim.start(simArguments(transport, type, seed)), qPrintable(sim.error()));

    RecordingMessages messages;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    EventLog eventLog;
    eventLog.Start(folder.path() + u'/', true);
    const QString firstLogFile = eventLog.LogFileName();
    Run run;
    TDeviceNet link(
        1, nullptr, kMonitorMs, 10000, 1, 19200, DELVO_DATA_DIR "/devicecfg/",
        [&](const QString& line) {
            run.logged.append(line);
            eventLog.AddLog(line);
        },
        soakTimeouts());

    ConnectionSettings profile;
    profile.section = QStringLiteral("Soak");
    profile.type = type;
    profile.adrModbus = 1;
    profile.idRej = 1;
    profile.ip = QStringLiteral("127.0.0.1");
    profile.baud = 19200;
    // The engine PlugIn will use, created first so every request is counted.
    switch (transport) {
    case Transport::Rtu:
        profile.engine = 0;
        profile.comText = QStringLiteral("Symulator (%1)").arg(sim.rtuPath());
        link.ChangeEngine(sim.rtuPath(), profile.baud);
        break;
    case Transport::Tcp:
        profile.engine = int(tEngineType::etTCP);
        profile.port = QString::number(sim.tcpPort());
        link.ChangeEngine(tEngineType::etTCP, profile.port, profile.ip);
        break;
    case Transport::Udp:
        profile.engine = int(tEngineType::etUDP2);
        profile.port = QString::number(sim.udpPort());
        link.ChangeEngine(tEngineType::etUDP2, profile.port, profile.ip);
        break;
    }
    TEngine* engine = link.Engine();
    run.ledger.watchRequests(*engine);

    QElapsedTimer clock;
    std::optional<qint64> measurementPausedAt; // a transfer is running
    qint64 lastMeasStepMs = 0;
    qint64 transferStartedMs = 0;
    bool measuring = false; // the first sweep has ended
    connect(&link, &TDeviceNet::UM_MeasStep, this, [&] {
        ++run.measSteps;
        if (link.channel().state == ChState::chWait)
            ++run.sweeps;
        if (measuring && !measurementPausedAt)
            run.longestMeasurementGapMs =
                std::max(run.longestMeasurementGapMs, clock.elapsed() - lastMeasStepMs);
        lastMeasStepMs = clock.elapsed();
    });
    const auto transferEnded = [&] {
        measurementPausedAt.reset();
        lastMeasStepMs = clock.elapsed();
    };
    connect(&link, &TDeviceNet::UM_CfgWriteEnd, this, [&] {
        ++run.writesEnded;
        link.channel().ClearChanged(); // what the main window does
        transferEnded();
    });
    connect(&link, &TDeviceNet::UM_ParReadEnd, this, [&] {
        ++run.readsEnded;
        link.ResumePolling(); // what the main window does once the editor closed
        transferEnded();
    });
    connect(&link, &TDeviceNet::UM_ParReadBreak, this, [&] {
        ++run.readsEnded;
        link.ResumePolling();
        transferEnded();
    });

    connect(&link, &TDeviceNet::UM_NoDevice, this, [&] { ++run.identificationGiveUps; });

    clock.start();
    for (int attempt = 1;; ++attempt) {
        QVERIFY(PlugIn(link, profile, folder.filePath(QStringLiteral("device.ini")), kMonitorMs));
        QCOMPARE(link.Engine(), engine);
        run.ledger.watchOutcomes(*engine); // PlugIn installs its own Order
        const int giveUps = run.identificationGiveUps;
        QVERIFY2(QTest::qWaitFor(
                     [&] { return run.sweeps > 0 || run.identificationGiveUps > giveUps; }, 30000),
                 qPrintable(QStringLiteral("no first sweep: ") + linkState(link, run)));
        if (run.sweeps > 0)
            break;
        // Four failed identification requests in a row end a connection, as
        // they may with these faults: connect again, as the user would.
        QVERIFY2(attempt < 5, "the instrument was not identified in five connections");
        PlugOut(link);
    }
    measuring = true;
    lastMeasStepMs = clock.elapsed();

    // The run proper starts with the first sweep done.
    const qint64 runMs = clock.elapsed() + qint64(seconds) * 1000;
    // A transfer every few seconds, writes and full reads in turn.
    const qint64 transferEveryMs = std::max<qint64>(2500, qint64(seconds) * 100);
    qint64 nextTransferMs = clock.elapsed() + transferEveryMs / 2;
    bool nextIsWrite = true;
    int writeRound = 0;
    while (clock.elapsed() < runMs || measurementPausedAt) {
        QTest::qWait(20);
        const qint64 now = clock.elapsed();
        if (run.rssWarmKb < 0 && now >= runMs - qint64(seconds) * 1000 * 2 / 3)
            run.rssWarmKb = ResidentKilobytes();
        if (measurementPausedAt) {
            QVERIFY2(
                now - transferStartedMs < kTransferDeadlineMs,
                qPrintable((nextIsWrite ? QStringLiteral("a full read never ended: ")
                                        : QStringLiteral("a configuration write never ended: ")) +
                           linkState(link, run)));
            continue;
        }
        QVERIFY2(now - lastMeasStepMs < kLongestMeasurementGapMs,
                 qPrintable(QStringLiteral("no measurement for %1 ms").arg(now - lastMeasStepMs)));
        if (now < nextTransferMs || now >= runMs)
            continue;
        nextTransferMs = now + transferEveryMs;
        transferStartedMs = now;
        if (nextIsWrite) {
            QVERIFY(changeSettings(link.channel(), writable, ++writeRound));
            QVERIFY(link.StartCfgWrite(false));
            ++run.writesStarted;
        } else {
            link.StartFullRead();
            ++run.readsStarted;
        }
        measurementPausedAt = now;
        nextIsWrite = !nextIsWrite;
    }
    // Measuring goes on after the last transfer: one more whole sweep.
    const int sweepsAfterTransfers = run.sweeps;
    QVERIFY2(QTest::qWaitFor([&] { return run.sweeps > sweepsAfterTransfers; }, 30000),
             "no sweep after the last transfer");
    run.rssEndKb = ResidentKilobytes();

    PlugOut(link);
    QVERIFY2(QTest::qWaitFor([&] { return !run.ledger.waiting(); }, 5000),
             "the last request never ended");

    qInfo("%s: %lld requests, %lld outcomes (%s); %d sweeps, %d measurement steps, longest "
          "gap %lld ms; writes %d/%d, full reads %d/%d ended; %d connections given up at "
          "identification; RSS %lld kB -> %lld kB; %lld log lines",
          QTest::currentDataTag(), qint64(run.ledger.begun()), qint64(run.ledger.delivered()),
          qPrintable(run.ledger.outcomeSummary()), run.sweeps, run.measSteps,
          run.longestMeasurementGapMs, run.writesEnded, run.writesStarted, run.readsEnded,
          run.readsStarted, run.identificationGiveUps, run.rssWarmKb, run.rssEndKb,
          qint64(run.logged.size()));

    QVERIFY2(run.ledger.breaks().isEmpty(), qPrintable(run.ledger.breaks().join(u'\n')));
    QCOMPARE(run.ledger.delivered(), run.ledger.begun());
    QCOMPARE(run.writesEnded, run.writesStarted);
    QCOMPARE(run.readsEnded, run.readsStarted);
    // The faults must really have happened, or nothing was tested.
    const quint64 good = run.ledger.outcomes(AnswerKind::ansOk);
    QVERIFY(good < run.ledger.begun());
    QVERIFY(good > run.ledger.begun() / 2);
    if (kMemoryIsMeaningful && seconds >= 20)
        QVERIFY2(run.rssEndKb - run.rssWarmKb < kMemoryGrowthLimitKb,
                 qPrintable(QStringLiteral("%1 kB -> %2 kB").arg(run.rssWarmKb).arg(run.rssEndKb)));

    const LogChain chain = CheckLogChain(firstLogFile, run.logged);
    QVERIFY2(chain.problem.isEmpty(), qPrintable(chain.problem));
    QCOMPARE(eventLog.LastWriteError(), QString());
}

QTEST_GUILESS_MAIN(TestSoak)
#include "tst_soak.moc"
