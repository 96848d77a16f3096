// TModbusTCPengine over loopback: a QTcpServer in the test plays the
// instrument (frames, exceptions, trickling and broken replies, names texts,
// restarts); libmodbus's TCP server plays it as an independent implementation.
#include "comm/ModbusTcpEngine.h"
#include "EngineTestSupport.h"
#include "LibmodbusPeers.h"
#include "support/RecordingMessages.h"
#include "util/CodePage1250.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace {

// Short time-outs keep the waiting tests fast. The tests read the fields back by name (connectMs,
// replyMs, namesCycleMs), so each assertion follows whichever field it depends on.
constexpr TcpTimeouts kTimeouts{300, 200, 100, 20};

// A names text of exactly `size` bytes made of whole lines, and its lines.
std::pair<QByteArray, QStringList> NamesText(int size)
{
    // The loop adds name/unit line pairs while there is still room for the pair plus 3 more bytes.
    // Those 3 bytes guarantee that a filler line of at least one 'x' plus CRLF can bring the text
    // to exactly `size`. For example, at 300 bytes, channels 1–9 take 13 bytes each in the
    // single-byte code page and channels 10–21 take 14 each. That makes 285 bytes, which a 13-'x'
    // filler line completes; the result is 43 lines.
    QStringList lines;
    QByteArray text;
    for (int channel = 1;; ++channel) {
        const QString name = QStringLiteral("Kanał %1").arg(channel);
        const QString unit = QStringLiteral("°C");
        const QByteArray pair = CodePage1250::encode(name + QStringLiteral("\r\n") + unit + QStringLiteral("\r\n"));
        if (text.size() + pair.size() + 3 > size)
            break;
        text += pair;
        lines << name << unit;
    }
    // When size is 0, no pair fits and no filler is added, so both the text and the list are
    // empty.
    if (text.size() < size) {
        const QString filler(int(size - text.size() - 2), QLatin1Char('x'));
        text += filler.toLatin1() + "\r\n";
        lines << filler;
    }
    return {text, lines};
}

QByteArray NamesReply(uint8_t fun, const QByteArray& text)
{
    // The reply is an MBAP header with a fixed length field of 6, then unit 7, the names function,
    // and a zero byte. A big-endian 16-bit text length follows, then the text itself. For example,
    // a 300-byte text gets the length bytes 0x01 0x2C.
    QByteArray reply = Hex("000000000006") + char(7) + char(fun) + char(0);
    reply += char(text.size() >> 8);
    reply += char(text.size() & 0xFF);
    return reply + text;
}

// This is the exact message the engine shows when opening a connection fails. Tests compare it
// verbatim against what RecordingMessages captured.
const QString kConnectionFailure = QStringLiteral(
    "Błąd połączenia.\rSprawdź poprawność podłączenia urządzenia oraz konfiguracji komunikacji:\r"
    "adres IP, numer portu TCP oraz inne ustawienia.");

} // namespace

// Before each test, init() leaves a freshly opened engine connected to a new server, with `peer`
// set to the accepted socket. cleanup() tears all of it down again.
class TestTcpEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void exchangesTheExamples_data();
    void exchangesTheExamples();
    void exceptionReplyGivesAnsErrAndKeepsTheConnection();
    void replyTricklingInByteByByteCompletes();
    void bytesBeyondTheReplyDoNotReachTheNextRequest();
    void serverClosingMidReplyGivesAnsNoPort();
    void reconnectsOnTheNextRequestAfterTheServerRestarted();
    void noReplyDisconnectsWithOneAnsErr();
    void failedConnectEndsTheRequestOnce();
    void failedOpenTellsTheUser();
    void openWhileARequestIsConnectingUsesThatConnection();
    void closingEndsTheOutstandingRequest();
    void closingWhileConnectingSendsNothing();
    void closingDuringTheOpenIsNoFailure();
    void changedTargetDropsTheOldConnection_data();
    void changedTargetDropsTheOldConnection();

    void readsNamesTexts_data();
    void readsNamesTexts();
    void namesWithoutConnectionEndWithAnEmptyList();
    void namesWithoutAnswerEndWithAnsErr();
    void stalledNamesTextEndsWithAnEmptyList_data();
    void stalledNamesTextEndsWithAnEmptyList();
    void sendsNamesInOneFrame_data();
    void sendsNamesInOneFrame();
    void namesThatCannotBeSentAreReported_data();
    void namesThatCannotBeSentAreReported();

    void readsAndWritesAgainstLibmodbus_data();
    void readsAndWritesAgainstLibmodbus();

private:
    // Each call replaces the previous server. Port 0 lets the system pick a free port; a restart
    // test passes the old port to listen there again.
    bool listen(quint16 port = 0);
    QByteArray readRequest(int n);
    void reply(const QByteArray& bytes);
    void verifyNoFurtherOutcome();
    void registerExchange(const QByteArray& replyBytes);

    std::unique_ptr<QTcpServer> server;
    // QPointer clears itself when the socket is deleted. Accepted sockets are children of the
    // server, so this happens when the server is reset.
    QPointer<QTcpSocket> peer;
    std::unique_ptr<TModbusTCPengine> engine;
    // The recorder holds a reference to the engine, so it must be destroyed before the engine.
    std::unique_ptr<OutcomeRecorder> recorder;
};

void TestTcpEngine::initTestCase()
{
    // This silences the comm category's debug logging so test output stays readable.
    QLoggingCategory::setFilterRules(QStringLiteral("delvo.comm.debug=false"));
}

bool TestTcpEngine::listen(quint16 port)
{
    server = std::make_unique<QTcpServer>();
    connect(server.get(), &QTcpServer::newConnection, this, [this] { peer = server->nextPendingConnection(); });
    return server->listen(QHostAddress::LocalHost, port);
}

void TestTcpEngine::init()
{
    QVERIFY(listen());
    engine = std::make_unique<TModbusTCPengine>(nullptr, QString::number(server->serverPort()),
                                                QStringLiteral("127.0.0.1"), kTimeouts);
    recorder = std::make_unique<OutcomeRecorder>(*engine);
    // RdOpenEng is checked immediately afterwards, so WrOpenEng(true) only returns after the
    // connect has settled.
    engine->WrOpenEng(true);
    QVERIFY(engine->RdOpenEng());
    // The engine may be connected before the server's newConnection slot has run, so the test
    // waits for `peer` to be set.
    QVERIFY(QTest::qWaitFor([this] { return !peer.isNull(); }));
}

void TestTcpEngine::cleanup()
{
    // The order is recorder, then engine, then server, so nothing is left observing or using an
    // object that is already gone.
    recorder.reset();
    engine.reset();
    server.reset();
}

QByteArray TestTcpEngine::readRequest(int n)
{
    // qWaitFor gives up after its default limit. The empty result then makes the caller's size or
    // content comparison fail instead of reading from a null peer. Exactly n bytes are read, so
    // any extra bytes stay buffered on the socket.
    const bool arrived = QTest::qWaitFor([&] { return peer && peer->bytesAvailable() >= n; });
    return arrived ? peer->read(n) : QByteArray();
}

void TestTcpEngine::reply(const QByteArray& bytes)
{
    // flush pushes the bytes out now, rather than on the next event-loop pass.
    peer->write(bytes);
    peer->flush();
}

void TestTcpEngine::verifyNoFurtherOutcome()
{
    const auto seen = recorder->outcomes.size();
    // Waiting for connectMs + replyMs (500 ms here) gives any pending connect or reply time-out
    // the chance to fire and add a stray outcome.
    QTest::qWait(kTimeouts.connectMs + kTimeouts.replyMs);
    QCOMPARE(recorder->outcomes.size(), seen);
}

void TestTcpEngine::registerExchange(const QByteArray& replyBytes)
{
    // The target is counted from the outcomes already recorded, so this helper can be called
    // several times in one test.
    const auto before = recorder->outcomes.size();
    engine->OrderAccept(1, 4, 1, 1);
    // A request is always 12 bytes: a 7-byte MBAP header (transaction, protocol, length, unit)
    // plus function, 16-bit address, and 16-bit value.
    QCOMPARE(readRequest(12).size(), 12);
    reply(replyBytes);
    QVERIFY(recorder->waitForOutcomes(int(before) + 1));
}

void TestTcpEngine::exchangesTheExamples_data()
{
    QTest::addColumn<int>("adres");
    QTest::addColumn<int>("fun");
    QTest::addColumn<int>("parAdr");
    QTest::addColumn<int>("parVal");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QList<int>>("words");
    // The request reads 2 registers from 0x0010 on unit 3. The reply's length is 7 (unit,
    // function, byte count 4, and two words), and the data words 000A and 000B become the expected
    // values.
    QTest::newRow("read 2 at 0x0010 from unit 3")
        << 3 << 4 << 0x10 << 2 << Hex("000000000006030400100002") << Hex("00000000000703040400 0A000B")
        << QList<int>{0x000A, 0x000B};
    // A single-register write is answered with an echo of the request, so the request and reply
    // bytes are identical.
    QTest::newRow("write 0x1234 to register 5 of unit 1")
        << 1 << 6 << 5 << 0x1234 << Hex("000000000006010600051234") << Hex("000000000006010600051234")
        << QList<int>{0x1234};
}

void TestTcpEngine::exchangesTheExamples()
{
    QFETCH(int, adres);
    QFETCH(int, fun);
    QFETCH(int, parAdr);
    QFETCH(int, parVal);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    QFETCH(QList<int>, words);
    engine->OrderAccept(uint8_t(adres), uint8_t(fun), uint16_t(parAdr), parVal);
    // Busy is already set when OrderAccept returns, before any byte has been answered.
    QVERIFY(engine->Busy);
    QCOMPARE(readRequest(12).toHex(' '), request.toHex(' '));
    this->reply(reply);
    QVERIFY(recorder->waitForOutcomes(1));
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansOk});
    QCOMPARE(recorder->words.front(), words);
    // FrameIn.tab keeps the reply from the unit byte onwards. It drops the first 6 bytes, which
    // hold the transaction, protocol, and length fields.
    QCOMPARE(engine->FrameIn.tab, reply.mid(6));
    QVERIFY(engine->eMsg.isEmpty());
    verifyNoFurtherOutcome();
}

void TestTcpEngine::exceptionReplyGivesAnsErrAndKeepsTheConnection()
{
    QElapsedTimer clock;
    clock.start();
    // Function 0x84 is 0x04 with the exception bit set, and 02 is the exception code. The length
    // of 3 covers unit, function, and code.
    registerExchange(Hex("000000000003018402"));
    // The exception is recognised from the bytes themselves, not by waiting for the reply
    // time-out.
    QVERIFY(clock.elapsed() < kTimeouts.replyMs);
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansErr});
    QVERIFY(engine->RdOpenEng());
    verifyNoFurtherOutcome();
}

void TestTcpEngine::replyTricklingInByteByByteCompletes()
{
    engine->OrderAccept(1, 4, 0x10, 2);
    QCOMPARE(readRequest(12).size(), 12);
    // These 13 bytes are sent one at a time with 5 ms pauses. No outcome may appear until the last
    // byte arrives, so the engine must keep the partial frame across reads.
    const QByteArray bytes = Hex("00000000000703040400 0A000B");
    for (const char byte : bytes) {
        QVERIFY(recorder->outcomes.isEmpty());
        reply(QByteArray(1, byte));
        QTest::qWait(5);
    }
    QVERIFY(recorder->waitForOutcomes(1));
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansOk});
    QCOMPARE(recorder->words.front(), (QList<int>{0x000A, 0x000B}));
}

void TestTcpEngine::bytesBeyondTheReplyDoNotReachTheNextRequest()
{
    // The length field of 5 covers one register. The 3 trailing FF bytes are extra and arrive on
    // the same connection.
    registerExchange(Hex("000000000005010402 0001 FFFFFF"));
    // This pause lets the stray bytes reach the engine before the next request is sent. The second
    // exchange must then yield 2, not something built from the FF bytes.
    QTest::qWait(20);
    registerExchange(Hex("000000000005010402 0002"));
    QCOMPARE(recorder->outcomes, (QList{AnswerKind::ansOk, AnswerKind::ansOk}));
    QCOMPARE(recorder->words, (QList<QList<int>>{{1}, {2}}));
}

void TestTcpEngine::serverClosingMidReplyGivesAnsNoPort()
{
    engine->OrderAccept(1, 4, 1, 2);
    QCOMPARE(readRequest(12).size(), 12);
    // Only the header, unit, and function arrive of the 7 bytes announced, and then the server
    // closes the connection. The engine must report a lost port, not a bad answer.
    reply(Hex("0000000000070104"));
    peer->disconnectFromHost();
    QVERIFY(recorder->waitForOutcomes(1));
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansNoPort});
    QCOMPARE(engine->eMsg, QStringLiteral("Błąd komunikacji TCP"));
    QVERIFY(!engine->RdOpenEng());
    verifyNoFurtherOutcome();
}

void TestTcpEngine::reconnectsOnTheNextRequestAfterTheServerRestarted()
{
    const quint16 port = server->serverPort();
    // Aborting the peer and destroying the server makes the engine see its connection drop, so
    // RdOpenEng turns false without the test closing the engine.
    peer->abort();
    server.reset();
    QVERIFY(QTest::qWaitFor([this] { return !engine->RdOpenEng(); }));
    QVERIFY(listen(port));

    // With the engine not connected, OrderAccept itself must reconnect to the new listener and
    // then send the request unchanged.
    engine->OrderAccept(1, 4, 1, 1);
    QCOMPARE(readRequest(12).toHex(), Hex("000000000006010400010001").toHex());
    reply(Hex("000000000005010402002A"));
    QVERIFY(recorder->waitForOutcomes(1));
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansOk});
    QCOMPARE(recorder->words.front(), QList<int>{0x2A});
    QVERIFY(engine->RdOpenEng());
}

void TestTcpEngine::noReplyDisconnectsWithOneAnsErr()
{
    QElapsedTimer clock;
    clock.start();
    engine->OrderAccept(1, 4, 1, 1);
    QCOMPARE(readRequest(12).size(), 12);
    QVERIFY(recorder->waitForOutcomes(1));
    // The 20 ms tolerance absorbs timer granularity. The outcome must not come well before
    // replyMs.
    QVERIFY(clock.elapsed() >= kTimeouts.replyMs - 20);
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansErr});
    QVERIFY(!engine->RdOpenEng());
    // A late reply, sent only if the server-side socket still exists, must not become a second
    // outcome.
    if (peer)
        reply(Hex("000000000005010402002A"));
    verifyNoFurtherOutcome();
}

void TestTcpEngine::failedConnectEndsTheRequestOnce()
{
    engine->WrPort(server->serverPort());
    // The engine is closed and then nothing listens on its port, so the next request's connect is
    // refused.
    engine->WrOpenEng(false);
    server.reset();
    QVERIFY(QTest::qWaitFor([this] { return !engine->RdOpenEng(); }));

    engine->OrderAccept(1, 4, 1, 1);
    // The failure is not delivered inside OrderAccept. It arrives exactly once, later, from the
    // event loop.
    QVERIFY(recorder->outcomes.isEmpty());
    QVERIFY(recorder->waitForOutcomes(1));
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansErr});
    verifyNoFurtherOutcome();
}

void TestTcpEngine::failedOpenTellsTheUser()
{
    // RecordingMessages captures the user-facing messages for as long as it exists.
    RecordingMessages messages;
    const QString port = QString::number(server->serverPort());
    server.reset();
    TModbusTCPengine closed(nullptr, port, QStringLiteral("127.0.0.1"), kTimeouts);
    closed.WrOpenEng(true);
    QVERIFY(!closed.RdOpenEng());
    QCOMPARE(messages.messages, QStringList{kConnectionFailure});

    // Port text that is not a number gives TCPport 0. Opening then fails with the same message,
    // which is recorded a second time.
    TModbusTCPengine noPort(nullptr, QStringLiteral("none"), QStringLiteral("127.0.0.1"), kTimeouts);
    QCOMPARE(noPort.TCPport, 0);
    noPort.WrOpenEng(true);
    QCOMPARE(messages.messages, (QStringList{kConnectionFailure, kConnectionFailure}));
}

void TestTcpEngine::openWhileARequestIsConnectingUsesThatConnection()
{
    RecordingMessages messages;
    engine->WrOpenEng(false);
    QVERIFY(QTest::qWaitFor([this] { return !engine->RdOpenEng(); }));
    // Clearing `peer` lets readRequest below wait for the connection the request itself starts.
    peer = nullptr;

    // OrderAccept on a closed engine starts a connect. WrOpenEng(true) issued meanwhile must adopt
    // that connect: no second connection and no failure message.
    engine->OrderAccept(1, 4, 1, 1);
    engine->WrOpenEng(true);
    QVERIFY(engine->RdOpenEng());
    QVERIFY(messages.messages.isEmpty());
    QCOMPARE(readRequest(12).size(), 12);
    reply(Hex("000000000005010402002A"));
    QVERIFY(recorder->waitForOutcomes(1));
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansOk});
}

// "Odłącz" while a request waits for its reply: the request ends at the
// close, so a quick reconnect finds the engine free and no stale time-out
// of it can abort the new connection.
void TestTcpEngine::closingEndsTheOutstandingRequest()
{
    engine->OrderAccept(1, 4, 1, 1);
    QCOMPARE(readRequest(12).size(), 12);
    engine->WrOpenEng(false);
    // The ansNoPort outcome is recorded synchronously inside WrOpenEng(false), so it can be
    // checked with no wait.
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansNoPort});
    QVERIFY(!engine->RequestOutstanding());
    QVERIFY(!engine->RdOpenEng());

    engine->WrOpenEng(true);
    QVERIFY(engine->RdOpenEng());
    QVERIFY(QTest::qWaitFor(
        [this] { return peer && peer->state() == QAbstractSocket::ConnectedState; }));
    registerExchange(Hex("000000000005010402002A"));
    QCOMPARE(recorder->outcomes, (QList{AnswerKind::ansNoPort, AnswerKind::ansOk}));
}

// A register write waiting for its connection when the user disconnects:
// the connect is stopped, so the write never reaches the instrument.
void TestTcpEngine::closingWhileConnectingSendsNothing()
{
    engine->WrOpenEng(false);
    QVERIFY(QTest::qWaitFor(
        [this] { return !peer || peer->state() == QAbstractSocket::UnconnectedState; }));
    peer = nullptr;
    QByteArray received;
    bool closed = false;
    // This handler is connected after the one in listen(). Qt runs slots in connection order, so
    // `peer` is already set when this handler uses it.
    connect(server.get(), &QTcpServer::newConnection, this, [&] {
        connect(peer, &QTcpSocket::readyRead, this, [&] { received += peer->readAll(); });
        connect(peer, &QTcpSocket::disconnected, this, [&] { closed = true; });
    });

    // The write request finds the engine closed, so it starts a connect. Closing right away must
    // cancel that connect along with the request.
    engine->OrderAccept(1, 6, 5, 1234);
    QVERIFY(!engine->RdOpenEng()); // still connecting
    engine->WrOpenEng(false);
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansNoPort});
    QVERIFY(!engine->RequestOutstanding());

    // The instrument's side sees a connection that ends without a byte.
    QVERIFY(QTest::qWaitFor([&] { return closed; }));
    // An empty hex dump means not a single request byte reached the server side.
    QCOMPARE(received.toHex(), QByteArray());
    QVERIFY(!engine->RdOpenEng());
}

// "Odłącz" pressed while "Połącz" still waits for the connection: the
// open ends at once, and no connection failure is told.
void TestTcpEngine::closingDuringTheOpenIsNoFailure()
{
    RecordingMessages messages;
    // A listener whose backlog is full takes no further connection: a
    // connect to it stays under way.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(listener >= 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Binding to port 0 lets the system pick the port; getsockname then reads back which one was
    // chosen.
    QCOMPARE(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    QCOMPARE(::listen(listener, 0), 0);
    socklen_t length = sizeof address;
    QCOMPARE(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const quint16 port = ntohs(address.sin_port);
    // The filler connection takes the only backlog slot, so the engine's connect below stays
    // pending.
    QTcpSocket filler;
    filler.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(filler.waitForConnected(1000));

    TModbusTCPengine slow(nullptr, QString::number(port), QStringLiteral("127.0.0.1"),
                          TcpTimeouts{5000, 200, 100, 20});
    bool closed = false;
    // The slot runs while WrOpenEng(true) below is still waiting. The `closed` check after it
    // proves that the open waits in an event loop that serves timers.
    QTimer::singleShot(50, &slow, [&] {
        QVERIFY(!slow.RdOpenEng()); // still connecting
        slow.WrOpenEng(false);
        closed = true;
    });
    // After the close, WrOpenEng(true) returns without having shown kConnectionFailure.
    slow.WrOpenEng(true);
    QVERIFY(closed);
    QVERIFY(!slow.RdOpenEng());
    QCOMPARE(messages.messages, QStringList());
    ::close(listener);
}

// A connect to another profile's address must not go on over the
// connection to the old one.
void TestTcpEngine::changedTargetDropsTheOldConnection_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("samePort");
    QTest::newRow("another port") << "127.0.0.1" << false;
    QTest::newRow("another host") << "127.0.0.2" << true;
}

void TestTcpEngine::changedTargetDropsTheOldConnection()
{
    QFETCH(QString, host);
    QFETCH(bool, samePort);
    QTcpServer other;
    QVERIFY(other.listen(QHostAddress(host), samePort ? server->serverPort() : 0));
    QPointer<QTcpSocket> otherPeer;
    connect(&other, &QTcpServer::newConnection, this,
            [&] { otherPeer = other.nextPendingConnection(); });
    QPointer<QTcpSocket> oldPeer = peer;

    engine->domena = host;
    engine->WrPort(other.serverPort());
    engine->WrOpenEng(true);
    QVERIFY(engine->RdOpenEng());
    engine->OrderAccept(1, 4, 1, 1);
    QVERIFY(QTest::qWaitFor([&] { return otherPeer && otherPeer->bytesAvailable() >= 12; }));
    // The old connection must be dropped. Its socket either disconnects or is deleted, and in
    // neither case may it have received the request.
    QVERIFY(QTest::qWaitFor(
        [&] { return !oldPeer || oldPeer->state() == QAbstractSocket::UnconnectedState; }));
    QCOMPARE(oldPeer ? oldPeer->bytesAvailable() : 0, 0);
    otherPeer->write(Hex("000000000005010402002A"));
    QVERIFY(recorder->waitForOutcomes(1));
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansOk});
}

void TestTcpEngine::readsNamesTexts_data()
{
    QTest::addColumn<bool>("groupNames");
    QTest::addColumn<int>("size");
    // 60000 bytes stays below 0xFFFF, the largest count the 16-bit length field can carry. A size
    // of 0 checks that an empty text gives an empty list.
    QTest::newRow("channel names, no text") << false << 0;
    QTest::newRow("channel names, 300 bytes") << false << 300;
    QTest::newRow("channel names, 60000 bytes") << false << 60000;
    QTest::newRow("group names, 300 bytes") << true << 300;
    QTest::newRow("group names, 60000 bytes") << true << 60000;
}

void TestTcpEngine::readsNamesTexts()
{
    QFETCH(bool, groupNames);
    QFETCH(int, size);
    const auto [text, lines] = NamesText(size);
    QCOMPARE(text.size(), size);
    const uint8_t fun = groupNames ? 114 : 104;

    // The unit set here appears in the request and matches unit 7 in NamesReply. Presetting "old"
    // shows that the list is replaced, not appended to.
    engine->FrameOut.adres = 7;
    engine->FrameStrList = QStringList{QStringLiteral("old")};
    groupNames ? engine->ReadGroupNames() : engine->ReadChNames();
    QVERIFY(engine->Busy);
    // The names request is the MBAP header, unit 7, function 104 (channels) or 114 (groups), then
    // 0001 0001.
    QCOMPARE(readRequest(12).toHex(' '), (Hex("000000000006 07") + char(fun) + Hex("00010001")).toHex(' '));
    reply(NamesReply(fun, text));
    QVERIFY(recorder->waitForOutcomes(1));
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansOk});
    QCOMPARE(engine->FrameStrList, lines);
    QVERIFY(engine->RdOpenEng());
}

void TestTcpEngine::namesWithoutConnectionEndWithAnEmptyList()
{
    engine->WrOpenEng(false);
    QVERIFY(QTest::qWaitFor([this] { return !engine->RdOpenEng(); }));
    engine->FrameStrList = QStringList{QStringLiteral("old")};
    // On a closed engine, reading names is not an error. ansOk arrives later, from the event loop,
    // with the list emptied.
    engine->ReadChNames();
    QVERIFY(recorder->outcomes.isEmpty());
    QVERIFY(recorder->waitForOutcomes(1));
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansOk});
    QVERIFY(engine->FrameStrList.isEmpty());
}

void TestTcpEngine::namesWithoutAnswerEndWithAnsErr()
{
    engine->FrameStrList = QStringList{QStringLiteral("old")};
    // If no names answer arrives, the result is ansErr, an emptied list, and a closed connection,
    // the same as for a register request.
    engine->ReadChNames();
    QCOMPARE(readRequest(12).size(), 12);
    QVERIFY(recorder->waitForOutcomes(1));
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansErr});
    QVERIFY(engine->FrameStrList.isEmpty());
    QVERIFY(!engine->RdOpenEng());
    verifyNoFurtherOutcome();
}

void TestTcpEngine::stalledNamesTextEndsWithAnEmptyList_data()
{
    QTest::addColumn<bool>("groupNames");
    QTest::newRow("channel names") << false;
    QTest::newRow("group names") << true;
}

void TestTcpEngine::stalledNamesTextEndsWithAnEmptyList()
{
    QFETCH(bool, groupNames);
    QElapsedTimer clock;
    clock.start();
    groupNames ? engine->ReadGroupNames() : engine->ReadChNames();
    QCOMPARE(readRequest(12).size(), 12);
    // The first 11 bytes are header, unit, function, zero byte, and length. Cutting at 21 delivers
    // only 10 of the 100 announced text bytes.
    reply(NamesReply(groupNames ? 114 : 104, QByteArray(100, 'x')).left(21));
    QVERIFY(recorder->waitForOutcomes(1, 10 * kTimeouts.namesCycleMs));
    // The engine keeps waiting for at least three names cycles before it gives up. It then reports
    // ansOk with an empty list, not an error.
    QVERIFY(clock.elapsed() >= 3 * kTimeouts.namesCycleMs - 20);
    QCOMPARE(recorder->outcomes, QList{AnswerKind::ansOk});
    QVERIFY(engine->FrameStrList.isEmpty());
    verifyNoFurtherOutcome();
}

void TestTcpEngine::sendsNamesInOneFrame_data()
{
    QTest::addColumn<bool>("groupNames");
    QTest::newRow("names") << false;
    QTest::newRow("group names") << true;
}

void TestTcpEngine::sendsNamesInOneFrame()
{
    QFETCH(bool, groupNames);
    const QByteArray text(300, 'n');
    engine->FrameOut.adres = 2;
    QVERIFY(groupNames ? engine->SendGroupNames(text) : engine->SendNames(text));
    // 312 bytes is the 12-byte header plus the 300-byte text. The header carries unit 2, function
    // 0x6A (names) or 0x74 (groups), 0001, and the length 0x012C (300).
    const QByteArray frame = readRequest(312);
    QCOMPARE(frame.left(12).toHex(' '),
             (Hex("00000000000602") + char(groupNames ? 0x74 : 0x6A) + Hex("0001012C")).toHex(' '));
    QCOMPARE(frame.mid(12), text);
    QTest::qWait(20);
    // Sending names produces no outcome. The only result is the boolean returned by SendNames.
    QVERIFY(recorder->outcomes.isEmpty());
}

void TestTcpEngine::namesThatCannotBeSentAreReported_data()
{
    QTest::addColumn<bool>("groupNames");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("message");
    QTest::newRow("names, no connection") << false << 10 << QStringLiteral("Błąd przy wysłaniu nazw");
    QTest::newRow("group names, no connection") << true << 10 << QStringLiteral("Błąd przy wysłaniu nazw grup");
    // 0x10000 bytes is one more than the 16-bit length field can hold.
    QTest::newRow("names too long for the frame") << false << 0x10000 << QStringLiteral("Błąd przy wysłaniu nazw");
}

void TestTcpEngine::namesThatCannotBeSentAreReported()
{
    QFETCH(bool, groupNames);
    QFETCH(int, size);
    QFETCH(QString, message);
    RecordingMessages messages;
    // Only the rows that fit are run with the engine closed. The too-long row fails on size alone,
    // while still connected.
    if (size <= 0xFFFF) {
        engine->WrOpenEng(false);
        QVERIFY(QTest::qWaitFor([this] { return !engine->RdOpenEng(); }));
    }
    const QByteArray text(size, 'n');
    QVERIFY(!(groupNames ? engine->SendGroupNames(text) : engine->SendNames(text)));
    QCOMPARE(messages.messages, QStringList{message});
}

void TestTcpEngine::readsAndWritesAgainstLibmodbus_data()
{
    QTest::addColumn<int>("fun");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("value");
    QTest::newRow("read 1 at 0") << 4 << 0 << 1;
    QTest::newRow("read 3 at 10") << 4 << 10 << 3;
    // 125 registers is the largest count Modbus allows in a single register read.
    QTest::newRow("read 125 at 800") << 4 << 800 << 125;
    QTest::newRow("write 0xBEEF to 5") << 6 << 5 << 0xBEEF;
    QTest::newRow("write 1 to 999") << 6 << 999 << 1;
}

void TestTcpEngine::readsAndWritesAgainstLibmodbus()
{
    QFETCH(int, fun);
    QFETCH(int, address);
    QFETCH(int, value);
    // The libmodbus server fills its input registers with LibmodbusPeer::InputPattern, so the
    // expected words can be computed from the address alone.
    LibmodbusTcpServer slave;
    QVERIFY(slave.isListening());
    TModbusTCPengine client(nullptr, QString::number(slave.port()), QStringLiteral("127.0.0.1"), kTimeouts);
    OutcomeRecorder outcomes(client);
    client.WrOpenEng(true);
    QVERIFY(client.RdOpenEng());

    client.OrderAccept(1, uint8_t(fun), uint16_t(address), value);
    QVERIFY(outcomes.waitForOutcomes(1));
    QCOMPARE(outcomes.outcomes, QList{AnswerKind::ansOk});
    QList<int> expected;
    if (fun == 4) {
        for (int i = 0; i < value; ++i)
            expected.append(LibmodbusPeer::InputPattern(address + i));
    } else {
        expected.append(value);
        QCOMPARE(int(slave.holdingRegister(address)), value);
    }
    QCOMPARE(outcomes.words.front(), expected);
}

QTEST_GUILESS_MAIN(TestTcpEngine)
#include "tst_tcp_engine.moc"
