// The parts of delvo-cli that need no instrument: the command line, where
// its files are looked for, one-line messages, and the output formats whose
// exact form scripts rely on (CSV, parameter records, verification).
#include "cli/CliEnvironment.h"
#include "cli/CliMessages.h"
#include "cli/CliOptions.h"
#include "cli/OutputFormat.h"
#include "model/TDevice.h"
#include "util/TextFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Registering CliCommand as a metatype lets it serve as a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(CliCommand)

class TestCliParts : public QObject
{
    Q_OBJECT

private slots:
    void goodCommandLines_data();
    void goodCommandLines();
    void badCommandLines_data();
    void badCommandLines();
    void dataFolderBeforeParsing_data();
    void dataFolderBeforeParsing();

    void foldersAsTheProgramResolvesThem();
    void settingsAreOnlyRead();

    void messagesBecomeOneLine_data();
    void messagesBecomeOneLine();

    void csvQuotesWhatNeedsIt();
    void parameterRecords();
    void verificationComparesRegisterWords();
};

// Each row holds the arguments, the command they should parse to, and the profile and folder
// positionals. An empty string means the command takes none.
void TestCliParts::goodCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CliCommand>("command");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("folder");
    QTest::newRow("profiles") << QStringList{"profiles"} << CliCommand::Profiles << ""
                              << "";
    QTest::newRow("options before the command")
        << QStringList{"--data-folder", "/d", "identify", "Hala 3"} << CliCommand::Identify
        << "Hala 3"
        << "";
    QTest::newRow("read-config") << QStringList{"read-config", "P", "/cfg", "--overwrite"}
                                 << CliCommand::ReadConfig << "P"
                                 << "/cfg";
    QTest::newRow("write-config") << QStringList{"write-config", "P", "/cfg", "--verify"}
                                  << CliCommand::WriteConfig << "P"
                                  << "/cfg";
    QTest::newRow("monitor") << QStringList{"monitor", "P", "--sweeps=3", "--csv", "m.csv"}
                             << CliCommand::Monitor << "P"
                             << "";
}

void TestCliParts::goodCommandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(CliCommand, command);
    QFETCH(QString, profile);
    QFETCH(QString, folder);
    // "--password 0042" is appended after every row's arguments. So each command must accept
    // --password, and options may come after the positionals.
    const ParsedCli parsed = ParseCliArguments(arguments + QStringList{"--password", "0042"});
    QVERIFY2(parsed.options, qPrintable(parsed.error));
    QCOMPARE(parsed.options->command, command);
    QCOMPARE(parsed.options->profile, profile);
    QCOMPARE(parsed.options->folder, folder);
    QCOMPARE(parsed.options->password, std::optional<QString>(QStringLiteral("0042")));
    // Only the monitor row gives --sweeps and --csv, so those two fields are checked just for it.
    if (command == CliCommand::Monitor) {
        QCOMPARE(parsed.options->sweeps, std::optional<int>(3));
        QCOMPARE(parsed.options->csvFile, QStringLiteral("m.csv"));
    }
    // --verify appears only in the write-config row and --overwrite only in the read-config row.
    // Each flag must therefore be true for exactly that command and false for all the others.
    QCOMPARE(parsed.options->verify, command == CliCommand::WriteConfig);
    QCOMPARE(parsed.options->overwrite, command == CliCommand::ReadConfig);
}

// Each row pairs bad arguments with a fragment the error must contain. Matching is by contains, so
// a fragment such as "read-config" only requires the command name somewhere in the message.
void TestCliParts::badCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::newRow("nothing") << QStringList{} << "Podaj polecenie";
    QTest::newRow("unknown command") << QStringList{"format", "P"} << "Nieznane polecenie: format";
    QTest::newRow("too few arguments") << QStringList{"read-config", "P"} << "read-config";
    QTest::newRow("too many arguments") << QStringList{"identify", "P", "Q"} << "identify";
    // The argument count is right here; the empty profile name itself is what gets rejected.
    QTest::newRow("empty profile") << QStringList{"dump", ""} << "konfiguracji połączenia";
    QTest::newRow("option of another command")
        << QStringList{"identify", "P", "--json"} << "Opcja nie dotyczy polecenia identify: --json";
    QTest::newRow("sweeps not a number")
        << QStringList{"monitor", "P", "--sweeps", "x"} << "--sweeps: x";
    QTest::newRow("negative time-out")
        << QStringList{"identify", "P", "--timeout-ms", "-5"} << "--timeout-ms: -5";
    // 70000 is above 65535, the largest 16-bit port number.
    QTest::newRow("port out of range")
        << QStringList{"identify", "P", "--udp-local-port", "70000"} << "--udp-local-port: 70000";
    QTest::newRow("value missing") << QStringList{"identify", "P", "--log"} << "--log";
    QTest::newRow("unknown option")
        << QStringList{"profiles", "--quiet"} << "Nieznana opcja: quiet";
}

void TestCliParts::badCommandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    const ParsedCli parsed = ParseCliArguments(arguments);
    QVERIFY(!parsed.options);
    QVERIFY2(parsed.error.contains(error), qPrintable(parsed.error));
    // Every parse error must fit on one line, as the tool tests expect exactly one stderr line for
    // each refusal.
    QVERIFY(!parsed.error.contains(u'\n'));
}

// PeekDataFolder finds --data-folder without a full parse. It takes the separate and the joined
// form at any position, and the last occurrence wins. With none it gives an empty string.
void TestCliParts::dataFolderBeforeParsing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("folder");
    QTest::newRow("none") << QStringList{"profiles"} << "";
    QTest::newRow("separate value") << QStringList{"--data-folder", "/a", "profiles"} << "/a";
    QTest::newRow("joined value") << QStringList{"profiles", "--data-folder=/b"} << "/b";
    QTest::newRow("the last one counts")
        << QStringList{"--data-folder", "/a", "--data-folder=/b"} << "/b";
}

void TestCliParts::dataFolderBeforeParsing()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, folder);
    QCOMPARE(PeekDataFolder(arguments), folder);
}

// start.ini beside the program names the data folder unless --data-folder
// does; DelvoCFG.ini is looked for in the data folder's CFG when it exists.
void TestCliParts::foldersAsTheProgramResolvesThem()
{
    // app stands for the program's own folder and holds start.ini. data gets a CFG subfolder so
    // that the CFG branch is taken.
    QTemporaryDir app;
    QTemporaryDir data;
    QVERIFY(QDir(data.path()).mkdir("CFG"));
    // writeLines1250 gives an empty string when it succeeds, hence the isEmpty check.
    QVERIFY(TextFiles::writeLines1250(app.filePath("start.ini"),
                                      {"[options]", "DelvoFolder=" + data.path()})
                .isEmpty());

    // An empty data-folder argument means --data-folder was not given, so DelvoFolder from
    // start.ini decides.
    const auto fromStartIni = ResolveCliEnvironment(app.path(), QString());
    QVERIFY(fromStartIni);
    // Resolved folders end with a slash, and devicecfg/ is derived under the data folder even
    // though this test never creates it. The profiles file is device.ini in the data folder.
    QCOMPARE(fromStartIni->folders.DataFolder, data.path() + u'/');
    QCOMPARE(fromStartIni->folders.CfgFolder, data.path() + QStringLiteral("/CFG/"));
    QCOMPARE(fromStartIni->folders.DeviceCfgFolder, data.path() + QStringLiteral("/devicecfg/"));
    QCOMPARE(fromStartIni->ProfilesFile(), data.path() + QStringLiteral("/device.ini"));

    QTemporaryDir other;
    // A given folder overrides start.ini. That folder has no CFG, so CfgFolder falls back to the
    // program folder.
    const auto given = ResolveCliEnvironment(app.path(), other.path());
    QVERIFY(given);
    QCOMPARE(given->folders.DataFolder, other.path() + u'/');
    QCOMPARE(given->folders.CfgFolder, app.path() + u'/'); // no CFG there
}

void TestCliParts::settingsAreOnlyRead()
{
    // The program folder and the data folder are the same here, so DelvoCFG.ini is looked for in
    // that folder's CFG.
    QTemporaryDir data;
    QVERIFY(QDir(data.path()).mkdir("CFG"));
    const QString settings = data.filePath("CFG/DelvoCFG.ini");
    // Lang=pol is expected to resolve to "pl", OkresM to a 2500 ms monitor interval, and Param=73
    // to passwordServiceValue being set.
    const QStringList lines{"[Konfiguracja]", "Lang=pol", "OkresM=2500", "Param=73"};
    QVERIFY(TextFiles::writeLines1250(settings, lines).isEmpty());

    const auto environment = ResolveCliEnvironment(data.path(), data.path());
    QVERIFY(environment);
    QCOMPARE(environment->language, QStringLiteral("pl"));
    QCOMPARE(environment->monitIntervalMs, 2500);
    QVERIFY(environment->passwordServiceValue);
    // The settings file must read back with exactly the lines it was written with, so resolving
    // never rewrites it.
    QCOMPARE(TextFiles::readLines1250(settings), std::optional<QStringList>(lines));

    // With Lang=de and no Param line, the language falls back to "en" and the service value is
    // unset.
    QVERIFY(TextFiles::writeLines1250(settings, {"[Konfiguracja]", "Lang=de"}).isEmpty());
    const auto defaults = ResolveCliEnvironment(data.path(), data.path());
    QCOMPARE(defaults->language, QStringLiteral("en"));
    QVERIFY(!defaults->passwordServiceValue);
}

void TestCliParts::messagesBecomeOneLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    // Lone CRs, CR LF, LF and runs of blanks each collapse to one space, and the ends are trimmed.
    // For example, "a \r\n b\n\nc " becomes "a b c".
    QTest::newRow("carriage returns") << "Brak odpowiedzi urządzenia.\rSprawdź:\rnr portu"
                                      << "Brak odpowiedzi urządzenia. Sprawdź: nr portu";
    QTest::newRow("CR LF and blanks around") << "a \r\n b\n\nc "
                                             << "a b c";
    QTest::newRow("leading blank") << " Brak pliku"
                                   << "Brak pliku";
}

void TestCliParts::messagesBecomeOneLine()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    QCOMPARE(CliMessages::OneLine(text), line);
}

void TestCliParts::csvQuotesWhatNeedsIt()
{
    // The title holds a comma and quotes, so its header cell is quoted with the inner quotes
    // doubled. The unit is added in brackets, and Stan, which has no unit, gets no brackets.
    TDevice device;
    TParametr* t = device.AppendDataEntry(ParType::ptHex);
    t->title = QStringLiteral("Temp, \"zewn.\"");
    t->munit = QStringLiteral("°C");
    t->tval.wr[0] = 215;
    TParametr* state = device.AppendDataEntry(ParType::ptHex);
    state->title = QStringLiteral("Stan");
    state->tval.wr[0] = 3;

    QCOMPARE(CsvHeader(device), QStringLiteral("time,\"Temp, \"\"zewn.\"\" [°C]\",Stan"));
    // An offset of 3600 s prints as +01:00. Times appear in ISO form with milliseconds, both in
    // the CSV row and as the sweep's first line.
    const QDateTime at(QDate(2024, 3, 7), QTime(14, 5, 9, 120), Qt::OffsetFromUTC, 3600);
    QCOMPARE(CsvRow(device, at), QStringLiteral("2024-03-07T14:05:09.120+01:00,215,3"));
    // A sweep is its time line followed by one line per value, indented two spaces as "title:
    // value unit". Stan has no unit, so nothing follows its value.
    QCOMPARE(SweepLines(device, at), (QStringList{"2024-03-07T14:05:09.120+01:00",
                                                  "  Temp, \"zewn.\": 215 °C", "  Stan: 3"}));
}

// Register kinds list their words; a password text is its value; texts
// have no words.
void TestCliParts::parameterRecords()
{
    TDevice device;
    TParametr* count = device.AppendParameter(ParType::ptLong);
    count->Name = QStringLiteral("CNT");
    count->adr = 12;
    // 70000 = 1·65536 + 4464, so the long's two register words are 4464 and then 1, low word
    // first.
    count->tval.setI(0, 70000);
    TParametr* pass = device.AppendParameter(ParType::ptIniPass);
    pass->Name = QStringLiteral("WebPass");
    pass->text = QStringLiteral("s3cret");

    const ParameterRecord counter = DescribeParameter(*count);
    QCOMPARE(counter.kind, QStringLiteral("ptLong"));
    QCOMPARE(counter.address, 12);
    QCOMPARE(counter.words, (QVector<quint16>{4464, 1}));
    const ParameterRecord text = DescribeParameter(*pass);
    QCOMPARE(text.value, QStringLiteral("s3cret"));
    QVERIFY(text.words.isEmpty());

    const QStringList table = DumpTable(device);
    QCOMPARE(table.size(), 3);
    QCOMPARE(table[1].split(u'\t').value(3), QStringLiteral("4464 1"));
}

// What the write put on the wire against what reads back: a period counts
// in units of its factor, and a change of either word of a long shows.
void TestCliParts::verificationComparesRegisterWords()
{
    TDevice device;
    TParametr* period = device.AppendParameter(ParType::ptMper);
    period->Name = QStringLiteral("Per");
    // The period goes on the wire in units of its factor: 3600 / 60 = 60, the single word expected
    // below.
    period->factor = 60;
    period->tmax.setI(0, 65535);
    period->tval.wr[0] = 3600;
    TParametr* count = device.AppendParameter(ParType::ptLong);
    count->Name = QStringLiteral("CNT");
    count->tval.setI(0, 70000);
    // A text parameter, even when marked changed, is not written as registers. So only two of the
    // three come back.
    TParametr* untouched = device.AppendParameter(ParType::ptIniString);
    untouched->Name = QStringLiteral("Site");
    // Every parameter is marked changed, so only its kind decides whether it is written.
    for (const auto& p : device.par)
        p->changed = true;

    const QVector<WrittenParameter> written = ChangedRegisterParameters(device);
    QCOMPARE(written.size(), 2);
    QCOMPARE(written[0].words, QVector<quint16>{60});
    // Nothing has changed since the write, so comparing the device with what was written finds no
    // difference.
    QVERIFY(VerifyDifferences(device, written).isEmpty());

    // Zeroing the high word turns 70000 into 4464. The difference names the parameter, shows the
    // written words [4464 1], and ends with the words read back, [4464 0].
    count->tval.wr[1] = 0;
    const QStringList differences = VerifyDifferences(device, written);
    QCOMPARE(differences.size(), 1);
    QVERIFY2(differences[0].startsWith("CNT: ") && differences[0].contains("[4464 1]") &&
                 differences[0].endsWith("[4464 0]"),
             qPrintable(differences[0]));
}

QTEST_GUILESS_MAIN(TestCliParts)
#include "tst_cli_parts.moc"
