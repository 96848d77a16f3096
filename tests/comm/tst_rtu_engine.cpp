// TModbus over a real pseudo-terminal pair: the test plays the instrument on
// the master end, byte by byte where it matters; libmodbus plays it as an
// independent Modbus implementation.
#include "comm/Crc16.h"
#include "comm/ModbusRtuEngine.h"
#include "EngineTestSupport.h"
#include "LibmodbusPeers.h"
#include "PtyPair.h"
#include "util/Translate.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// This is the reply time-out handed to every TModbus here, and the unit for the test's own waits
// and time bounds.
constexpr int kReplyMs = 150;

// The checksum is appended low byte first. For example, 010400010001 has checksum 0x0A60 in the
// CRC test and is followed by 60 0A on the line.
QByteArray WithCrc(const QByteArray& bytes)
{
    const uint16_t crc = CalcCRC16(bytes);
    return bytes + char(crc & 0xFF) + char(crc >> 8);
}

// A valid reply to a read of `count` registers from slave 1 holding 0x0100 + i.
QByteArray ReadReply(int count)
{
    // Worked: ReadReply(2) gives 01 04 04 01 00 01 01 plus two checksum bytes, 9 bytes carrying
    // the words 0x0100 and 0x0101. char(i) only stays distinct while count is at most 256, and the
    // tests use at most 125.
    QByteArray reply = Hex("0104") + char(2 * count);
    for (int i = 0; i < count; ++i) {
        reply += char(0x01);
        reply += char(i);
    }
    return WithCrc(reply);
}

} // namespace

// init gives each test a fresh pseudo-terminal, an engine opened on its slave path, and a recorder
// of outcomes. cleanup drops the recorder first, then the engine, then the terminal, so nothing
// outlives what it watches.
class TestRtuEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void exchangesTheExamples_data();
    void exchangesTheExamples();
    void replySplitOverSeveralReadsCompletesWithItsLastByte();
    void longReplyArrivingAtOnceIsTakenWhole();
    void surplusBytesEndTheRequestAtOnce_data();
    void surplusBytesEndTheRequestAtOnce();
    void corruptedChecksumGivesBadCrcWithTheWordsFilled();
    void exceptionRepliesOfFullLength_data();
    void exceptionRepliesOfFullLength();
    void standardExceptionReplyEndsByTimeOut_data();
    void standardExceptionReplyEndsByTimeOut();
    void noReplyGivesOneAnsNoAnsAfterTheTimeOut();
    void lateReplyIsDroppedNotTakenByTheNextRequest();
    void vanishedPortGivesAnsNoPortAndClosesThePort();
    void portFailingWhileTheFrameIsFlushedKeepsItsText();
    void closingEndsTheOutstandingRequest();
    void sendOnAClosedPortIsReportedFromTheEventLoop();
    void bytesWaitingBeforeTheOpenAreDiscarded();
    void opensAPseudoTerminalThroughALink();
    void openFailures_data();
    void openFailures();

    void waitUntilBusyReturnsOnceTheOutcomeIsHandled();
    void waitUntilBusyGivesUpOnALinkThatKeepsBusySet();
    void waitUntilBusyCalledDuringAWaitReturnsAtOnce();

    void readsAndWritesAgainstLibmodbus_data();
    void readsAndWritesAgainstLibmodbus();

private:
    // One read of `count` registers at 1 from slave 1, its request taken off the line.
    void requestRead(int count);
    // Nothing more arrives within two time-outs.
    void verifyNoFurtherOutcome();

    std::unique_ptr<PtyPair> pty;
    std::unique_ptr<TModbus> engine;
    std::unique_ptr<OutcomeRecorder> recorder;
};

void TestRtuEngine::initTestCase()
{
    // Switches off the engine's debug logging category so test output stays readable.
    QLoggingCategory::setFilterRules(QStringLiteral("delvo.comm.debug=false"));
}

void TestRtuEngine::init()
{
    pty = std::make_unique<PtyPair>();
    QVERIFY(pty->isValid());
    engine = std::make_unique<TModbus>(nullptr, pty->slavePath(), 9600, kReplyMs);
    recorder = std::make_unique<OutcomeRecorder>(*engine);
    engine->WrOpenEng(true);
    QVERIFY(engine->RdOpenEng());
    QVERIFY(!engine->OpenFailure());
}

void TestRtuEngine::cleanup()
{
    recorder.reset();
    engine.reset();
    pty.reset();
}

void TestRtuEngine::requestRead(int count)
{
    engine->OrderAccept(1, 4, 1, count);
    // Taking the 8 request bytes off the master proves the engine sent them, and it keeps them out
    // of later reads.
    QCOMPARE(pty->readMaster(8).size(), 8);
}

void TestRtuEngine::verifyNoFurtherOutcome()
{
    const auto seen = recorder->outcomes.size();
    // Waiting two time-outs leaves room for any late time-out outcome to show.
    QTest::qWait(2 * kReplyMs);
    QCOMPARE(recorder->outcomes.size(), seen);
}

void TestRtuEngine::exchangesTheExamples_data()
{
    QTest::addColumn<int>("adres");
    QTest::addColumn<int>("fun");
    QTest::addColumn<int>("parAdr");
    QTest::addColumn<int>("parVal");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("replyLength");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QList<int>>("words");
    QTest::newRow("read 1 at 1 from slave 1")
        << 1 << 4 << 1 << 1 << Hex("010400010001600A") << 7 << Hex("010402002A38EF") << QList<int>{0x2A};
    QTest::newRow("write 0x1234 to 0x0010 of slave 5")
        << 5 << 6 << 0x10 << 0x1234 << Hex("05060010123484FC") << 8 << Hex("05060010123484FC")
        << QList<int>{0x1234};
    QTest::newRow("read 2") << 1 << 4 << 1 << 2 << Hex("010400010002200B") << 9 << Hex("010404000A01F4DB91")
                            << QList<int>{0x000A, 0x01F4};
}

void TestRtuEngine::exchangesTheExamples()
{
    QFETCH(int, adres);
    QFETCH(int, fun);
    QFETCH(int, parAdr);
    QFETCH(int, parVal);
    QFETCH(QByteArray, request);
    QFETCH(int, replyLength);
    QFETCH(QByteArray, reply);
    QFETCH(QList<int>, words);

    engine->OrderAccept(uint8_t(adres), uint8_t(fun), uint16_t(parAdr), parVal);
    // OrderAccept sets Busy and ReplyLengthExp at once, before any reply byte arrives.
    QVERIFY(engine->Busy);
    QCOMPARE(engine->ReplyLengthExp, replyLength);
    QCOMPARE(pty->readMaster(8).toHex(' '), request.toHex(' '));
    QVERIFY(pty->writeMaster(reply));
    QVERIFY(recorder->waitForOutcomes(1));
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansOk});
    QCOMPARE(recorder->words.front(), words);
    // FrameIn.tab keeps the raw reply bytes as received.
    QCOMPARE(engine->FrameIn.tab, reply);
    QCOMPARE(engine->FrameIn.fun, uint8_t(fun));
    QVERIFY(engine->eMsg.isEmpty());
    verifyNoFurtherOutcome();
}

void TestRtuEngine::replySplitOverSeveralReadsCompletesWithItsLastByte()
{
    requestRead(2);
    const QByteArray reply = ReadReply(2);
    // The 9-byte reply arrives as 2, then 6, then 1 bytes. ReplyLength counts what has come so
    // far, and there is no outcome until the last byte arrives.
    QVERIFY(pty->writeMaster(reply.left(2)));
    QTest::qWait(30);
    QCOMPARE(engine->ReplyLength, 2);
    QVERIFY(pty->writeMaster(reply.mid(2, 6)));
    QTest::qWait(30);
    QCOMPARE(engine->ReplyLength, 8);
    QVERIFY(recorder->outcomes.isEmpty());
    QVERIFY(pty->writeMaster(reply.mid(8)));
    QVERIFY(recorder->waitForOutcomes(1));
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansOk});
    QCOMPARE(recorder->words.front(), (QList<int>{0x0100, 0x0101}));
}

void TestRtuEngine::longReplyArrivingAtOnceIsTakenWhole()
{
    requestRead(125);
    // 125 words give 5 + 250 = 255 expected bytes.
    QCOMPARE(engine->ReplyLengthExp, 255);
    QVERIFY(pty->writeMaster(ReadReply(125)));
    QVERIFY(recorder->waitForOutcomes(1));
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansOk});
    QCOMPARE(recorder->words.front().size(), 125);
    QCOMPARE(recorder->words.front().back(), 0x0100 + 124);
}

void TestRtuEngine::surplusBytesEndTheRequestAtOnce_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("firstPart");
    QTest::addColumn<int>("surplus");
    // The rows split the reply plus surplus into two writes. For count 2, a 10-byte total sent as
    // 5 and 5 puts the extra byte in the second read. In the 200-byte row everything goes in the
    // first write.
    QTest::newRow("one surplus byte in the only read") << 1 << 8 << 1;
    QTest::newRow("one surplus byte in a later read") << 2 << 5 << 1;
    QTest::newRow("200 bytes for a 7-byte reply") << 1 << 200 << 193;
    QTest::newRow("one byte past a 255-byte reply") << 125 << 256 << 1;
}

void TestRtuEngine::surplusBytesEndTheRequestAtOnce()
{
    QFETCH(int, count);
    QFETCH(int, firstPart);
    QFETCH(int, surplus);
    requestRead(count);
    const QByteArray bytes = ReadReply(count) + QByteArray(surplus, '\x55');
    QVERIFY(pty->writeMaster(bytes.left(firstPart)));
    QTest::qWait(20);
    QVERIFY(pty->writeMaster(bytes.mid(firstPart)));
    QVERIFY(recorder->waitForOutcomes(1));
    // Any byte past the expected length gives ansErr at once, without waiting for the time-out,
    // and only one outcome follows.
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansErr});
    verifyNoFurtherOutcome();
}

void TestRtuEngine::corruptedChecksumGivesBadCrcWithTheWordsFilled()
{
    requestRead(2);
    QByteArray reply = ReadReply(2);
    // Byte 4 is the low byte of the first word, so the words become 0x017F and 0x0101 while the
    // checksum no longer fits.
    reply[4] = char(0x7F);
    QVERIFY(pty->writeMaster(reply));
    QVERIFY(recorder->waitForOutcomes(1));
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansBadCRC});
    QCOMPARE(recorder->words.front(), (QList<int>{0x017F, 0x0101}));
}

void TestRtuEngine::exceptionRepliesOfFullLength_data()
{
    QTest::addColumn<int>("fun");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<AnswerKind>("kind");
    // These exception replies are padded to the full length of the normal reply, 7 bytes for the
    // read and 8 for the write, so the engine receives as many bytes as it expects and decodes the
    // code.
    QTest::newRow("read, code 1") << 4 << WithCrc(Hex("0184000001")) << AnswerKind::ansBadPar;
    QTest::newRow("read, code 2") << 4 << WithCrc(Hex("0184000002")) << AnswerKind::ansBadval;
    QTest::newRow("read, code 3") << 4 << WithCrc(Hex("0184000003")) << AnswerKind::ansBadFun;
    QTest::newRow("read, code 4") << 4 << WithCrc(Hex("0184000004")) << AnswerKind::ansErr;
    QTest::newRow("write, code 2") << 6 << WithCrc(Hex("018600000200")) << AnswerKind::ansBadval;
}

void TestRtuEngine::exceptionRepliesOfFullLength()
{
    QFETCH(int, fun);
    QFETCH(QByteArray, reply);
    QFETCH(AnswerKind, kind);
    engine->OrderAccept(1, uint8_t(fun), 1, 1);
    QCOMPARE(pty->readMaster(8).size(), 8);
    QVERIFY(pty->writeMaster(reply));
    QVERIFY(recorder->waitForOutcomes(1));
    QCOMPARE(recorder->outcomes, QList{kind});
}

void TestRtuEngine::standardExceptionReplyEndsByTimeOut_data()
{
    QTest::addColumn<int>("fun");
    QTest::addColumn<QByteArray>("reply");
    // A 5-byte exception reply is shorter than the length the engine expects, so it keeps waiting
    // and reports ansNoAns when the time-out passes.
    QTest::newRow("read") << 4 << WithCrc(Hex("018402"));
    QTest::newRow("write") << 6 << WithCrc(Hex("018603"));
}

void TestRtuEngine::standardExceptionReplyEndsByTimeOut()
{
    QFETCH(int, fun);
    QFETCH(QByteArray, reply);
    engine->OrderAccept(1, uint8_t(fun), 1, 1);
    QCOMPARE(pty->readMaster(8).size(), 8);
    QVERIFY(pty->writeMaster(reply));
    QVERIFY(recorder->waitForOutcomes(1));
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansNoAns});
}

void TestRtuEngine::noReplyGivesOneAnsNoAnsAfterTheTimeOut()
{
    QElapsedTimer clock;
    clock.start();
    requestRead(1);
    QVERIFY(recorder->waitForOutcomes(1));
    // The 20 ms margin allows for timer granularity.
    QVERIFY(clock.elapsed() >= kReplyMs - 20);
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansNoAns});
    QVERIFY(engine->eMsg.isEmpty());
    verifyNoFurtherOutcome();
}

void TestRtuEngine::lateReplyIsDroppedNotTakenByTheNextRequest()
{
    requestRead(1);
    QVERIFY(recorder->waitForOutcomes(1));
    // This reply arrives after the time-out. It must give no outcome, and the next request must
    // get its own 0x0100 rather than 0x9999.
    QVERIFY(pty->writeMaster(WithCrc(Hex("0104029999"))));
    verifyNoFurtherOutcome();

    requestRead(1);
    QVERIFY(pty->writeMaster(ReadReply(1)));
    QVERIFY(recorder->waitForOutcomes(2));
    QCOMPARE(recorder->outcomes, (QList{AnswerKind::ansNoAns, AnswerKind::ansOk}));
    QCOMPARE(recorder->words.back(), QList<int>{0x0100});
}

void TestRtuEngine::vanishedPortGivesAnsNoPortAndClosesThePort()
{
    QSignalSpy lost(engine.get(), &TEngine::transportLost);
    requestRead(1);
    // Closing the master end makes the engine's port fail while the read is outstanding.
    pty->closeMaster();
    QVERIFY(recorder->waitForOutcomes(1));
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansNoPort});
    QVERIFY(!engine->RdOpenEng());
    const QString serialText = engine->eMsg;
    QVERIFY(!serialText.isEmpty());
    // eMsg holds the port's own error text, which differs from the text given for a send on a
    // closed port.
    QVERIFY(serialText != Tr("Błąd nadawania"));
    QTRY_COMPARE(lost.size(), 1);
    QCOMPARE(lost.front().front().toString(), QStringLiteral("Utracono połączenie z portem ") +
                                                  pty->slavePath() + QStringLiteral(": ") +
                                                  serialText);
    verifyNoFurtherOutcome();
    QCOMPARE(lost.size(), 1);

    // After the loss, a new request gives ansNoPort again but keeps the earlier error text in
    // eMsg.
    engine->OrderAccept(1, 4, 1, 1);
    QVERIFY(recorder->waitForOutcomes(2));
    QCOMPARE(recorder->outcomes.back(), AnswerKind::ansNoPort);
    QCOMPARE(engine->eMsg, serialText);
}

// The instrument's end is gone before the event loop has noticed: the
// failure shows while the request is flushed, and its text must survive.
void TestRtuEngine::portFailingWhileTheFrameIsFlushedKeepsItsText()
{
    QSignalSpy lost(engine.get(), &TEngine::transportLost);
    pty->closeMaster();
    engine->OrderAccept(1, 4, 1, 1);
    // The outcome is not delivered inside OrderAccept; it arrives later through the event loop.
    QVERIFY(recorder->outcomes.isEmpty());
    QVERIFY(recorder->waitForOutcomes(1));
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansNoPort});
    QVERIFY(!engine->RdOpenEng());
    QVERIFY2(!engine->eMsg.isEmpty() && engine->eMsg != Tr("Błąd nadawania"),
             qPrintable(engine->eMsg));
    QTRY_COMPARE(lost.size(), 1);
    QVERIFY(lost.front().front().toString().endsWith(engine->eMsg));
}

void TestRtuEngine::closingEndsTheOutstandingRequest()
{
    QSignalSpy lost(engine.get(), &TEngine::transportLost);
    requestRead(1);
    engine->WrOpenEng(false);
    // A requested close delivers ansNoPort at once, with no wait, and clears the outstanding
    // request.
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansNoPort});
    QVERIFY(!engine->RequestOutstanding());

    // The next connection's first request is its own, answered.
    engine->WrOpenEng(true);
    requestRead(1);
    QVERIFY(pty->writeMaster(ReadReply(1)));
    QVERIFY(recorder->waitForOutcomes(2));
    QCOMPARE(recorder->outcomes.back(), AnswerKind::ansOk);
    // A close asked for is no lost port.
    QCOMPARE(lost.size(), 0);
}

void TestRtuEngine::sendOnAClosedPortIsReportedFromTheEventLoop()
{
    engine->WrOpenEng(false);
    QVERIFY(!engine->RdOpenEng());
    engine->OrderAccept(1, 4, 1, 1);
    QVERIFY(recorder->outcomes.isEmpty());
    QVERIFY(recorder->waitForOutcomes(1));
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansNoPort});
    // A send with the port closed reports ansNoPort through the event loop, and eMsg holds this
    // fixed text.
    QCOMPARE(engine->eMsg, QStringLiteral("Błąd nadawania"));
    verifyNoFurtherOutcome();
}

void TestRtuEngine::bytesWaitingBeforeTheOpenAreDiscarded()
{
    engine->WrOpenEng(false);
    // These bytes arrive while the port is closed. Unless the reopen discards them, they would
    // come before the reply and spoil it.
    QVERIFY(pty->writeMaster(Hex("DEADBEEF")));
    QTest::qWait(20);
    engine->WrOpenEng(true);
    QVERIFY(engine->RdOpenEng());
    requestRead(1);
    QVERIFY(pty->writeMaster(ReadReply(1)));
    QVERIFY(recorder->waitForOutcomes(1));
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansOk});
}

void TestRtuEngine::opensAPseudoTerminalThroughALink()
{
    engine->WrOpenEng(false);
    QTemporaryDir folder;
    const QString link = folder.filePath(QStringLiteral("ttyA"));
    QVERIFY(QFile::link(pty->slavePath(), link));

    TModbus linked(nullptr, link, 19200, kReplyMs);
    OutcomeRecorder outcomes(linked);
    linked.WrOpenEng(true);
    QVERIFY(linked.RdOpenEng());
    // RdPortName keeps the link as given, and RdPort is 0 because the name is not a COM name.
    QCOMPARE(linked.RdPortName(), link);
    QCOMPARE(linked.RdPort(), 0);
    linked.OrderAccept(1, 4, 1, 1);
    QCOMPARE(pty->readMaster(8).toHex(), Hex("010400010001600A").toHex());
    QVERIFY(pty->writeMaster(ReadReply(1)));
    QVERIFY(outcomes.waitForOutcomes(1));
    QCOMPARE(outcomes.outcomes, QList{AnswerKind::ansOk});
}

void TestRtuEngine::openFailures_data()
{
    QTest::addColumn<QString>("portName");
    QTest::addColumn<PortOpenFailure::Kind>("kind");
    // A missing name, a missing device and a COM name on this platform all give NoSuchPort. A
    // second open of the same pseudo-terminal gives PortInUse.
    QTest::newRow("no port (COM 0)") << QString() << PortOpenFailure::Kind::NoSuchPort;
    QTest::newRow("no such device") << "/dev/ttyDelvoMissing" << PortOpenFailure::Kind::NoSuchPort;
    QTest::newRow("COM number on Linux") << "COM3" << PortOpenFailure::Kind::NoSuchPort;
    QTest::newRow("port held by another engine") << "held" << PortOpenFailure::Kind::PortInUse;
}

void TestRtuEngine::openFailures()
{
    QFETCH(QString, portName);
    QFETCH(PortOpenFailure::Kind, kind);
    // "held": the fixture's engine has the pseudo-terminal open.
    TModbus second(nullptr, portName == QLatin1String("held") ? pty->slavePath() : portName, 9600, kReplyMs);
    second.WrOpenEng(true);
    QVERIFY(!second.RdOpenEng());
    QVERIFY(second.OpenFailure());
    QCOMPARE(second.OpenFailure()->kind, kind);
}

void TestRtuEngine::waitUntilBusyReturnsOnceTheOutcomeIsHandled()
{
    requestRead(1);
    // The reply is written 40 ms later from the event loop. WaitUntilBusy must process events
    // until the outcome is handled and Busy is clear, and return false well before the time-out.
    QTimer::singleShot(40, this, [this] { pty->writeMaster(ReadReply(1)); });
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!engine->WaitUntilBusy());
    QVERIFY(clock.elapsed() < kReplyMs);
    QVERIFY(!engine->Busy);
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansOk});
}

void TestRtuEngine::waitUntilBusyGivesUpOnALinkThatKeepsBusySet()
{
    // A paused link ignores the outcome and leaves Busy set.
    QList<AnswerKind> ignored;
    // Order is replaced, so the recorder never sees the outcome and nothing clears Busy.
    engine->Order = [&ignored](AnswerKind answer) { ignored.append(answer); };
    requestRead(1);
    QElapsedTimer clock;
    clock.start();
    engine->WaitUntilBusy();
    QCOMPARE(ignored, QList{AnswerKind::ansNoAns});
    QVERIFY(engine->Busy);
    // Even with Busy left set, WaitUntilBusy must give up within this bound.
    QVERIFY(clock.elapsed() < 3 * kReplyMs + 500);
}

void TestRtuEngine::waitUntilBusyCalledDuringAWaitReturnsAtOnce()
{
    requestRead(1);
    qint64 innerWait = -1;
    // This call happens while the outer WaitUntilBusy is still waiting. It must return within 20
    // ms instead of starting a second wait, and the outer wait then ends with the time-out
    // outcome.
    QTimer::singleShot(20, this, [&] {
        QElapsedTimer clock;
        clock.start();
        engine->WaitUntilBusy();
        innerWait = clock.elapsed();
    });
    engine->WaitUntilBusy();
    QVERIFY(innerWait >= 0);
    QVERIFY(innerWait < 20);
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansNoAns});
}

void TestRtuEngine::readsAndWritesAgainstLibmodbus_data()
{
    QTest::addColumn<int>("fun");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("value");
    QTest::newRow("read 1 at 0") << 4 << 0 << 1;
    QTest::newRow("read 3 at 10") << 4 << 10 << 3;
    QTest::newRow("read 20 at 500") << 4 << 500 << 20;
    QTest::newRow("read 125 at 800") << 4 << 800 << 125;
    QTest::newRow("write 0xBEEF to 5") << 6 << 5 << 0xBEEF;
    QTest::newRow("write 1 to 999") << 6 << 999 << 1;
}

void TestRtuEngine::readsAndWritesAgainstLibmodbus()
{
    QFETCH(int, fun);
    QFETCH(int, address);
    QFETCH(int, value);
    // The libmodbus slave answers from its own thread on the master end, as slave 1 to match the
    // requests below.
    LibmodbusRtuSlave slave(pty->master(), 1);

    engine->OrderAccept(1, uint8_t(fun), uint16_t(address), value);
    QVERIFY(recorder->waitForOutcomes(1));
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansOk});
    QList<int> expected;
    if (fun == 4) {
        // Worked: a read of 20 at 500 expects 0x1000 + 7 × 500 = 0x1DAC first. All addresses used,
        // up to 924 for reads and 999 for writes, stay below kRegisterCount.
        for (int i = 0; i < value; ++i)
            expected.append(LibmodbusPeer::InputPattern(address + i));
    } else {
        // A write must come back as the echoed value and also land in the slave's holding
        // register.
        expected.append(value);
        QCOMPARE(int(slave.holdingRegister(address)), value);
    }
    QCOMPARE(recorder->words.front(), expected);
}

QTEST_GUILESS_MAIN(TestRtuEngine)
#include "tst_rtu_engine.moc"
