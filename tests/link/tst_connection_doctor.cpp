// The connection doctor against real peers: the virtual instrument on a
// pseudo-terminal at an address and speed the profile does not name (it
// answers only at its own speed, --strict-baud), a TCP port nobody listens
// on, a silent UDP port, UDP answers from another sender and an answer with
// a type code the identification table lacks; the profile correction; the
// group that owns a device file.
#include "support/SimProcess.h"

#include "link/ConnectionDoctor.h"
#include "util/TinifilePlus.h"

#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <grp.h>
#include <unistd.h>

// These declarations let DoctorVerdict and DoctorReport travel in QVariant, which QFETCH columns
// and the QSignalSpy in RunDoctor rely on.
Q_DECLARE_METATYPE(DoctorVerdict)
Q_DECLARE_METATYPE(DoctorReport)

namespace {

const QString kDeviceCfg = QStringLiteral(DELVO_DATA_DIR "/devicecfg/");
const QString kCatalogue = QStringLiteral(DELVO_DATA_DIR "/devices.xml");

// The short waits keep each unanswered probe brief. udpLocalPort 0 leaves the local UDP port to
// the system.
DoctorOptions FastOptions()
{
    DoctorOptions options;
    options.probeReplyMs = 40; // a pseudo-terminal answers within milliseconds
    options.connectMs = 1000;
    options.answerMs = 400;
    options.udpLocalPort = 0;
    return options;
}

ConnectionSettings NetworkProfile(int engine, quint16 port)
{
    ConnectionSettings profile;
    profile.section = QStringLiteral("Net");
    profile.type = engine == 1 ? QStringLiteral("DA404E") : QStringLiteral("DT416T");
    profile.engine = engine;
    profile.adrModbus = 1;
    profile.ip = QStringLiteral("127.0.0.1");
    profile.port = QString::number(port);
    return profile;
}

DoctorReport RunDoctor(ConnectionDoctor& doctor, int timeoutMs = 30000)
{
    QSignalSpy finished(&doctor, &ConnectionDoctor::finished);
    doctor.Start();
    // The spy is checked before waiting because Start may emit finished before returning; waiting
    // only then would miss that signal and run to the deadline.
    if (finished.isEmpty() && !finished.wait(timeoutMs))
        return {DoctorVerdict::Cancelled, {QStringLiteral("no report within the deadline")}, {}};
    // The report is the first argument of the first finished emission.
    return finished.first().first().value<DoctorReport>();
}

// A port that was free a moment ago: nobody listens on it.
quint16 FreeTcpPort()
{
    // The server closes when this function returns, leaving the port free with no listener.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

} // namespace

class TestConnectionDoctor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { qRegisterMetaType<DoctorReport>(); }
    void findsTheInstrumentAtAnotherAddressAndSpeed();
    void namesAMissingPort();
    void networkVerdicts_data();
    void networkVerdicts();
    void correctsTheProfileInOneWrite();
    void scanSpeedsPutTheProfilesFirst();
    void deviceFileGroupIsTheOwningGroup();
};

void TestConnectionDoctor::findsTheInstrumentAtAnotherAddressAndSpeed()
{
    SimProcess sim;
    // --strict-baud means the simulator answers only at its own speed. Neither the profile's
    // address 1 nor its 9600 bit/s gets a reply, so the doctor must vary both.
    QVERIFY2(sim.start({QStringLiteral("--data"), QStringLiteral(DELVO_DATA_DIR),
                        QStringLiteral("--type"), QStringLiteral("DT408"), QStringLiteral("--pty"),
                        QStringLiteral("--address"), QStringLiteral("3"), QStringLiteral("--baud"),
                        QStringLiteral("38400"), QStringLiteral("--strict-baud")}),
             qPrintable(sim.error()));
    ConnectionSettings profile;
    profile.section = QStringLiteral("Piec");
    profile.type = QStringLiteral("DT408");
    profile.comText = QStringLiteral("Symulator (%1)").arg(sim.rtuPath());
    profile.adrModbus = 1;
    profile.baud = 9600;
    // The scan's speed list comes from the catalogue, with the profile's own speed placed first
    // (see scanSpeedsPutTheProfilesFirst).
    ConnectionDoctor doctor(profile, kDeviceCfg, DoctorBaudRates(kCatalogue, profile),
                            FastOptions());
    QSignalSpy progress(&doctor, &ConnectionDoctor::progress);
    const DoctorReport report = RunDoctor(doctor);

    QCOMPARE(report.verdict, DoctorVerdict::Found);
    QVERIFY(report.found);
    QCOMPARE(report.found->address, 3);
    QCOMPARE(report.found->baud, 38400);
    QCOMPARE(report.found->typeName, QStringLiteral("DT408"));
    QVERIFY(report.profileCorrectable);
    // The last two report lines are the finding, then what the named profile says, so the user
    // sees both side by side.
    QCOMPARE(report.lines.mid(report.lines.size() - 2),
             (QStringList{QStringLiteral("Znaleziono DT408 pod adresem 3, 38400 bit/s"),
                          QStringLiteral("Konfiguracja Piec podaje adres 1, 9600 bit/s")}));
    // It stopped at the answer: addresses 1 and 2 at every speed, then 3.
    QVERIFY(!progress.isEmpty());
    QVERIFY(progress.last().at(0).toInt() < 3 * 7);
    QCOMPARE(progress.last().at(1).toInt(), 247 * 7);
}

void TestConnectionDoctor::namesAMissingPort()
{
    ConnectionSettings profile;
    profile.comText = QStringLiteral("USB (/nonexistent/ttyUSB9)");
    // The speed list holds only 9600. The doctor still ends at the missing port with a single
    // line.
    ConnectionDoctor doctor(profile, kDeviceCfg, {9600}, FastOptions());
    const DoctorReport report = RunDoctor(doctor);
    QCOMPARE(report.verdict, DoctorVerdict::PortMissing);
    QCOMPARE(report.lines, QStringList{QStringLiteral("Port /nonexistent/ttyUSB9 nie istnieje")});
    // PortMissing counts as nothing having answered.
    QVERIFY(!SomethingAnswered(report.verdict));
}

void TestConnectionDoctor::networkVerdicts_data()
{
    QTest::addColumn<QString>("peer");
    QTest::addColumn<DoctorVerdict>("verdict");
    QTest::addColumn<QString>("lastLine");
    // %1 is replaced by the profile's port in networkVerdicts before comparing.
    QTest::newRow("tcp port nobody listens on") << "refused" << DoctorVerdict::Refused
                                                << "Połączenie odrzucone przez 127.0.0.1:%1: nic "
                                                   "nie nasłuchuje na tym porcie";
    QTest::newRow("tcp answer with an unknown type code")
        << "tcp-unknown" << DoctorVerdict::UnknownType << "Odpowiedź z nieznanym kodem typu 999";
    // Only a prefix is compared, because the type code and the rest of the line depend on the
    // simulator.
    QTest::newRow("tcp instrument")
        << "tcp-sim" << DoctorVerdict::Found << "Znaleziono DT416T (kod typu ";
    QTest::newRow("udp port that stays silent")
        << "udp-silent" << DoctorVerdict::NothingAnswered << "Nic nie odpowiedziało";
    QTest::newRow("udp answer from another port")
        << "udp-other" << DoctorVerdict::OtherSender << "Odpowiedź z innego adresu";
    QTest::newRow("udp instrument")
        << "udp-sim" << DoctorVerdict::Found << "Znaleziono DA404E (kod typu ";
}

void TestConnectionDoctor::networkVerdicts()
{
    QFETCH(QString, peer);
    QFETCH(DoctorVerdict, verdict);
    QFETCH(QString, lastLine);

    SimProcess sim;
    QTcpServer tcpServer;
    QUdpSocket udpPeer;
    QUdpSocket otherSender;
    ConnectionSettings profile;
    // Each branch sets up exactly one kind of peer and points the profile at it. The locals
    // declared above outlive the doctor run.
    if (peer == QLatin1String("refused")) {
        profile = NetworkProfile(2, FreeTcpPort());
    } else if (peer == QLatin1String("tcp-unknown")) {
        QVERIFY(tcpServer.listen(QHostAddress::LocalHost));
        // Every request on every accepted connection gets the same canned reply, whatever the
        // request held.
        connect(&tcpServer, &QTcpServer::newConnection, this, [&] {
            QTcpSocket* socket = tcpServer.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                // Unit 0, function 4, two bytes: the type code 999.
                socket->write(QByteArray::fromHex("000000000005000402") +
                              QByteArray("\x03\xE7", 2));
            });
        });
        profile = NetworkProfile(2, tcpServer.serverPort());
    } else if (peer == QLatin1String("tcp-sim") || peer == QLatin1String("udp-sim")) {
        const bool udp = peer == QLatin1String("udp-sim");
        QVERIFY2(sim.start({QStringLiteral("--data"), QStringLiteral(DELVO_DATA_DIR),
                            QStringLiteral("--type"),
                            udp ? QStringLiteral("DA404E") : QStringLiteral("DT416T"),
                            udp ? QStringLiteral("--udp-port") : QStringLiteral("--tcp-port"),
                            QStringLiteral("0")}),
                 qPrintable(sim.error()));
        profile = udp ? NetworkProfile(1, sim.udpPort()) : NetworkProfile(2, sim.tcpPort());
    } else {
        // Both sockets are bound for either UDP row. In udp-silent nothing reads udpPeer, so the
        // doctor's requests go unanswered.
        QVERIFY(udpPeer.bind(QHostAddress::LocalHost, 0));
        QVERIFY(otherSender.bind(QHostAddress::LocalHost, 0));
        if (peer == QLatin1String("udp-other")) {
            // The reply goes back to the doctor's address and port but leaves from otherSender's
            // port, not the one the profile names.
            connect(&udpPeer, &QUdpSocket::readyRead, this, [&] {
                const QNetworkDatagram request = udpPeer.receiveDatagram();
                otherSender.writeDatagram(QByteArray("Parametr") +
                                              QByteArray::fromHex("0104020001980000"),
                                          request.senderAddress(), quint16(request.senderPort()));
            });
        }
        profile = NetworkProfile(1, udpPeer.localPort());
    }
    // No speed list is passed for these network profiles.
    ConnectionDoctor doctor(profile, kDeviceCfg, {}, FastOptions());
    const DoctorReport report = RunDoctor(doctor);
    QCOMPARE(report.verdict, verdict);
    // Only the refused row carries %1, which expands to the port the profile named.
    const QString expected =
        lastLine.contains(QStringLiteral("%1")) ? lastLine.arg(profile.port) : lastLine;
    QVERIFY2(!report.lines.isEmpty() && report.lines.last().startsWith(expected),
             qPrintable(report.lines.join(u'\n')));
    // Only a refused connection and silence count as nothing answering. An unknown type code or a
    // reply from another sender still means something answered.
    QCOMPARE(SomethingAnswered(report.verdict),
             verdict != DoctorVerdict::Refused && verdict != DoctorVerdict::NothingAnswered);
}

void TestConnectionDoctor::correctsTheProfileInOneWrite()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("device.ini"));
    {
        TinifilePlus profiles(path);
        profiles.WriteString(QStringLiteral("Piec"), QStringLiteral("Type"),
                             QStringLiteral("DT408"));
        profiles.WriteInteger(QStringLiteral("Piec"), QStringLiteral("Baud"), 9600);
        profiles.WriteInteger(QStringLiteral("Piec"), QStringLiteral("adrModbus"), 1);
        profiles.WriteString(QStringLiteral("Inny"), QStringLiteral("Type"),
                             QStringLiteral("DR102"));
    }
    TinifilePlus profiles(path);
    // An empty string means the correction succeeded.
    QCOMPARE(
        CorrectProfile(profiles, QStringLiteral("Piec"), DoctorFinding{3, 38400, 408, "DT408"}),
        QString());
    const TinifilePlus reread(path);
    QCOMPARE(reread.ReadInteger(QStringLiteral("Piec"), QStringLiteral("Baud"), 0), 38400);
    QCOMPARE(reread.ReadInteger(QStringLiteral("Piec"), QStringLiteral("adrModbus"), 0), 3);
    QCOMPARE(reread.ReadString(QStringLiteral("Piec"), QStringLiteral("Type"), {}),
             QStringLiteral("DT408"));
    // Both sections remain in their original order, so the rewrite touched only Piec's keys.
    QCOMPARE(reread.ReadSections(), (QStringList{QStringLiteral("Piec"), QStringLiteral("Inny")}));
}

void TestConnectionDoctor::scanSpeedsPutTheProfilesFirst()
{
    ConnectionSettings profile;
    profile.type = QStringLiteral("DR102");
    profile.baud = 9600;
    // The profile's speed leads, then the type's other speeds in ascending order without repeating
    // 9600.
    QCOMPARE(DoctorBaudRates(kCatalogue, profile), (QList<int>{9600, 2400, 4800, 19200}));
    // The profile's speed leads even when it is not one of the usual speeds.
    profile.type = QStringLiteral("DT416T"); // no serial interface: the usual speeds
    profile.baud = 5600;
    QCOMPARE(DoctorBaudRates(kCatalogue, profile),
             (QList<int>{5600, 2400, 4800, 9600, 19200, 38400, 57600, 115200}));
}

void TestConnectionDoctor::deviceFileGroupIsTheOwningGroup()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ttyFake"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The expected name is that of the process's effective group.
    const group* own = ::getgrgid(::getegid());
    QVERIFY(own);
    QCOMPARE(DeviceFileGroup(path), QString::fromLocal8Bit(own->gr_name));
    // A path that does not exist gives an empty group name.
    QCOMPARE(DeviceFileGroup(dir.filePath(QStringLiteral("missing"))), QString());
}

QTEST_GUILESS_MAIN(TestConnectionDoctor)
#include "tst_connection_doctor.moc"
