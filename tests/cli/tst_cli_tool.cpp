// delvo-cli as a user runs it, against the virtual instrument over a real
// pseudo-terminal, loopback Modbus TCP and loopback UDP: the configuration
// round trip on each transport, identification and monitoring, the password
// path, and the exit codes of bad input and of an instrument that does not
// answer.
#include "CliTestSupport.h"
#include "support/SimProcess.h"

#include "util/TextFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

enum Transport { Rtu, Tcp, Udp };

} // namespace

class TestCliTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void configurationRoundTrip_data();
    void configurationRoundTrip();
    void identifyAndMonitor_data();
    void identifyAndMonitor();
    void protectedInstrument_data();
    void protectedInstrument();

    void badInput_data();
    void badInput();
    void badFoldersAfterConnecting();
    void instrumentThatDoesNotAnswer_data();
    void instrumentThatDoesNotAnswer();

private:
    // The tool with the test's data folder and short time-outs.
    CliResult cli(const QStringList& arguments) const;
    // All work files go in one temporary folder that lasts for the whole test case.
    QString work(const QString& name) const { return workDir.filePath(name); }

    // The data folder is built in initTestCase, where QVERIFY can stop the run if it is not valid.
    std::unique_ptr<TestDataFolder> data;
    QTemporaryDir workDir;
    CliInstruments instruments;
    // A fourth simulator, separate from the three instruments, that requires a password and serves
    // the protectedInstrument rows.
    SimProcess protectedSim;
};

void TestCliTool::initTestCase()
{
    data = std::make_unique<TestDataFolder>();
    QVERIFY(data->IsValid());
    QVERIFY(workDir.isValid());
    // Every simulator gets the same --seed 1 whatever its profile.
    const QString started = instruments.Start(*data, workDir.path(), [](const QString&) {
        return QStringList{QStringLiteral("--seed"), QStringLiteral("1")};
    });
    QVERIFY2(started.isEmpty(), qPrintable(started));
    // Started with --pass 1234, the password the "right" row gives. Its pty link sits in the work
    // folder so the Protected profile can name it.
    QVERIFY2(protectedSim.start({"--data", QStringLiteral(DELVO_DATA_DIR), "--type", "DT408",
                                 "--pty-link", work("ttyPROT"), "--pprot", "1", "--pass", "1234",
                                 "--seed", "1"}),
             qPrintable(protectedSim.error()));
    // These profiles are appended after the three that Start added.
    data->AddProfile("Protected", {{"Type", "DT408"},
                                   {"Engine", "0"},
                                   {"COM", "Symulator (" + work("ttyPROT") + ")"},
                                   {"adrModbus", "1"}});
    // Nothing listens on the discard port of the loopback.
    data->AddProfile("Silent",
                     {{"Type", "DA404E"}, {"Engine", "1"}, {"IP", "127.0.0.1"}, {"Port", "9"}});
    // The COM path is never created, which gives the "port does not exist" row of
    // instrumentThatDoesNotAnswer.
    data->AddProfile(
        "NoPort", {{"Type", "DT408"}, {"Engine", "0"}, {"COM", "Nic (" + work("nothing") + ")"}});
}

void TestCliTool::cleanupTestCase()
{
    // Runs once after all tests. It stops the three instruments and the protected simulator.
    instruments.Stop();
    protectedSim.stop();
}

CliResult TestCliTool::cli(const QStringList& arguments) const
{
    return instruments.Cli(arguments);
}

// Save the instrument's configuration, change one value in the .cfg file,
// write it back with verification, save again: the new value is there.
void TestCliTool::configurationRoundTrip_data()
{
    // For each transport: the profile, the .cfg and names file that read-config should produce, a
    // numeric key to change, and a line expected in the names file.
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("cfgFile");
    QTest::addColumn<QString>("namesFile");
    QTest::addColumn<QString>("key");
    // a text the names file can only have from the instrument's names source
    QTest::addColumn<QString>("textLine");
    QTest::newRow("RTU over a pty, names on the USB disk") << "Rtu"
                                                           << "DT408.cfg"
                                                           << "nazwy.ini"
                                                           << "RlHys1"
                                                           << "Miejsce=Hala";
    QTest::newRow("Modbus TCP, group names") << "Tcp"
                                             << "DT416T.cfg"
                                             << "names.ini"
                                             << "Hi7"
                                             << "Uzytkownik=admin";
    QTest::newRow("UDP, network name") << "Udp"
                                       << "DA404E.cfg"
                                       << "names.ini"
                                       << "Avg2"
                                       << "NetBIOSName=DA404E";
}

void TestCliTool::configurationRoundTrip()
{
    QFETCH(QString, profile);
    QFETCH(QString, cfgFile);
    QFETCH(QString, namesFile);
    QFETCH(QString, key);
    QFETCH(QString, textLine);
    // Separate before and after folders mean the second read cannot be mistaken for the edited
    // file.
    const QString before = work(profile + "-before");
    const QString after = work(profile + "-after");

    // read-config prints one saved path per line: the .cfg file, then the names file.
    const CliResult saved = cli({"read-config", profile, before});
    QVERIFY2(saved.exitCode == 0, qPrintable(saved.Describe()));
    QCOMPARE(saved.out.split(u'\n', Qt::SkipEmptyParts),
             (QStringList{before + u'/' + cfgFile, before + u'/' + namesFile}));
    const QStringList names =
        TextFiles::readLines1250(before + u'/' + namesFile).value_or(QStringList{});
    // The names file can only get this line from the instrument, so finding it shows the names
    // source was read over that transport.
    QVERIFY2(names.contains(textLine), qPrintable(names.join(u'|')));
    bool isNumber = false;
    // The key must hold an integer. Adding 5 makes the new value differ from the old one; for
    // example, 3 becomes 8.
    const int oldValue = IniValue(before + u'/' + cfgFile, key).toInt(&isNumber);
    QVERIFY2(isNumber, qPrintable(key));
    const QString newValue = QString::number(oldValue + 5);
    QVERIFY(SetIniValue(before + u'/' + cfgFile, key, newValue));

    // --verify reads the instrument back after writing and reports the result on stdout; stderr
    // must stay empty.
    const CliResult written = cli({"write-config", profile, before, "--verify"});
    QVERIFY2(written.exitCode == 0, qPrintable(written.Describe()));
    QVERIFY2(written.out.contains("Verification: no differences"), qPrintable(written.out));
    QVERIFY2(written.err.isEmpty(), qPrintable(written.err));

    const CliResult again = cli({"read-config", profile, after});
    QVERIFY2(again.exitCode == 0, qPrintable(again.Describe()));
    // Reading into a new folder shows that the changed value came back from the instrument, not
    // from the edited file.
    QCOMPARE(IniValue(after + u'/' + cfgFile, key), newValue);

    // Saving over a saved configuration needs --overwrite.
    const CliResult refused = cli({"read-config", profile, after});
    // The refusal is exit code 2 with a single stderr line. The same command with --overwrite then
    // succeeds on the existing folder.
    QCOMPARE(refused.exitCode, 2);
    QCOMPARE(refused.ErrLines().size(), 1);
    QVERIFY(cli({"read-config", profile, after, "--overwrite"}).exitCode == 0);
}

void TestCliTool::identifyAndMonitor_data()
{
    QTest::addColumn<QString>("profile");
    // code is the type code exactly as identify prints it; type is the device type name.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("type");
    QTest::newRow("RTU over a pty") << "Rtu"
                                    << "408"
                                    << "DT408";
    QTest::newRow("Modbus TCP") << "Tcp"
                                << "-24556"
                                << "DT416T";
    QTest::newRow("UDP") << "Udp"
                         << "404"
                         << "DA404E";
}

void TestCliTool::identifyAndMonitor()
{
    QFETCH(QString, profile);
    QFETCH(QString, code);
    QFETCH(QString, type);
    const CliResult identified = cli({"identify", profile});
    QVERIFY2(identified.exitCode == 0, qPrintable(identified.Describe()));
    QVERIFY2(identified.out.contains("Type code: " + code + u'\n'), qPrintable(identified.out));
    QVERIFY(identified.out.contains("Device type: " + type + u'\n'));

    const QString csv = work(profile + ".csv");
    // Two sweeps, 300 ms apart, written as CSV to a file in the work folder.
    const CliResult monitored =
        cli({"monitor", profile, "--sweeps", "2", "--interval", "300", "--csv", csv});
    QVERIFY2(monitored.exitCode == 0, qPrintable(monitored.Describe()));
    // UTF-8, CR LF, as the trend window records
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(!text.contains(QChar::ReplacementCharacter));
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));
    const QStringList rows = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // A header line plus one row for each of the two sweeps.
    QCOMPARE(rows.size(), 3);
    QVERIFY(rows[0].startsWith("time,"));
    // Every data row must have as many commas as the header, which holds only while no cell needs
    // quoting.
    const int columns = int(rows[0].count(u',')); // no title of the family holds a comma
    for (const QString& row : rows.mid(1)) {
        // The first cell of each row must parse as an ISO time with milliseconds.
        QVERIFY2(QDateTime::fromString(row.section(u',', 0, 0), Qt::ISODateWithMs).isValid(),
                 qPrintable(row));
        QCOMPARE(row.count(u','), columns);
    }
    // one time line per sweep on stdout, the values indented below it
    QCOMPARE(
        monitored.out.split(u'\n', Qt::SkipEmptyParts).filter(QRegularExpression("^\\d")).size(),
        2);
}

void TestCliTool::protectedInstrument_data()
{
    QTest::addColumn<QStringList>("password");
    QTest::addColumn<bool>("serviceValue"); // [Konfiguracja] Param skips the password
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("none given") << QStringList{} << false << 2 << "--password";
    QTest::newRow("wrong") << QStringList{"--password", "1243"} << false << 2 << "Wrong password";
    QTest::newRow("right") << QStringList{"--password", "1234"} << false << 0 << QString();
    QTest::newRow("none needed with the service value") << QStringList{} << true << 0 << QString();
}

void TestCliTool::protectedInstrument()
{
    QFETCH(QStringList, password);
    QFETCH(bool, serviceValue);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // The settings file is shared by all rows. It is restored right after the run, before any
    // check that could return early, so Param=73 never leaks into the rows that follow.
    const QString settings = data->FilePath("CFG/DelvoCFG.ini");
    const QStringList usual = TextFiles::readLines1250(settings).value_or(QStringList{});
    if (serviceValue)
        QVERIFY(TextFiles::writeLines1250(settings, usual + QStringList{"Param=73"}).isEmpty());
    // password is either empty or the --password option with its value, appended after the
    // profile.
    const CliResult dumped = cli(QStringList{"dump", "Protected"} + password);
    QVERIFY(TextFiles::writeLines1250(settings, usual).isEmpty());
    QVERIFY2(dumped.exitCode == exitCode, qPrintable(dumped.Describe()));
    if (exitCode != 0) {
        QCOMPARE(dumped.ErrLines().size(), 1);
        QVERIFY2(dumped.err.contains(message), qPrintable(dumped.err));
        QVERIFY(dumped.out.isEmpty());
        return;
    }
    const QStringList rows = dumped.out.split(u'\n', Qt::SkipEmptyParts);
    // Exactly one dump line starts with "Pass" and a tab. Its third tab-separated field must be
    // 1234, the password the instrument holds.
    const QStringList passRow = rows.filter(QRegularExpression("^Pass\t"));
    QCOMPARE(passRow.size(), 1);
    QCOMPARE(passRow.first().section(u'\t', 2, 2), QStringLiteral("1234"));
}

// Refused before anything is connected: one line on stderr, exit code 2.
void TestCliTool::badInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // Unlike the parser unit tests, these messages are matched in English.
    QTest::newRow("no command") << QStringList{} << "Give a command";
    QTest::newRow("unknown command") << QStringList{"erase", "Rtu"} << "Unknown command: erase";
    QTest::newRow("missing profile") << QStringList{"dump"} << "dump";
    QTest::newRow("option of another command")
        << QStringList{"dump", "Rtu", "--verify"} << "--verify";
    QTest::newRow("no sweeps") << QStringList{"monitor", "Rtu", "--sweeps", "0"} << "--sweeps";
    QTest::newRow("unknown option") << QStringList{"profiles", "--fast"} << "fast";
    // The data folder and the output and log files are all checked before any connection, so their
    // failures also give exit code 2.
    QTest::newRow("missing data folder")
        << QStringList{"--data-folder", "/nonexistent/data", "profiles"} << "/nonexistent/data";
    QTest::newRow("unknown profile") << QStringList{"identify", "Hala 9"} << "Hala 9";
    QTest::newRow("write from a missing folder")
        << QStringList{"write-config", "Rtu", "/nonexistent/cfg"} << "/nonexistent/cfg";
    QTest::newRow("csv file that cannot be written")
        << QStringList{"monitor", "Rtu", "--csv", "/nonexistent/m.csv"} << "/nonexistent/m.csv";
    QTest::newRow("log file that cannot be written")
        << QStringList{"identify", "Rtu", "--log", "/nonexistent/log.txt"}
        << "/nonexistent/log.txt";
}

void TestCliTool::badInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const CliResult result = cli(arguments);
    // Bad input is exit code 2, with a single stderr line and nothing on stdout.
    QVERIFY2(result.exitCode == 2, qPrintable(result.Describe()));
    QCOMPARE(result.ErrLines().size(), 1);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QVERIFY(result.out.isEmpty());
}

// Folders found wrong once the instrument (and so its file names) is known.
void TestCliTool::badFoldersAfterConnecting()
{
    // The tool has to connect to learn that the instrument is a DT416T before it can tell which
    // configuration file is missing.
    QVERIFY(QDir().mkpath(work("empty")));
    const CliResult noConfiguration = cli({"write-config", "Tcp", work("empty")});
    QCOMPARE(noConfiguration.exitCode, 2);
    QCOMPARE(noConfiguration.ErrLines(),
             QStringList{"delvo-cli: The chosen folder contains no configuration for DT416T"});

    // A configuration file of another instrument's keys: reported, nothing written.
    QVERIFY(TextFiles::writeLines1250(work("empty/DT416T.cfg"), {"[DT408]", "RlHys1=3"}).isEmpty());
    // The file holds keys of another type, so the DT416T parameters are missing and the write must
    // stop before anything is written.
    const CliResult foreign = cli({"write-config", "Tcp", work("empty")});
    QCOMPARE(foreign.exitCode, 2);
    QVERIFY2(foreign.err.contains("Missing parameters"), qPrintable(foreign.err));
    QVERIFY(!foreign.out.contains("Written"));
}

void TestCliTool::instrumentThatDoesNotAnswer_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("message");
    // One row uses a loopback UDP port with no listener, the other a serial port path that does
    // not exist.
    QTest::newRow("UDP port without instrument") << "Silent"
                                                 << "No answer from the device";
    QTest::newRow("serial port that does not exist") << "NoPort"
                                                     << "port does not exist";
}

void TestCliTool::instrumentThatDoesNotAnswer()
{
    QFETCH(QString, profile);
    QFETCH(QString, message);
    // A 100 ms time-out keeps the wait short. Both rows must end with exit code 3 and a single
    // stderr line.
    const CliResult result = cli({"identify", profile, "--timeout-ms", "100"});
    QVERIFY2(result.exitCode == 3, qPrintable(result.Describe()));
    QCOMPARE(result.ErrLines().size(), 1);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
}

QTEST_GUILESS_MAIN(TestCliTool)
#include "tst_cli_tool.moc"
