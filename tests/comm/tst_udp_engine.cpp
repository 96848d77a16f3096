// TUDPengine over loopback: a QUdpSocket in the test plays the instrument;
// a second socket plays a stranger whose datagrams must not count.
#include "comm/UdpEngine.h"
#include "EngineTestSupport.h"
#include "support/RecordingMessages.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>

#include <memory>

namespace {

// verifyNoFurtherOutcome and the time-out tests read these fields by name: replyMs, writeReplyMs,
// and namesMs.
constexpr UdpTimeouts kTimeouts{300, 100, 150};

QByteArray Parametr(const char* recordHex)
{
    // Each answer datagram is the ASCII word "Parametr" followed directly by the binary record.
    return QByteArray("Parametr") + Hex(recordHex);
}

} // namespace

// Before each test, the instrument socket is bound to a free loopback port and the engine is
// pointed at it and opened. The engine binds a local port of its own, and answers are addressed to
// that port.
class TestUdpEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void exchangesTheExamples_data();
    void exchangesTheExamples();
    void malformedAnswersGiveAnsErr_data();
    void malformedAnswersGiveAnsErr();
    void noAnswerEndsAtTheTimeOutOfItsKind_data();
    void noAnswerEndsAtTheTimeOutOfItsKind();
    void lateAnswerIsNotASecondOutcome();
    void closingEndsTheOutstandingRequest();
    void answersFromOtherSendersAreIgnored_data();
    void answersFromOtherSendersAreIgnored();
    void answerOfTheOtherKindIsIgnored();
    void namesAnswerFillsTheList();
    void lostNamesAnswerEndsWithAnEmptyList();
    void unsendableRequestsGiveAnsNoPort_data();
    void unsendableRequestsGiveAnsNoPort();
    void sendNamesSendsTheTextUnchanged();
    void namesThatCannotBeSentAreReported();
    void busyLocalPortIsReported();

private:
    QNetworkDatagram receiveRequest();
    void answer(const QByteArray& datagram, QUdpSocket* from = nullptr);
    void verifyNoFurtherOutcome();

    std::unique_ptr<QUdpSocket> instrument;
    std::unique_ptr<TUDPengine> engine;
    std::unique_ptr<OutcomeRecorder> recorder;
};

void TestUdpEngine::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("delvo.comm.debug=false"));
}

void TestUdpEngine::init()
{
    instrument = std::make_unique<QUdpSocket>();
    QVERIFY(instrument->bind(QHostAddress::LocalHost, 0));
    engine = std::make_unique<TUDPengine>(nullptr, QString::number(instrument->localPort()),
                                          QStringLiteral("127.0.0.1"), kTimeouts, 0);
    recorder = std::make_unique<OutcomeRecorder>(*engine);
    engine->WrOpenEng(true);
    QVERIFY(engine->RdOpenEng());
    QVERIFY(engine->LocalPort() != 0);
}

void TestUdpEngine::cleanup()
{
    recorder.reset();
    engine.reset();
    instrument.reset();
}

QNetworkDatagram TestUdpEngine::receiveRequest()
{
    // If nothing arrives before qWaitFor gives up, an invalid datagram is returned, so callers'
    // isValid() checks fail.
    if (!QTest::qWaitFor([this] { return instrument->hasPendingDatagrams(); }))
        return {};
    return instrument->receiveDatagram();
}

void TestUdpEngine::answer(const QByteArray& datagram, QUdpSocket* from)
{
    (from ? from : instrument.get())->writeDatagram(datagram, QHostAddress::LocalHost, engine->LocalPort());
}

void TestUdpEngine::verifyNoFurtherOutcome()
{
    const auto seen = recorder->outcomes.size();
    // Waiting 2 × replyMs (600 ms) outlasts any pending reply time-out.
    QTest::qWait(2 * kTimeouts.replyMs);
    QCOMPARE(recorder->outcomes.size(), seen);
}

void TestUdpEngine::exchangesTheExamples_data()
{
    QTest::addColumn<int>("fun");
    QTest::addColumn<int>("parAdr");
    QTest::addColumn<int>("parVal");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QList<int>>("words");
    // A request is "ParamRd" or "ParamWr" followed by an 8-byte record: unit, function, 16-bit
    // address, 16-bit value, and two zero bytes.
    QTest::newRow("read 3 at 0x0020") << 4 << 0x20 << 3 << QByteArray("ParamRd") + Hex("0104002000030000")
                                      << Parametr("01040600 000100020003") << QList<int>{1, 2, 3};
    QTest::newRow("write 0x00FF to 0x0100") << 6 << 0x100 << 0xFF << QByteArray("ParamWr") + Hex("0106010000FF0000")
                                            << Parametr("0106010000FF0000") << QList<int>{0x00FF};
    // The count byte announces one word, so only 0007 is taken and the trailing DEAD is ignored.
    QTest::newRow("longer answer than expected") << 4 << 0x20 << 1 << QByteArray("ParamRd") + Hex("0104002000010000")
                                                 << Parametr("01040200 0007 DEAD") << QList<int>{7};
}

void TestUdpEngine::exchangesTheExamples()
{
    QFETCH(int, fun);
    QFETCH(int, parAdr);
    QFETCH(int, parVal);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    QFETCH(QList<int>, words);
    engine->OrderAccept(1, uint8_t(fun), uint16_t(parAdr), parVal);
    QVERIFY(engine->Busy);
    // StrOut holds only the 7-character keyword, not the binary record.
    QCOMPARE(engine->StrOut, QString::fromLatin1(request.left(7)));
    QCOMPARE(receiveRequest().data(), request);
    this->answer(answer);
    QVERIFY(recorder->waitForOutcomes(1));
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansOk});
    QCOMPARE(recorder->words.front(), words);
    QCOMPARE(engine->FrameIn.fun, uint8_t(fun));
    verifyNoFurtherOutcome();
}

void TestUdpEngine::malformedAnswersGiveAnsErr_data()
{
    QTest::addColumn<QByteArray>("answer");
    // The three rows are an answer shorter than the 8-byte keyword, a record with no complete
    // register, and an unknown keyword. Each must end the request with ansErr.
    QTest::newRow("7 bytes") << QByteArray("Paramet");
    QTest::newRow("record too short for one register") << Parametr("0104");
    QTest::newRow("unknown reply word") << QByteArray("Paramerr") + Hex("010402000007");
}

void TestUdpEngine::malformedAnswersGiveAnsErr()
{
    QFETCH(QByteArray, answer);
    engine->OrderAccept(1, 4, 1, 1);
    QVERIFY(receiveRequest().isValid());
    this->answer(answer);
    QVERIFY(recorder->waitForOutcomes(1));
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansErr});
    verifyNoFurtherOutcome();
}

void TestUdpEngine::noAnswerEndsAtTheTimeOutOfItsKind_data()
{
    QTest::addColumn<int>("fun");
    QTest::addColumn<int>("timeoutMs");
    // A read waits replyMs and a write waits writeReplyMs. The bounds below allow 20 ms early and
    // 150 ms late.
    QTest::newRow("read") << 4 << kTimeouts.replyMs;
    QTest::newRow("write") << 6 << kTimeouts.writeReplyMs;
}

void TestUdpEngine::noAnswerEndsAtTheTimeOutOfItsKind()
{
    QFETCH(int, fun);
    QFETCH(int, timeoutMs);
    QElapsedTimer clock;
    clock.start();
    engine->OrderAccept(1, uint8_t(fun), 1, 1);
    QVERIFY(recorder->waitForOutcomes(1));
    const auto elapsed = clock.elapsed();
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansNoAns});
    QVERIFY2(elapsed >= timeoutMs - 20 && elapsed < timeoutMs + 150, qPrintable(QString::number(elapsed)));
}

void TestUdpEngine::lateAnswerIsNotASecondOutcome()
{
    engine->OrderAccept(1, 6, 1, 5);
    QVERIFY(receiveRequest().isValid());
    QVERIFY(recorder->waitForOutcomes(1));
    // This answer to the already timed-out write must not be counted. The read that follows must
    // still get its own answer.
    answer(Parametr("0106000100050000"));
    verifyNoFurtherOutcome();
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansNoAns});

    engine->OrderAccept(1, 4, 1, 1);
    QVERIFY(receiveRequest().isValid());
    answer(Parametr("01040200 0009"));
    QVERIFY(recorder->waitForOutcomes(2));
    QCOMPARE(recorder->outcomes.back(), AnswerKind::ansOk);
    QCOMPARE(recorder->words.back(), QList<int>{9});
}

// "Odłącz" while a request waits: it ends at the close, and the first
// request after a reconnect is answered as its own.
void TestUdpEngine::closingEndsTheOutstandingRequest()
{
    engine->OrderAccept(1, 4, 1, 1);
    QVERIFY(receiveRequest().isValid());
    engine->WrOpenEng(false);
    // ansNoPort is recorded inside WrOpenEng(false), so it can be checked without waiting.
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansNoPort});
    QVERIFY(!engine->RequestOutstanding());

    engine->WrOpenEng(true);
    engine->OrderAccept(1, 4, 1, 1);
    QVERIFY(receiveRequest().isValid());
    answer(Parametr("01040200 0009"));
    QVERIFY(recorder->waitForOutcomes(2));
    QCOMPARE(recorder->outcomes.back(), AnswerKind::ansOk);
}

void TestUdpEngine::answersFromOtherSendersAreIgnored_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("instrumentPort");
    QTest::newRow("same address, other port") << "127.0.0.1" << false;
    QTest::newRow("other address, same port") << "127.0.0.2" << true;
}

void TestUdpEngine::answersFromOtherSendersAreIgnored()
{
    QFETCH(QString, address);
    QFETCH(bool, instrumentPort);
    QUdpSocket stranger;
    // The stranger differs from the instrument in port only, or in address only. Its datagrams,
    // even a malformed one, must not end the request, so both fields of the sender have to match.
    QVERIFY(stranger.bind(QHostAddress(address), instrumentPort ? instrument->localPort() : 0));
    engine->OrderAccept(1, 4, 1, 1);
    QVERIFY(receiveRequest().isValid());
    answer(Parametr("01040200 6666"), &stranger);
    answer(QByteArray("Paramet"), &stranger);
    QTest::qWait(30);
    QVERIFY(recorder->outcomes.isEmpty());
    answer(Parametr("01040200 0001"));
    QVERIFY(recorder->waitForOutcomes(1));
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansOk});
    QCOMPARE(recorder->words.front(), QList<int>{1});
}

void TestUdpEngine::answerOfTheOtherKindIsIgnored()
{
    engine->OrderAccept(1, 4, 1, 1);
    QVERIFY(receiveRequest().isValid());
    // A names answer arriving while a register answer is awaited is ignored, and the reverse case
    // is checked below.
    answer(QByteArray("ChnNamesA\r\nB\r\n"));
    QTest::qWait(30);
    QVERIFY(recorder->outcomes.isEmpty());
    answer(Parametr("01040200 0003"));
    QVERIFY(recorder->waitForOutcomes(1));
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansOk});

    engine->ReadChNames();
    QVERIFY(receiveRequest().isValid());
    answer(Parametr("01040200 0003"));
    QTest::qWait(30);
    QCOMPARE(recorder->outcomes.size(), 1);
    answer(QByteArray("ChnNamesA\r\nB\r\n"));
    QVERIFY(recorder->waitForOutcomes(2));
    QCOMPARE(engine->FrameStrList, (QStringList{"A", "B"}));
}

void TestUdpEngine::namesAnswerFillsTheList()
{
    engine->ReadChNames();
    QVERIFY(engine->Busy);
    // The names request is just the 7-byte keyword, with no record.
    QCOMPARE(engine->StrOut, QStringLiteral("NamesRd"));
    QCOMPARE(receiveRequest().data(), QByteArray("NamesRd"));
    // A names answer is "ChnNames" followed by CRLF-terminated lines in code page 1250. The lines
    // end up decoded in FrameStrList.
    answer(QByteArray("ChnNamesKana\xB3 1\r\n\xB0" "C\r\nKana\xB3 2\r\n%\r\nDELVO-01\r\n"));
    QVERIFY(recorder->waitForOutcomes(1));
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansOk});
    QCOMPARE(engine->FrameStrList, (QStringList{QStringLiteral("Kanał 1"), QStringLiteral("°C"),
                                                QStringLiteral("Kanał 2"), "%", "DELVO-01"}));
    verifyNoFurtherOutcome();
}

void TestUdpEngine::lostNamesAnswerEndsWithAnEmptyList()
{
    engine->FrameStrList = QStringList{QStringLiteral("old")};
    QElapsedTimer clock;
    clock.start();
    engine->ReadChNames();
    QVERIFY(recorder->waitForOutcomes(1));
    // If no names answer arrives within namesMs, the result is ansOk with an emptied list. A names
    // answer that comes later is ignored.
    QVERIFY(clock.elapsed() >= kTimeouts.namesMs - 20);
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansOk});
    QVERIFY(engine->FrameStrList.isEmpty());
    answer(QByteArray("ChnNamesA\r\n"));
    verifyNoFurtherOutcome();
}

void TestUdpEngine::unsendableRequestsGiveAnsNoPort_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("open");
    // The rows are port text that is not a number, a host in the .invalid domain (which never
    // resolves), and an engine left closed. Each must make the request unsendable.
    QTest::newRow("port text that is no number") << "udp" << "127.0.0.1" << true;
    QTest::newRow("name that does not resolve") << "30303" << "no-such-host.invalid" << true;
    QTest::newRow("engine not open") << "30303" << "127.0.0.1" << false;
}

void TestUdpEngine::unsendableRequestsGiveAnsNoPort()
{
    QFETCH(QString, port);
    QFETCH(QString, address);
    QFETCH(bool, open);
    TUDPengine unsendable(nullptr, port, address, kTimeouts, 0);
    OutcomeRecorder outcomes(unsendable);
    unsendable.WrOpenEng(open);
    QCOMPARE(unsendable.UDPport, PortNumberFromText(port));

    unsendable.OrderAccept(1, 4, 1, 1);
    // ansNoPort is not delivered inside OrderAccept but later, from the event loop. The same holds
    // for ReadChNames.
    QVERIFY(outcomes.outcomes.isEmpty());
    QVERIFY(outcomes.waitForOutcomes(1));
    unsendable.ReadChNames();
    QVERIFY(outcomes.waitForOutcomes(2));
    QCOMPARE(outcomes.outcomes, (QList{AnswerKind::ansNoPort, AnswerKind::ansNoPort}));
    QCOMPARE(unsendable.eMsg, QStringLiteral("Błąd komunikacji UDP"));
}

void TestUdpEngine::sendNamesSendsTheTextUnchanged()
{
    // The message, including its 96 NUL bytes, must arrive byte for byte as given, and it produces
    // no outcome.
    const QByteArray message = QByteArray("NamesWr") + QByteArray(96, '\0');
    QVERIFY(engine->SendNames(message));
    QCOMPARE(receiveRequest().data(), message);
    QTest::qWait(30);
    QVERIFY(recorder->outcomes.isEmpty());
}

void TestUdpEngine::namesThatCannotBeSentAreReported()
{
    RecordingMessages messages;
    engine->WrOpenEng(false);
    // On a closed engine, SendNames returns false and shows the UDP error message once.
    QVERIFY(!engine->SendNames(QByteArray("NamesWr")));
    QCOMPARE(messages.messages, QStringList{QStringLiteral("Błąd komunikacji UDP")});
}

void TestUdpEngine::busyLocalPortIsReported()
{
    RecordingMessages messages;
    // The second engine asks for the local port the first engine already holds. Its bind fails, so
    // opening fails with one message carrying the error detail after the prefix.
    TUDPengine second(nullptr, QStringLiteral("30303"), QStringLiteral("127.0.0.1"), kTimeouts, engine->LocalPort());
    second.WrOpenEng(true);
    QVERIFY(!second.RdOpenEng());
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY(messages.messages.front().startsWith(QStringLiteral("Błąd komunikacji UDP: ")));
}

QTEST_GUILESS_MAIN(TestUdpEngine)
#include "tst_udp_engine.moc"
