// delvo-cli doctor PROFILE as a program: it finds the virtual instrument at
// the address and speed the simulator was started with (not the profile's)
// and exits 0; it reports a TCP port nobody listens on and exits 3 (no
// answer), as scripts tell the cases apart by the exit code.
#include "CliTestSupport.h"
#include "support/SimProcess.h"

#include <QTcpServer>
#include <QTest>

class TestCliDoctor : public QObject
{
    Q_OBJECT
private slots:
    void findsTheInstrumentAndSaysWhere();
    void nothingAnsweringExitsWithNoAnswer();
};

void TestCliDoctor::findsTheInstrumentAndSaysWhere()
{
    SimProcess sim;
    // The profile below names address 1 and 19200 bit/s, while the simulator runs at address 2 and
    // 4800 bit/s with --strict-baud. So the "address 2, 4800 bit/s" expected in the output is
    // where doctor found the instrument, not what the profile says.
    QVERIFY2(sim.start({QStringLiteral("--data"), QStringLiteral(DELVO_DATA_DIR),
                        QStringLiteral("--type"), QStringLiteral("DR102"), QStringLiteral("--pty"),
                        QStringLiteral("--address"), QStringLiteral("2"), QStringLiteral("--baud"),
                        QStringLiteral("4800"), QStringLiteral("--strict-baud")}),
             qPrintable(sim.error()));
    TestDataFolder data;
    QVERIFY(data.IsValid());
    data.AddProfile(QStringLiteral("Rejestrator"),
                    {{"Type", "DR102"},
                     {"Engine", "0"},
                     {"RejID", "200"},
                     {"COM", QStringLiteral("Symulator (%1)").arg(sim.rtuPath())},
                     {"Baud", "19200"},
                     {"adrModbus", "1"}});
    // The 40 ms time-out keeps each unanswered attempt short while doctor tries other addresses
    // and speeds.
    const CliResult result =
        RunCli({QStringLiteral("--data-folder"), data.Path(), QStringLiteral("--timeout-ms"),
                QStringLiteral("40"), QStringLiteral("doctor"), QStringLiteral("Rejestrator")});
    QVERIFY2(result.exitCode == 0, qPrintable(result.Describe()));
    QVERIFY2(result.out.contains(QStringLiteral("DR102 found at address 2, 4800 bit/s\n")),
             qPrintable(result.Describe()));
}

void TestCliDoctor::nothingAnsweringExitsWithNoAnswer()
{
    quint16 port = 0;
    {
        // The server only supplies a free loopback port. It closes when this block ends, so the
        // profile points at a port with no listener and the connection is refused.
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        port = server.serverPort();
    }
    TestDataFolder data;
    QVERIFY(data.IsValid());
    data.AddProfile(QStringLiteral("Koncentrator"), {{"Type", "DT416T"},
                                                     {"Engine", "2"},
                                                     {"IP", "127.0.0.1"},
                                                     {"Port", QString::number(port)}});
    const CliResult result = RunCli({QStringLiteral("--data-folder"), data.Path(),
                                     QStringLiteral("doctor"), QStringLiteral("Koncentrator")});
    // Exit code 3 means no answer. It is what scripts test for to tell this case apart from
    // success.
    QVERIFY2(result.exitCode == 3, qPrintable(result.Describe()));
    QVERIFY2(result.out.contains(QStringLiteral("Connection refused by 127.0.0.1:%1").arg(port)),
             qPrintable(result.Describe()));
}

QTEST_GUILESS_MAIN(TestCliDoctor)
#include "tst_cli_doctor.moc"
