// delvo-sim refuses what it cannot do with one clear line on stderr and a
// non-zero exit code, and never starts half-way.
#include "SimTestSupport.h"
#include "support/SimProcess.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

// Runs every refusal in the data table, checks that a refused state file is left untouched, and
// checks that --help lists the options.
class TestSimCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void refusesWithOneLine_data();
    void refusesWithOneLine();
    void refusedStateFileIsLeftAsItWas();
    void helpListsTheOptions();

private:
    // Holds the files written in initTestCase; it and its files are removed when the test object
    // is destroyed.
    QTemporaryDir folder;
    // Both sockets stay bound for the whole run, so their ports are busy when the "in use" rows
    // start the simulator.
    QTcpServer takenTcp;
    QUdpSocket takenUdp;
};

void TestSimCommandLine::initTestCase()
{
    QVERIFY(folder.isValid());
    // Port 0 lets the system pick a free port, which the data rows then read back from the socket.
    QVERIFY(takenTcp.listen(QHostAddress::LocalHost, 0));
    QVERIFY(takenUdp.bind(QHostAddress::LocalHost, 0));
    // A plain file where a folder is expected. It serves as the parent of the unwritable state
    // path and as the target of --pty-link.
    QFile plain(folder.filePath("plain.txt"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("not a folder");
    plain.close();
    // Unparsable on purpose; refusedStateFileIsLeftAsItWas checks afterwards that its bytes are
    // unchanged.
    QFile broken(folder.filePath("broken.json"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("{ this is not JSON");
    broken.close();
    QFile other(folder.filePath("other.json"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    // Valid JSON, but for type DR102, while the rows start a DT408, so the type mismatch is
    // refused.
    other.write(R"({"type": "DR102", "registers": {}})");
    other.close();
    QFile ninth(folder.filePath("ninth.ini"));
    QVERIFY(ninth.open(QIODevice::WriteOnly));
    // A section for channel 9, which the eight-channel DT408 does not have.
    ninth.write("[Chan9]\r\nName=Piec 9\r\n");
    ninth.close();
}

void TestSimCommandLine::refusesWithOneLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("line"); // the whole line, or its start when it ends in "…"

    // The sample DT408 as a base; most rows add their own options to it.
    const QStringList dt408{"--data", sampleData(), "--type", "DT408"};
    const QString plain = folder.filePath("plain.txt");

    // Rows that expect exit code 2 are faults in the command line itself. Rows that expect 1 fail
    // on the data folder, files, ports or instrument.
    QTest::newRow("nothing") << QStringList{} << 2 << "delvo-sim: Podaj folder danych (--data)";
    QTest::newRow("unknown option") << (dt408 + QStringList{"--pty", "--bogus"}) << 2
                                    << "delvo-sim: Nieznana opcja: --bogus";
    QTest::newRow("stray argument") << (dt408 + QStringList{"--pty", "extra"}) << 2
                                    << "delvo-sim: Nieoczekiwany argument: extra";
    // The base list names no transport at all.
    QTest::newRow("no transport") << dt408 << 2
                                  << "delvo-sim: Podaj co najmniej jedno łącze (--pty, --pty-link, --tcp-port, --udp-port)";
    QTest::newRow("type and code") << (dt408 + QStringList{"--id", "408", "--pty"}) << 2
                                   << "delvo-sim: Podaj typ urządzenia (--type) albo jego kod (--id), jedno z dwóch";
    // 70000 is beyond the largest TCP port, 65535.
    QTest::newRow("port out of range") << (dt408 + QStringList{"--tcp-port", "70000"}) << 2
                                       << "delvo-sim: Błędna wartość opcji --tcp-port: 70000";
    QTest::newRow("fraction above 1") << (dt408 + QStringList{"--pty", "--drop", "1.5"}) << 2
                                      << "delvo-sim: Błędna wartość opcji --drop: 1.5";
    // The range is written high to low.
    QTest::newRow("delay range backwards") << (dt408 + QStringList{"--pty", "--delay", "50-10"}) << 2
                                           << "delvo-sim: Błędna wartość opcji --delay: 50-10";
    QTest::newRow("address list") << (dt408 + QStringList{"--pty", "--exception-at", "5,x"}) << 2
                                  << "delvo-sim: Błędna wartość opcji --exception-at: 5,x";
    QTest::newRow("unknown movement of values") << (dt408 + QStringList{"--pty", "--values", "random"}) << 2
                                                << "delvo-sim: Błędna wartość opcji --values: random";
    QTest::newRow("missing data folder")
        << QStringList{"--data", folder.filePath("none"), "--type", "DT408", "--pty"} << 1
        << "delvo-sim: Brak folderu danych: " + folder.filePath("none");
    // The folder exists but holds only the files written above, with no dv_id.cfg.
    QTest::newRow("data folder without dv_id.cfg")
        << QStringList{"--data", folder.path(), "--type", "DT408", "--pty"} << 1
        << "delvo-sim: Brak pliku dv_id.cfg w folderze danych: " + folder.path();
    QTest::newRow("unknown type") << QStringList{"--data", sampleData(), "--type", "XX100", "--pty"} << 1
                                  << "delvo-sim: Nieznany typ urządzenia XX100 (brak w pliku dv_id.cfg)";
    // The same refusal as the row above, but --lang en switches the message to English.
    QTest::newRow("unknown type in English")
        << QStringList{"--lang", "en", "--data", sampleData(), "--type", "XX100", "--pty"} << 1
        << "delvo-sim: Unknown instrument type XX100 (not in dv_id.cfg)";
    QTest::newRow("unknown code") << QStringList{"--data", sampleData(), "--id", "999", "--pty"} << 1
                                  << "delvo-sim: Nieznany kod identyfikacyjny 999 (brak w pliku dv_id.cfg)";
    // "2,9" names channel 9 on an eight-channel instrument.
    QTest::newRow("no such channel") << (dt408 + QStringList{"--pty", "--broken-sensor", "2,9"}) << 1
                                     << "delvo-sim: Urządzenie nie ma kanału 9 (kanałów: 8)";
    QTest::newRow("password beyond its limits") << (dt408 + QStringList{"--pty", "--pass", "10000"}) << 1
                                                << "delvo-sim: Wartość 10000 jest poza zakresem parametru Pass";
    // The DR102 description has no PProt parameter, so --pprot cannot be applied.
    QTest::newRow("no protection register")
        << QStringList{"--data", sampleData(), "--type", "DR102", "--pty", "--pprot", "1"} << 1
        << "delvo-sim: Opis urządzenia nie ma parametru PProt";
    // Ends in "…" because the system's own reason follows the colon, so only the start of the line
    // is compared.
    QTest::newRow("TCP port in use") << (dt408 + QStringList{"--tcp-port", QString::number(takenTcp.serverPort())})
                                     << 1 << QStringLiteral("delvo-sim: Nie można otworzyć portu TCP %1: …").arg(takenTcp.serverPort());
    QTest::newRow("UDP port in use") << (dt408 + QStringList{"--udp-port", QString::number(takenUdp.localPort())})
                                     << 1 << QStringLiteral("delvo-sim: Nie można otworzyć portu UDP %1: …").arg(takenUdp.localPort());
    // A path beneath a plain file cannot be created.
    QTest::newRow("state in an unwritable place") << (dt408 + QStringList{"--pty", "--state", plain + "/state.json"})
                                                  << 1 << "delvo-sim: Nie można zapisać pliku stanu " + plain + "/state.json: …";
    QTest::newRow("state file broken") << (dt408 + QStringList{"--pty", "--state", folder.filePath("broken.json")})
                                       << 1 << "delvo-sim: Błędny plik stanu: " + folder.filePath("broken.json");
    QTest::newRow("state of another type") << (dt408 + QStringList{"--pty", "--state", folder.filePath("other.json")})
                                           << 1
                                           << "delvo-sim: Plik stanu należy do innego typu urządzenia (DR102): "
            + folder.filePath("other.json");
    QTest::newRow("USB disk missing") << (dt408 + QStringList{"--pty", "--usb-disk", folder.filePath("none")}) << 1
                                      << "delvo-sim: Brak folderu dysku USB: " + folder.filePath("none");
    // plant.ini is never written, so the file is missing.
    QTest::newRow("plant file missing") << (dt408 + QStringList{"--pty", "--plant", folder.filePath("plant.ini")})
                                        << 1 << "delvo-sim: Błąd w pliku obiektu " + folder.filePath("plant.ini") + ": Brak pliku";
    QTest::newRow("plant that does not fit")
        << (dt408 + QStringList{"--pty", "--plant", folder.filePath("ninth.ini")}) << 1
        << "delvo-sim: Błąd w pliku obiektu " + folder.filePath("ninth.ini") + ": Urządzenie nie ma kanału 9 (kanałów: 8)";
    QTest::newRow("link over a file") << (dt408 + QStringList{"--pty-link", plain}) << 1
                                      << "delvo-sim: Nie można utworzyć dowiązania " + plain + ": …";
}

void TestSimCommandLine::refusesWithOneLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, line);

    // SimProcess::executable gives the simulator's path, and runProgram's default 10-second
    // deadline applies.
    const ProgramRun run = runProgram(SimProcess::executable(), arguments);

    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, exitCode);
    // "READY" must not appear: a refused run must never report that it started.
    QVERIFY2(!run.out.contains("READY"), qPrintable(run.out));
    // Exactly one line: stderr ends in a newline and holds no other newline.
    QVERIFY2(run.err.endsWith('\n') && run.err.count('\n') == 1, qPrintable(run.err));
    const QString printed = run.err.trimmed();
    if (line.endsWith(u'…'))
        QVERIFY2(printed.startsWith(line.chopped(1)) && printed.size() > line.size(), qPrintable(printed));
    else
        QCOMPARE(printed, line);
}

void TestSimCommandLine::refusedStateFileIsLeftAsItWas()
{
    const QString path = folder.filePath("broken.json");
    // The run's result is ignored; only the file's contents afterwards matter.
    runProgram(SimProcess::executable(), {"--data", sampleData(), "--type", "DT408", "--pty", "--state", path});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("{ this is not JSON"));
}

void TestSimCommandLine::helpListsTheOptions()
{
    // --help must exit with 0 and print the options on stdout.
    const ProgramRun run = runProgram(SimProcess::executable(), {"--help"});
    QCOMPARE(run.exitCode, 0);
    for (const char* option : {"--data", "--type", "--id", "--pty-link", "--tcp-port", "--udp-port", "--usb-disk",
                               "--state", "--log", "--seed", "--drop", "--delay", "--corrupt-crc", "--surplus-byte",
                               "--exception-at", "--silent-after", "--close-after", "--broken-sensor", "--pass",
                               "--plant", "--values"})
        QVERIFY2(run.out.contains(QLatin1String(option)), option);
}

// A GUI-less application object is enough for QProcess and the sockets.
QTEST_GUILESS_MAIN(TestSimCommandLine)
#include "tst_simcommandline.moc"
