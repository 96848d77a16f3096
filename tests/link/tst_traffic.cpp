// The traffic tap, its decoder and its counters: what the decoder says of
// each transport's frames (a table), how the counters class every outcome,
// and against the virtual instrument that the bytes the tap reports are the
// bytes the simulator logged, and that the counters agree with the faults
// the simulator injected.
#include "LinkRig.h"

#include "link/TrafficCounters.h"
#include "link/TrafficDecoder.h"
#include "link/TrafficLines.h"
#include "link/TrafficTap.h"

#include <QRegularExpression>
#include <QTest>

// Lets the transport enums be used as QTest data columns.
Q_DECLARE_METATYPE(tEngineType)
Q_DECLARE_METATYPE(Transport)

namespace {

// Test frames are written as hex text and turned into raw bytes.
QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// Request and answer bytes of the simulator's log ("RTU >> 01 04 ...",
// "RTU << ..."), in order; faults are notes of their own and not listed.
struct SimTraffic
{
    QStringList requests;
    QStringList answers;
    // Lines with the skipped-answer note, each one an answer the simulator left out on purpose.
    int dropped = 0;
    // Answers sent with a damaged checksum. They are still counted among the answers.
    int corrupted = 0;
    // Answers whose meaning starts with the exception word.
    int exceptions = 0;
};

SimTraffic ParseSimLog(const QString& log)
{
    // Three leading fields, then a direction marker, then upper-case hex bytes, then an optional
    // meaning after two spaces. For example, "a b c >> 01 04  x" gives ">>", "01 04" and "x".
    static const QRegularExpression line(
        QStringLiteral(R"(^\S+ \S+ \S+ (>>|<<|--) ([0-9A-F ]*?)(?:  (.*))?$)"));
    SimTraffic traffic;
    for (const QString& text : log.split(u'\n')) {
        // The skipped-answer note is counted before matching and never taken as a request or an
        // answer.
        if (text.contains(QStringLiteral(" -- odpowiedź pominięta"))) {
            ++traffic.dropped;
            continue;
        }
        const auto m = line.match(text.trimmed());
        if (!m.hasMatch())
            continue;
        const QString meaning = m.captured(3);
        if (m.captured(1) == QLatin1String(">>")) {
            traffic.requests.append(m.captured(2));
        } else if (m.captured(1) == QLatin1String("<<")) {
            traffic.answers.append(m.captured(2));
            // A corrupted or exception answer stays in the answers list.
            // countersMatchTheInjectedFaults therefore subtracts both kinds to get the good ones.
            traffic.corrupted += meaning.contains(QStringLiteral("uszkodzona suma CRC")) ? 1 : 0;
            traffic.exceptions += meaning.startsWith(QStringLiteral("wyjątek")) ? 1 : 0;
        }
    }
    return traffic;
}

// A reply record for the counter tests. Its exception code comes from the bytes through
// ReplyExceptionCode, just as the decoder finds it, and the default transport is serial.
TrafficRecord Reply(AnswerKind outcome, const QByteArray& bytes = {}, qint64 roundTripUs = 1000,
                    tEngineType transport = tEngineType::etCOM)
{
    TrafficRecord r;
    r.kind = TrafficRecord::Kind::Reply;
    r.transport = transport;
    r.bytes = bytes;
    r.outcome = outcome;
    r.roundTripUs = roundTripUs;
    r.exceptionCode = ReplyExceptionCode(transport, bytes);
    return r;
}

} // namespace

class TestTraffic : public QObject
{
    Q_OBJECT
private slots:
    void describesFrames_data();
    void describesFrames();
    void exceptionAnswersAreRecognised_data();
    void exceptionAnswersAreRecognised();
    void countersClassEveryOutcome_data();
    void countersClassEveryOutcome();
    void tapShowsTheBytesTheSimulatorLogged_data();
    void tapShowsTheBytesTheSimulatorLogged();
    void countersMatchTheInjectedFaults();
};

void TestTraffic::describesFrames_data()
{
    QTest::addColumn<tEngineType>("transport");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("requestText");
    QTest::addColumn<QString>("replyText");

    const auto rtu = tEngineType::etCOM;
    const auto tcp = tEngineType::etTCP;
    const auto udp = tEngineType::etUDP2;
    // Each row pairs one request and its reply with the texts the decoder must give for them.
    QTest::newRow("rtu read") << rtu << Hex("010400010001600A") << Hex("0104020198B90A")
                              << "odczyt 1 rejestrów od adresu 1, urządzenie 1"
                              << "wartości: 408";
    QTest::newRow("rtu write") << rtu << Hex("0106001000FA084C") << Hex("0106001000FA084C")
                               << "zapis wartości 250 do rejestru 16, urządzenie 1"
                               << "zapisano 250 w rejestrze 16";
    QTest::newRow("rtu exception") << rtu << Hex("0104006400017015") << Hex("018402C2C1")
                                   << "odczyt 1 rejestrów od adresu 100, urządzenie 1"
                                   << "wyjątek 2: wartość poza zakresem";
    // The reply keeps the read's data but not its checksum. The values are still shown, with a
    // checksum note after them.
    QTest::newRow("rtu wrong crc") << rtu << Hex("010400010001600A") << Hex("0104020198FFFF")
                                   << "odczyt 1 rejestrów od adresu 1, urządzenie 1"
                                   << "wartości: 408; błędna suma CRC";
    // An empty reply is described as no answer, while the request is still decoded.
    QTest::newRow("rtu no answer") << rtu << Hex("050400010001618E") << QByteArray()
                                   << "odczyt 1 rejestrów od adresu 1, urządzenie 5"
                                   << "brak odpowiedzi";
    QTest::newRow("tcp read") << tcp << Hex("000000000006010400020002")
                              << Hex("00000000000701040400010002")
                              << "odczyt 2 rejestrów od adresu 2, urządzenie 1"
                              << "wartości: 1 2";
    QTest::newRow("tcp exception")
        << tcp << Hex("000000000006010400020001") << Hex("000000000003018401")
        << "odczyt 1 rejestrów od adresu 2, urządzenie 1"
        << "wyjątek 1: nieznany lub niezapisywalny rejestr";
    // The names reply is described only by its byte count: "a\nb\nc" is five bytes.
    QTest::newRow("tcp names read")
        << tcp << Hex("000000000006016800010001")
        << Hex("0000000000000168000005") + QByteArray("a\nb\nc") << "odczyt nazw kanałów"
        << "nazwy (5 bajtów)";
    QTest::newRow("udp read") << udp << QByteArray("ParamRd") + Hex("010400030001000000")
                              << QByteArray("Parametr") + Hex("01040200FFFE")
                              << "odczyt 1 rejestrów od adresu 3, urządzenie 1"
                              << "wartości: 65534";
    QTest::newRow("udp names") << udp << QByteArray("NamesRd")
                               << QByteArray("ChnNames") + QByteArray("Piec\r\n")
                               << "odczyt nazw kanałów"
                               << "nazwy (6 bajtów)";
    // Bytes matching no known datagram are named as unknown on both sides.
    QTest::newRow("udp junk") << udp << QByteArray("Hello") << QByteArray("Something")
                              << "nieznany datagram"
                              << "nieznany datagram";
}

void TestTraffic::describesFrames()
{
    QFETCH(tEngineType, transport);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    QFETCH(QString, requestText);
    QFETCH(QString, replyText);
    QCOMPARE(DescribeRequestBytes(transport, request), requestText);
    // The reply is described with its request at hand.
    QCOMPARE(DescribeReplyBytes(transport, reply, request), replyText);
}

void TestTraffic::exceptionAnswersAreRecognised_data()
{
    QTest::addColumn<tEngineType>("transport");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("code"); // -1: no exception answer

    QTest::newRow("rtu exception") << tEngineType::etCOM << Hex("018402C2C1") << 2;
    // An exception's shape with a checksum that does not fit is not taken as an exception.
    QTest::newRow("rtu exception, wrong crc") << tEngineType::etCOM << Hex("0184020000") << -1;
    QTest::newRow("rtu read answer") << tEngineType::etCOM << Hex("0104020198B90A") << -1;
    QTest::newRow("tcp exception") << tEngineType::etTCP << Hex("000000000003018403") << 3;
    QTest::newRow("tcp read answer") << tEngineType::etTCP << Hex("00000000000501040200FF") << -1;
    QTest::newRow("udp exception")
        << tEngineType::etUDP2 << QByteArray("Parametr") + Hex("018401") << 1;
    // A names reply is not searched for an exception, even when its bytes look like one.
    QTest::newRow("udp names") << tEngineType::etUDP2 << QByteArray("ChnNames\x84\x01") << -1;
}

void TestTraffic::exceptionAnswersAreRecognised()
{
    QFETCH(tEngineType, transport);
    QFETCH(QByteArray, reply);
    QFETCH(int, code);
    const auto found = ReplyExceptionCode(transport, reply);
    // An empty optional means that no exception code was found, which is shown as -1.
    QCOMPARE(found ? int(*found) : -1, code);
}

void TestTraffic::countersClassEveryOutcome_data()
{
    QTest::addColumn<QList<TrafficRecord>>("records");
    QTest::addColumn<QList<qint64>>(
        "expected"); // requests good timeouts crc exceptions other answered
    QTest::addColumn<double>("meanMs");
    QTest::addColumn<double>("worstMs");

    QTest::newRow("good answers average")
        << QList<TrafficRecord>{Reply(AnswerKind::ansOk, Hex("0104020198B90A"), 2000),
                                Reply(AnswerKind::ansOk, Hex("0104020198B90A"), 4000)}
        << QList<qint64>{2, 2, 0, 0, 0, 0, 2} << 3.0 << 4.0;
    // The time-out's 250000 µs is left out of the round-trip figures, so both the mean and the
    // worst are the 2 ms of the good answer.
    QTest::newRow("a time-out has no round trip")
        << QList<TrafficRecord>{Reply(AnswerKind::ansOk, Hex("0104020198B90A"), 2000),
                                Reply(AnswerKind::ansNoAns, {}, 250000)}
        << QList<qint64>{2, 1, 1, 0, 0, 0, 1} << 2.0 << 2.0;
    // Over RTU, the outcome says no answer, but the bytes are an exception. The counters follow
    // the bytes, so this counts as an answered exception with its 5 ms round trip.
    QTest::newRow("an rtu exception ending by time-out is an exception")
        << QList<TrafficRecord>{Reply(AnswerKind::ansNoAns, Hex("018402C2C1"), 5000)}
        << QList<qint64>{1, 0, 0, 0, 1, 0, 1} << 5.0 << 5.0;
    // A checksum failure and a refusal without bytes are both answered but not good. Their two 1
    // ms round trips average to 1.0.
    QTest::newRow("checksum and exception outcomes")
        << QList<TrafficRecord>{Reply(AnswerKind::ansBadCRC, Hex("0104020198FFFF"), 1000),
                                Reply(AnswerKind::ansBadPar, {}, 1000)}
        << QList<qint64>{2, 0, 0, 1, 1, 0, 2} << 1.0 << 1.0;
    // A port failure has no answer and no round trip, so the optional figures are empty and shown
    // as -1.
    QTest::newRow("port failure without bytes")
        << QList<TrafficRecord>{Reply(AnswerKind::ansNoPort, {}, 10)}
        << QList<qint64>{1, 0, 0, 0, 0, 1, 0} << -1.0 << -1.0;
    TrafficRecord request;
    request.kind = TrafficRecord::Kind::Request;
    TrafficRecord ignored;
    ignored.kind = TrafficRecord::Kind::Ignored;
    // Even requests stays 0: the counters count only Reply records, one per request that ended.
    QTest::newRow("requests and ignored bytes are not outcomes")
        << QList<TrafficRecord>{request, ignored} << QList<qint64>{0, 0, 0, 0, 0, 0, 0} << -1.0
        << -1.0;
}

void TestTraffic::countersClassEveryOutcome()
{
    QFETCH(QList<TrafficRecord>, records);
    QFETCH(QList<qint64>, expected);
    QFETCH(double, meanMs);
    QFETCH(double, worstMs);
    TrafficCounters counters;
    for (const TrafficRecord& r : records)
        counters.Count(r);
    QCOMPARE(
        (QList<qint64>{counters.requests, counters.good, counters.timeouts, counters.checksumErrors,
                       counters.exceptions, counters.otherFailures, counters.answered}),
        expected);
    // -1 stands for an empty optional, that is, no round trip counted.
    QCOMPARE(counters.MeanRoundTripMs().value_or(-1.0), meanMs);
    QCOMPARE(counters.WorstRoundTripMs().value_or(-1.0), worstMs);
}

void TestTraffic::tapShowsTheBytesTheSimulatorLogged_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<Transport>("transport");
    QTest::newRow("DT408 over RTU") << "DT408" << Transport::Rtu;
    QTest::newRow("DT416T over Modbus TCP") << "DT416T" << Transport::Tcp;
    QTest::newRow("DA404E over UDP") << "DA404E" << Transport::Udp;
}

void TestTraffic::tapShowsTheBytesTheSimulatorLogged()
{
    QFETCH(QString, type);
    QFETCH(Transport, transport);
    LinkRig rig;
    // The tap is attached before the link starts, so the first frames of the connection are
    // recorded too.
    TrafficTap tap(*rig.link);
    QList<TrafficRecord> records;
    QObject::connect(&tap, &TrafficTap::record, [&](const TrafficRecord& r) { records.append(r); });
    QVERIFY2(rig.startConnected(type, transport), qPrintable(rig.failure()));
    QVERIFY2(rig.waitForSweep(), qPrintable(rig.failure()));
    rig.disconnect();

    QStringList requests;
    QStringList replies;
    for (const TrafficRecord& r : std::as_const(records)) {
        if (r.kind == TrafficRecord::Kind::Request)
            requests.append(HexBytes(r.bytes));
        else if (r.kind == TrafficRecord::Kind::Reply && !r.bytes.isEmpty())
            replies.append(HexBytes(r.bytes));
    }
    // The simulator's log can lag behind the tap. Wait until it holds at least as many requests
    // before comparing.
    QTRY_VERIFY_WITH_TIMEOUT(ParseSimLog(rig.sim.output()).requests.size() >= requests.size(),
                             5000);
    const SimTraffic sim = ParseSimLog(rig.sim.output());
    // More requests than data entries, so the comparison covers more than one read per channel.
    QVERIFY(requests.size() > rig.channel().NrOfData());
    // The tap's lists must be a prefix of the simulator's, in the same order. The log may hold
    // more at its end.
    QCOMPARE(requests, sim.requests.mid(0, requests.size()));
    QCOMPARE(replies, sim.answers.mid(0, replies.size()));
    // Every request the tap saw ended once, with its bytes decoded.
    const auto ended = std::count_if(records.cbegin(), records.cend(), [](const TrafficRecord& r) {
        return r.kind == TrafficRecord::Kind::Reply;
    });
    QCOMPARE(qsizetype(ended), requests.size());
    for (const TrafficRecord& r : std::as_const(records))
        QVERIFY2(!ColumnsOf(r).meaning.isEmpty(), qPrintable(HexBytes(r.bytes)));
}

void TestTraffic::countersMatchTheInjectedFaults()
{
    LinkRig rig;
    TrafficTap tap(*rig.link);
    TrafficCounters counters;
    QObject::connect(&tap, &TrafficTap::record, [&](const TrafficRecord& r) { counters.Count(r); });
    // Register 200 is read once, among the initial reads: refused four times,
    // the link goes on to measuring.
    QVERIFY2(rig.startConnected(QStringLiteral("DT408"), Transport::Rtu,
                                {QStringLiteral("--seed"), QStringLiteral("11"),
                                 QStringLiteral("--drop"), QStringLiteral("0.15"),
                                 QStringLiteral("--corrupt-crc"), QStringLiteral("0.15"),
                                 QStringLiteral("--exception-at"), QStringLiteral("200")}),
             qPrintable(rig.failure()));
    // Three full sweeps, giving each fault time to show up more than once.
    for (int sweep = 0; sweep < 3; ++sweep)
        QVERIFY2(rig.waitForSweep(30000), qPrintable(rig.failure()));
    // Between two sweeps nothing is outstanding: every request has its outcome.
    QVERIFY(QTest::qWaitFor([&] { return rig.channel().state == ChState::chWait; }, 5000));
    rig.disconnect();
    // Wait until the simulator has logged every request the counters counted, so both sides
    // describe the same traffic.
    QTRY_COMPARE_WITH_TIMEOUT(ParseSimLog(rig.sim.output()).requests.size(),
                              qsizetype(counters.requests), 5000);
    const SimTraffic sim = ParseSimLog(rig.sim.output());
    QVERIFY2(sim.dropped > 0 && sim.corrupted > 0 && sim.exceptions > 0,
             qPrintable(QStringLiteral("the seed injects every fault at least once: %1 dropped, "
                                       "%2 corrupted, %3 exceptions")
                            .arg(sim.dropped)
                            .arg(sim.corrupted)
                            .arg(sim.exceptions)));
    // Each dropped answer must show up as a time-out, each damaged checksum as a checksum error,
    // and each exception as an exception.
    QCOMPARE(counters.timeouts, qint64(sim.dropped));
    QCOMPARE(counters.checksumErrors, qint64(sim.corrupted));
    QCOMPARE(counters.exceptions, qint64(sim.exceptions));
    // The good answers are the answers the simulator logged, less the damaged and exception ones.
    QCOMPARE(counters.good, qint64(sim.answers.size() - sim.corrupted - sim.exceptions));
    QCOMPARE(counters.otherFailures, qint64(0));
    QVERIFY(counters.MeanRoundTripMs().value_or(0) > 0);
    // The worst round trip can never be below the mean, and the mean must be positive once answers
    // arrived.
    QVERIFY(*counters.WorstRoundTripMs() >= *counters.MeanRoundTripMs());
}

QTEST_GUILESS_MAIN(TestTraffic)
#include "tst_traffic.moc"
