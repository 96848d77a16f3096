// The simulator's transports in-process, byte by byte, against a small
// hand-built instrument: RTU frames are cut by silence, damaged and foreign
// frames get no answer, broadcasts are carried out silently; TCP requests
// may arrive in pieces or together; UDP answers go back to each sender.
#include "sim/RequestPipeline.h"
#include "sim/RtuFrames.h"
#include "sim/RtuSlave.h"
#include "sim/TcpServer.h"
#include "sim/UdpServer.h"

#include <QNetworkDatagram>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// fromHex skips characters that are not hex digits, so the spaces in the strings below only group
// bytes for reading.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// The master's end of the simulator's pty, raw, read through the event loop.
class PtyMaster
{
public:
    explicit PtyMaster(const QString& path)
    {
        // Non-blocking, so the read loop in the notifier stops once the pty is drained instead of
        // waiting.
        fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        // Raw mode keeps the terminal layer from echoing or translating bytes, which would alter
        // binary frames.
        termios settings{};
        ::tcgetattr(fd, &settings);
        ::cfmakeraw(&settings);
        ::tcsetattr(fd, TCSANOW, &settings);
        notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [this] {
            char buffer[256];
            ssize_t n;
            // Reads until read returns 0 or -1, which it does once the non-blocking pty is empty,
            // appending every chunk to received.
            while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
                received.append(buffer, qsizetype(n));
        });
    }
    ~PtyMaster()
    {
        // The notifier goes before the descriptor is closed, so it never watches a closed fd.
        notifier.reset();
        if (fd >= 0)
            ::close(fd);
    }
    bool isOpen() const { return fd >= 0; }
    void send(const QByteArray& bytes) { QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size())); }
    // Everything received within `ms`.
    QByteArray receive(int ms)
    {
        // Runs the event loop for ms so the notifier can collect replies; bytes arriving later
        // stay for the next call.
        QTest::qWait(ms);
        return std::exchange(received, {});
    }

private:
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    QByteArray received;
};

} // namespace

class TestSimTransports : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void rtuFrameEndsOnlyAtSilence();
    void rtuIgnoresDamagedAndForeignFrames();
    void rtuBroadcastWriteIsCarriedOutSilently();
    void tcpRequestsInPiecesAndTogether();
    void tcpGarbageClosesTheConnection();
    void udpAnswersGoToEachSender();

private:
    std::unique_ptr<SimInstrument> instrument;
    std::unique_ptr<FaultInjector> faults;
    std::unique_ptr<TrafficLog> log;
    std::unique_ptr<RequestPipeline> pipeline;
    QStringList logLines;
};

// Runs before each test, so each gets a fresh instrument with register 1 = 408 and register 12 =
// 1, limited to 1..247.
void TestSimTransports::init()
{
    instrument = std::make_unique<SimInstrument>();
    RegisterSlot id;
    id.address = 1;
    QVERIFY(instrument->bank().addSlot(id, {408}));
    RegisterSlot setting;
    setting.address = 12;
    setting.writable = true;
    setting.check = WriteCheck::Signed16;
    setting.limits = {1, 247};
    QVERIFY(instrument->bank().addSlot(setting, {1}));
    faults = std::make_unique<FaultInjector>();
    logLines.clear();
    log = std::make_unique<TrafficLog>(true, [this](const QString& line) { logLines << line; });
    pipeline = std::make_unique<RequestPipeline>(*instrument, *faults, *log);
}

// The pipeline was built from the instrument, faults and log, so it is destroyed before them.
void TestSimTransports::cleanup()
{
    pipeline.reset();
    log.reset();
    faults.reset();
    instrument.reset();
}

void TestSimTransports::rtuFrameEndsOnlyAtSilence()
{
    // At 1200 baud a frame ends after 3.5 characters of silence: 33 ms.
    QCOMPARE(RtuSlave::frameGapMs(1200), 33);
    QCOMPARE(RtuSlave::frameGapMs(115200), 2);
    RtuSlave slave(*pipeline, 1, 1200);
    QCOMPARE(slave.start({}), QString());
    PtyMaster master(slave.path());
    QVERIFY(master.isOpen());

    // Unit 1, function 4, one register from address 1.
    const QByteArray read = RtuFrames::withCrc(hex("010400010001"));
    // Byte count 2 and 0x0198, the 408 stored in register 1.
    const QByteArray answer = RtuFrames::withCrc(hex("01040201 98"));
    // A pause shorter than the gap keeps the frame together...
    master.send(read.left(3));
    // 5 ms is well under the 33 ms gap, so the two halves join into one frame.
    QTest::qWait(5);
    master.send(read.mid(3));
    QCOMPARE(master.receive(150), answer);
    // ...a longer one splits it into two broken frames.
    master.send(read.left(3));
    // 120 ms is past the gap, so the 3 bytes and the 5 bytes each become a frame of their own, and
    // both are dropped.
    QTest::qWait(120);
    master.send(read.mid(3));
    QCOMPARE(master.receive(150), QByteArray());
    // Two requests in one burst are one (bad) frame: no answer.
    master.send(read + read);
    // 16 bytes without a pause form one frame whose last two bytes are not its CRC.
    QCOMPARE(master.receive(150), QByteArray());
    master.send(read);
    // The slave still answers a clean request after the broken ones.
    QCOMPARE(master.receive(150), answer);
}

void TestSimTransports::rtuIgnoresDamagedAndForeignFrames()
{
    RtuSlave slave(*pipeline, 7, 19200);
    QCOMPARE(slave.start({}), QString());
    PtyMaster master(slave.path());
    QByteArray damaged = RtuFrames::withCrc(hex("070400010001"));
    // Byte 5 is the low byte of the register count; changing it after withCrc leaves a CRC that no
    // longer matches.
    damaged[5] = char(2);
    master.send(damaged);
    QCOMPARE(master.receive(60), QByteArray());
    master.send(RtuFrames::withCrc(hex("010400010001")));
    // The frame is valid but addressed to unit 1, not to this slave's 7.
    QCOMPARE(master.receive(60), QByteArray());
    master.send(RtuFrames::withCrc(hex("070400010001")));
    QCOMPARE(master.receive(60), RtuFrames::withCrc(hex("07040201 98")));
    QCOMPARE(faults->requestCount(), 1); // ignored frames are not requests
    // The skipped frame also leaves its line in the traffic log.
    QVERIFY(logLines.join('\n').contains("ramka pominięta (błędna długość lub suma CRC)"));
}

void TestSimTransports::rtuBroadcastWriteIsCarriedOutSilently()
{
    RtuSlave slave(*pipeline, 1, 19200);
    QCOMPARE(slave.start({}), QString());
    PtyMaster master(slave.path());
    // Unit 0 is broadcast: function 6 writes 0x21 (33, inside 1..247) to register 12, and no reply
    // is sent.
    master.send(RtuFrames::withCrc(hex("0006000C0021")));
    QCOMPARE(master.receive(60), QByteArray());
    QCOMPARE(instrument->bank().word(12), std::optional<uint16_t>(0x21));
    // A broadcast read is not answered either.
    master.send(RtuFrames::withCrc(hex("000400010001")));
    QCOMPARE(master.receive(60), QByteArray());
}

void TestSimTransports::tcpRequestsInPiecesAndTogether()
{
    TcpServer server(*pipeline);
    QCOMPARE(server.listen(0), QString());
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    QVERIFY(socket.waitForConnected(2000));

    // MBAP header: transaction 7, protocol 0, length 6, unit 1, then the function 4 request.
    const QByteArray read = hex("00070000000601040001 0001");
    socket.write(read.left(5));
    socket.flush();
    QTest::qWait(30);
    // Five bytes do not yet hold the whole length field, so the server must wait and send nothing.
    QCOMPARE(socket.bytesAvailable(), 0);
    socket.write(read.mid(5));
    QVERIFY(QTest::qWaitFor([&] { return socket.bytesAvailable() >= 11; }, 2000));
    // Transaction 7 echoed, length 5, byte count 2, value 408.
    QCOMPARE(socket.readAll(), hex("000700000005010402 0198"));

    // Two requests in one write: transaction 8 writes 5 to register 12, and transaction 9 reads it
    // back.
    socket.write(hex("000800000006010600 0C0005") + hex("00090000000601040 00C0001"));
    QVERIFY(QTest::qWaitFor([&] { return socket.bytesAvailable() >= 12 + 11; }, 2000));
    // The write is echoed in 12 bytes, then the read returns 5, so the requests were handled in
    // order and each kept its transaction id.
    QCOMPARE(socket.readAll(), hex("0008000000060106000C0005") + hex("0009000000050104020005"));
}

void TestSimTransports::tcpGarbageClosesTheConnection()
{
    TcpServer server(*pipeline);
    QCOMPARE(server.listen(0), QString());
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    QVERIFY(socket.waitForConnected(2000));
    socket.write("GET / HTTP/1.0\r\n\r\n");
    // HTTP text is no valid MBAP frame, and the server drops the connection instead of waiting for
    // more bytes.
    QVERIFY(QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 2000));
    QVERIFY(logLines.join('\n').contains("to nie jest ramka Modbus TCP"));
}

void TestSimTransports::udpAnswersGoToEachSender()
{
    UdpServer server(*pipeline);
    QCOMPARE(server.bind(0), QString());
    QUdpSocket first;
    QUdpSocket second;
    QVERIFY(first.bind(QHostAddress::LocalHost, 0));
    QVERIFY(second.bind(QHostAddress::LocalHost, 0));
    // Each datagram is a text tag, then unit, function, address and count or value, then two zero
    // bytes.
    first.writeDatagram("ParamRd" + hex("0104000100010000"), QHostAddress::LocalHost, server.port());
    second.writeDatagram("ParamWr" + hex("0106000C00090000"), QHostAddress::LocalHost, server.port());
    // Each socket has its own port, so each must receive the answer to its own datagram.
    QVERIFY(QTest::qWaitFor([&] { return first.hasPendingDatagrams() && second.hasPendingDatagrams(); }, 2000));
    // The read reply carries the Parametr tag, count 2 and 408; the write reply echoes the request
    // body after the tag.
    QCOMPARE(first.receiveDatagram().data(), "Parametr" + hex("0104020001 98"));
    QCOMPARE(second.receiveDatagram().data(), "Parametr" + hex("0106000C00090000"));
    // A datagram of no known kind is ignored.
    first.writeDatagram("Hello", QHostAddress::LocalHost, server.port());
    // 50 ms gives the server time to answer, so an empty queue afterwards means it did not.
    QTest::qWait(50);
    QVERIFY(!first.hasPendingDatagrams());
}

QTEST_GUILESS_MAIN(TestSimTransports)
#include "tst_simtransports.moc"
