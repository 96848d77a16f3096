// delvo-cli for a person at a terminal and for scripts: the parameter list
// shows limits and factory values only where the kind has them, aligned on
// a terminal; the instrument password comes from a file, the environment or
// a question on the terminal without echo; the shell completes commands,
// options and profile names; the tool lists the catalogue's types.
#include "CliTestSupport.h"
#include "support/SimProcess.h"

#include "DelvoVersion.h"
#include "cli/CliOptions.h"
#include "cli/OutputFormat.h"
#include "cli/PinSource.h"
#include "model/TDevice.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

// Registering ParType and PinSources as metatypes lets them serve as QTest data-table columns,
// which QTest::addColumn and QFETCH require.
Q_DECLARE_METATYPE(ParType)
Q_DECLARE_METATYPE(PinSources)

namespace {

// Every run started by startCli gets this value as --timeout-ms, placed before the test's own
// arguments.
const QString kTimeoutMs = QStringLiteral("400");

// A pseudo-terminal for the tool's standard input and error: the test
// types on the master side and reads what the tool shows there.
class Terminal
{
public:
    // O_NOCTTY stops the test process from taking the pseudo-terminal as its controlling terminal.
    // The slave path is filled in only when posix_openpt, grantpt and unlockpt all succeed, so
    // IsValid is false after any failure. The master is made non-blocking so Screen's read loop
    // ends when nothing is pending instead of waiting.
    Terminal()
    {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
            slave_ = QString::fromLocal8Bit(::ptsname(master_));
        if (master_ >= 0)
            ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~Terminal()
    {
        if (master_ >= 0)
            ::close(master_);
    }
    // Copying is deleted because a copy would close the same master descriptor a second time.
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    bool IsValid() const { return !slave_.isEmpty(); }
    QString SlavePath() const { return slave_; }
    // The number of bytes written is discarded; the (void)! form keeps a warn_unused_result
    // warning quiet.
    void Type(const QByteArray& keys) const
    {
        (void)!::write(master_, keys.constData(), keys.size());
    }
    // Everything shown since the last call.
    QByteArray Screen()
    {
        char buffer[4096];
        // The loop reads until read returns 0, or -1 with EAGAIN once the non-blocking master has
        // nothing pending, and appends each chunk to shown_.
        for (ssize_t got; (got = ::read(master_, buffer, sizeof buffer)) > 0;)
            shown_.append(buffer, got);
        // shown_ is never cleared, so each return also holds all earlier output. This is why a
        // single contains("1234") check can prove the typed password was never shown at any
        // moment.
        return shown_;
    }
    // Whether the terminal echoes again (the tool gave its settings back).
    bool Echoes() const
    {
        // The slave is opened separately by path so its termios can be read after the tool has
        // exited and let go of it.
        const int slave = ::open(slave_.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        termios settings{};
        const bool ok = slave >= 0 && ::tcgetattr(slave, &settings) == 0;
        if (slave >= 0)
            ::close(slave);
        // The result is false if the open or tcgetattr fails. Otherwise it is true only when the
        // ECHO bit of c_lflag is set, meaning the tool restored echo after asking.
        return ok && (settings.c_lflag & ECHO);
    }

private:
    // A value of -1 means posix_openpt failed; the destructor then closes nothing.
    int master_ = -1;
    QString slave_;
    QByteArray shown_;
};

// The value column of the instrument's password parameter in a dump.
QString PassValue(const QString& dump)
{
    // The filter keeps only rows that begin with "Pass" followed by a tab, so a name such as
    // "Password" does not match.
    const QStringList rows =
        dump.split(u'\n').filter(QRegularExpression(QStringLiteral("^Pass\t")));
    // Any count other than exactly one matching row gives a null string. section(2, 2) takes the
    // third tab-separated cell, the value: "Pass\tt\t1234" gives "1234".
    return rows.size() == 1 ? rows.first().section(u'\t', 2, 2) : QString();
}

// The ask callback is left unset, because passwordSources installs its own recorder. An empty file
// string means no file was given.
PinSources Sources(std::optional<QString> option, QString file, std::optional<QString> environment)
{
    PinSources sources;
    sources.option = std::move(option);
    sources.file = std::move(file);
    sources.environment = std::move(environment);
    return sources;
}

} // namespace

class TestCliUsability : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void limitsAndFactoryValuesWhereTheKindHasThem_data();
    void limitsAndFactoryValuesWhereTheKindHasThem();
    void columnsAlignOnATerminal();

    void passwordSources_data();
    void passwordSources();
    void twoPasswordOptionsAreRefused();

    void shellCompletion_data();
    void shellCompletion();

    void typesOfTheCatalogue();
    void passwordForAProtectedInstrument_data();
    void passwordForAProtectedInstrument();
    void passwordAskedOnTheTerminalWithoutEcho();
    void interruptedPasswordQuestion();

private:
    QString work(const QString& name) const { return workDir.filePath(name); }
    // The tool on the test's data folder, with its own environment and
    // optionally the terminal as standard input and error.
    QProcess* startCli(const QStringList& arguments, const QProcessEnvironment& environment,
                       const Terminal* terminal = nullptr);
    CliResult finish(QProcess& process);

    // data is the profile folder every tool run is pointed at with --data-folder.
    std::unique_ptr<TestDataFolder> data;
    QTemporaryDir workDir;
    // protectedSim is a DT408 simulator with password protection on and password 1234. It is
    // reached through the pty link in the work folder.
    SimProcess protectedSim;
    // running holds only the most recent process. Each startCli call replaces it, and the previous
    // QProcess is destroyed.
    std::unique_ptr<QProcess> running;
};

void TestCliUsability::initTestCase()
{
    data = std::make_unique<TestDataFolder>();
    QVERIFY(data->IsValid());
    QVERIFY(workDir.isValid());
    // --pprot 1 with --pass 1234 makes the simulated instrument require a password. The right.txt
    // file and the environment rows use that same value.
    QVERIFY2(protectedSim.start({"--data", QStringLiteral(DELVO_DATA_DIR), "--type", "DT408",
                                 "--pty-link", work("ttyPROT"), "--pprot", "1", "--pass", "1234",
                                 "--seed", "1"}),
             qPrintable(protectedSim.error()));
    data->AddProfile("Piec 1", {{"Type", "DT408"},
                                {"Engine", "0"},
                                {"COM", "Symulator (" + work("ttyPROT") + ")"},
                                {"adrModbus", "1"}});
    // "Hala" is only ever listed, in the completion rows, so its address does not need to answer.
    data->AddProfile("Hala", {{"Type", "DT408"}, {"Engine", "1"}, {"IP", "127.0.0.1"}});
}

void TestCliUsability::cleanupTestCase()
{
    protectedSim.stop();
}

QProcess* TestCliUsability::startCli(const QStringList& arguments,
                                     const QProcessEnvironment& environment,
                                     const Terminal* terminal)
{
    // Returning a raw pointer is acceptable because the member keeps the process alive until the
    // next startCli call or the end of the test object.
    running = std::make_unique<QProcess>();
    DieWithTheTest(*running);
    running->setProcessEnvironment(environment);
    if (terminal) {
        // Standard input and standard error both go to the pty slave, while standard output stays
        // a pipe. result.out therefore holds only the dump, and the prompt appears on the
        // terminal.
        running->setStandardInputFile(terminal->SlavePath());
        running->setStandardErrorFile(terminal->SlavePath(), QIODevice::Append);
    }
    // The tool is expected next to the test binary. The fixed --data-folder and --timeout-ms
    // options always come before the caller's arguments.
    running->start(QCoreApplication::applicationDirPath() + QStringLiteral("/delvo-cli"),
                   QStringList{"--data-folder", data->Path(), "--timeout-ms", kTimeoutMs} +
                       arguments);
    return running.get();
}

CliResult TestCliUsability::finish(QProcess& process)
{
    CliResult result;
    // After 30 s without an exit, the process is killed and given 3 s to end. exitCode becomes -1
    // for any abnormal exit, including that kill.
    result.finished = process.waitForFinished(30000);
    if (!result.finished) {
        process.kill();
        process.waitForFinished(3000);
    }
    // On a terminal run, err is empty because standard error went to the pty, not a pipe.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

void TestCliUsability::limitsAndFactoryValuesWhereTheKindHasThem_data()
{
    QTest::addColumn<ParType>("kind");
    // A null string in these columns means the kind shows no such value at all. An empty string
    // would mean an empty value instead.
    QTest::addColumn<QString>("min"); // null: none
    QTest::addColumn<QString>("max");
    QTest::addColumn<QString>("factory");
    using enum ParType;
    // The expected numbers match the raw -50, 1200 and 20 that the test sets for every kind other
    // than ptMper.
    QTest::newRow("number") << ptDigit << "-50"
                            << "1200"
                            << "20";
    QTest::newRow("32-bit number") << ptLong << "-50"
                                   << "1200"
                                   << "20";
    // For ptMper the test sets 10 and 3600. These appear as seconds formatted as a period: 10
    // becomes 00:00:10, 3600 becomes 01:00:00, and factory 20 becomes 00:00:20.
    QTest::newRow("period") << ptMper << "00:00:10"
                            << "01:00:00"
                            << "00:00:20";
    // tfirm is 0 for kinds in ParKinds::Menu. Here the factory value is expected to be the first
    // vallit entry, "Pt100", and no limits are shown even though tmin and tmax are set.
    QTest::newRow("choice: the limits are indexes")
        << ptLiteral << QString() << QString() << "Pt100";
    QTest::newRow("IP address") << ptIP << QString() << QString() << "0.20.0.0";
    QTest::newRow("display format") << ptDotMno << QString() << QString() << QString();
    // The expected factory value equals defaulttext, not the number 20 in tfirm.
    QTest::newRow("network name") << ptNetBIOS << QString() << QString() << "DELVO";
    QTest::newRow("date and time") << ptDateTime << QString() << QString() << QString();
    QTest::newRow("measurement") << ptMeasure << QString() << QString() << QString();
}

void TestCliUsability::limitsAndFactoryValuesWhereTheKindHasThem()
{
    QFETCH(ParType, kind);
    QFETCH(QString, min);
    QFETCH(QString, max);
    QFETCH(QString, factory);
    TDevice device;
    // Every field is set regardless of kind. Each row therefore checks that a kind leaves out the
    // values it does not have, instead of relying on them being unset.
    TParametr* p = device.AppendParameter(kind);
    p->Name = QStringLiteral("P");
    p->tmin.setI(0, kind == ParType::ptMper ? 10 : -50);
    p->tmax.setI(0, kind == ParType::ptMper ? 3600 : 1200);
    p->tfirm.setI(0, ParKinds::Menu.contains(kind) ? 0 : 20);
    p->vallit = QStringList{"Pt100", "Pt1000"};
    p->defaulttext = QStringLiteral("DELVO");
    p->tval.setI(0, 1);

    // This converts the table's null marker into the std::nullopt that ParameterRecord uses for a
    // missing value.
    const auto optional = [](const QString& text) {
        return text.isNull() ? std::nullopt : std::optional<QString>(text);
    };
    const ParameterRecord record = DescribeParameter(*p);
    QCOMPARE(record.min, optional(min));
    QCOMPARE(record.max, optional(max));
    QCOMPARE(record.factory, optional(factory));

    const QJsonObject entry = QJsonDocument::fromJson(DumpJson(device, std::nullopt))
                                  .object()[QStringLiteral("parameters")]
                                  .toArray()[0]
                                  .toObject();
    for (const auto& [key, text] : {std::pair{"min", min}, {"max", max}, {"factory", factory}}) {
        const QJsonValue value = entry[QLatin1String(key)];
        // entry is const, so a key that is absent comes back as Undefined, which is not isNull().
        // A missing value must therefore be present in the JSON as an explicit null.
        QVERIFY2(text.isNull() ? value.isNull() : value == QJsonValue(text), key);
    }
    // Row 0 is the header. Cells from index 4 onward are min, max and factory. A null expected
    // string compares equal to an empty cell.
    const QStringList row = DumpTable(device)[1].split(u'\t');
    QCOMPARE(row.mid(4), (QStringList{min, max, factory}));
}

void TestCliUsability::columnsAlignOnATerminal()
{
    // Each column except the last is padded to its widest cell plus two spaces, counted in
    // characters. Column one is 5 wide, giving 7; column two is 18 wide, giving 20. "X" followed
    // by 26 spaces and "1" shows this. Tabs inside cells become spaces, and trailing empty cells
    // leave no trailing spaces.
    QCOMPARE(AlignColumns({{"Nazwa", "Opis", "Wartość"},
                           {"TempZ", "Temperatura zadana", "21,5"},
                           {"Łącze", "Tryb\tpracy", ""},
                           {"X", "", "1"}}),
             (QStringList{"Nazwa  Opis                Wartość", "TempZ  Temperatura zadana  21,5",
                          "Łącze  Tryb pracy", "X                          1"}));

    TDevice device;
    TParametr* p = device.AppendParameter(ParType::ptIP);
    p->Name = QStringLiteral("IP");
    p->title = QStringLiteral("Adres");
    // The default layout separates cells with tabs. TableLayout::Aligned pads with spaces instead,
    // as checked on the next lines.
    const QStringList aligned = DumpTable(device, TableLayout::Aligned);
    QCOMPARE(aligned.size(), 2);
    QVERIFY(!aligned[0].contains(u'\t'));
    // the value column starts at the same place in every row
    QCOMPARE(aligned[1].indexOf(QStringLiteral("0.0.0.0")),
             aligned[0].indexOf(DumpTable(device)[0].section(u'\t', 2, 2)));
}

void TestCliUsability::passwordSources_data()
{
    QTest::addColumn<PinSources>("sources");
    QTest::addColumn<bool>("protectedInstrument");
    // A null pin means ChoosePin picks none. An empty error means no error. asked records whether
    // the terminal callback ran.
    QTest::addColumn<QString>("pin"); // null: none
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("asked");

    const QString file = work("pin.txt");
    const QString missing = work("no-such-pin.txt");
    // The option wins even though the environment also holds a value.
    QTest::newRow("option") << Sources("1111", {}, "2222") << true << "1111"
                            << "" << false;
    // Only the first line of the file is used, and its CRLF ending is dropped: "0042\r\n..." gives
    // "0042".
    QTest::newRow("file: its first line") << Sources({}, file, "2222") << true << "0042"
                                          << "" << false;
    // A file that cannot be read is an error even when no password is needed, and the environment
    // is not consulted.
    QTest::newRow("file that cannot be read, even for an open instrument")
        << Sources({}, missing, {}) << false << QString()
        << "Nie można odczytać pliku hasła: " + missing << false;
    QTest::newRow("environment") << Sources({}, {}, "2222") << true << "2222"
                                 << "" << false;
    // The terminal is asked only when option, file and environment are all missing and the
    // instrument is protected.
    QTest::newRow("terminal asked last") << Sources({}, {}, {}) << true << "7777"
                                         << "" << true;
    QTest::newRow("terminal not asked for an open instrument")
        << Sources({}, {}, {}) << false << QString() << "" << false;
}

void TestCliUsability::passwordSources()
{
    QFETCH(PinSources, sources);
    QFETCH(bool, protectedInstrument);
    QFETCH(QString, pin);
    QFETCH(QString, error);
    QFETCH(bool, asked);
    QFile file(work("pin.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is rewritten for every row. CRLF line endings check that the carriage return is
    // stripped, not kept in the pin.
    file.write("0042\r\nsecond line\r\n");
    file.close();
    bool wasAsked = false;
    // The callback records that it was called, so a row can fail when the terminal is asked
    // although it should not be.
    sources.ask = [&] {
        wasAsked = true;
        return std::optional<QString>(QStringLiteral("7777"));
    };
    const PinChoice choice = ChoosePin(sources, protectedInstrument);
    QCOMPARE(choice.pin, pin.isNull() ? std::nullopt : std::optional<QString>(pin));
    QCOMPARE(choice.error, error);
    QCOMPARE(wasAsked, asked);
}

void TestCliUsability::twoPasswordOptionsAreRefused()
{
    // The error must name both options together, in the order the parser reports them.
    const ParsedCli both =
        ParseCliArguments({"dump", "P", "--password", "1234", "--password-file", work("pin.txt")});
    QVERIFY(!both.options);
    QVERIFY2(both.error.contains(QStringLiteral("--password, --password-file")),
             qPrintable(both.error));
    const ParsedCli file = ParseCliArguments({"dump", "P", "--password-file", work("pin.txt")});
    QVERIFY2(file.options, qPrintable(file.error));
    // Only passwordFile is filled in; the password stays unset until the file is read.
    QCOMPARE(file.options->passwordFile, work("pin.txt"));
    QVERIFY(!file.options->password);
}

void TestCliUsability::shellCompletion_data()
{
    // "<data>" stands for the data folder's path and is substituted in shellCompletion.
    QTest::addColumn<QStringList>("words"); // after delvo-cli; the last is being completed
    QTest::addColumn<QStringList>("offered");
    // An empty word to complete offers every command name the tool knows.
    QTest::newRow("commands") << QStringList{""} << CliCommandNames();
    QTest::newRow("options") << QStringList{"--"} << CliOptionNames();
    QTest::newRow("options of a command")
        << QStringList{"dump", "X", "--j"} << QStringList{"--json"};
    // Profile names come from the folder given with --data-folder. The space in "Piec 1" is
    // escaped with a backslash for the shell.
    QTest::newRow("profile names, quoted for the shell")
        << QStringList{"--data-folder", "<data>", "identify", ""}
        << QStringList{"Piec\\ 1", "Hala"};
    // The --data-folder=<data> form must be understood too, and the value after --timeout-ms must
    // not be taken for a command.
    QTest::newRow("a profile begun")
        << QStringList{"--data-folder=<data>", "--timeout-ms", "5", "dump", "Pie"}
        << QStringList{"Piec\\ 1"};
    // Once the command and its profile are both given, nothing more is offered.
    QTest::newRow("nothing after a complete command line")
        << QStringList{"--data-folder", "<data>", "identify", "Hala", ""} << QStringList{};
}

void TestCliUsability::shellCompletion()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, offered);
    const QString completion =
        QStringLiteral(DELVO_SOURCE_DIR "/packaging/delvo-cli.bash-completion");
    const QString helpers = QStringLiteral("/usr/share/bash-completion/bash_completion");
    // The completion script depends on the bash-completion helpers, so the test is skipped when
    // they are absent.
    if (!QFileInfo::exists(helpers))
        QSKIP("bash-completion is not installed");
    words.replaceInStrings(QStringLiteral("<data>"), data->Path());
    // The tool's path becomes COMP_WORDS[0], as it would in a real shell.
    words.prepend(QCoreApplication::applicationDirPath() + QStringLiteral("/delvo-cli"));

    // the words are passed as the script's arguments, so no quoting is needed
    const QString script = QStringLiteral("source \"$1\"; source \"$2\"; shift 2;"
                                          "COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1));"
                                          "COMP_LINE=\"$*\"; COMP_POINT=${#COMP_LINE};"
                                          "_delvo_cli; printf '%s\\n' \"${COMPREPLY[@]}\"");
    QProcess bash;
    DieWithTheTest(bash);
    // After the two files are sourced, "shift 2" leaves only the words. COMP_CWORD points at the
    // last word and COMP_POINT sits at the end of the line, as when Tab is pressed there.
    bash.start(QStringLiteral("bash"),
               QStringList{"-c", script, "bash", helpers, completion} + words);
    QVERIFY(bash.waitForFinished(20000));
    QCOMPARE(bash.exitCode(), 0);
    QStringList got =
        QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Both lists are sorted, so the order of the offers does not matter.
    got.sort();
    offered.sort();
    QCOMPARE(got, offered);
}

void TestCliUsability::typesOfTheCatalogue()
{
    QProcess* cli = startCli({"types"}, QProcessEnvironment::systemEnvironment());
    const CliResult result = finish(*cli);
    QVERIFY2(result.exitCode == 0, qPrintable(result.Describe()));
    // The whole text is compared, so the order of the types and the final newline both matter.
    QCOMPARE(result.out, QStringLiteral("DT408\nDA404E\nDT416T\nDR102\n"));
}

void TestCliUsability::passwordForAProtectedInstrument_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Null means the variable is removed; a non-null value is inserted.
    QTest::addColumn<QString>("variable"); // DELVO_PASSWORD; null: unset
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("from a file") << QStringList{"--password-file", "<pin>"} << QString() << 0
                                 << QString();
    QTest::newRow("from the environment") << QStringList{} << "1234" << 0 << QString();
    QTest::newRow("wrong in the environment") << QStringList{} << "4321" << 2 << "Wrong password";
    // Standard input is a QProcess pipe here, not a terminal, so the tool cannot ask. The error is
    // expected to point at --password-file.
    QTest::newRow("none, and no terminal to ask")
        << QStringList{} << QString() << 2 << "--password-file";
    // A correct environment value does not save the run. A missing file is an error by itself, as
    // in passwordSources.
    QTest::newRow("file that does not exist")
        << QStringList{"--password-file", "<missing>"} << "1234" << 2 << "password file";
}

void TestCliUsability::passwordForAProtectedInstrument()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, variable);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFile pin(work("right.txt"));
    QVERIFY(pin.open(QIODevice::WriteOnly));
    pin.write("1234\n");
    pin.close();
    arguments.replaceInStrings(QStringLiteral("<pin>"), work("right.txt"));
    arguments.replaceInStrings(QStringLiteral("<missing>"), work("missing.txt"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The variable is removed first so a value in the test runner's own environment cannot change
    // the result.
    environment.remove(QLatin1String(kPasswordVariable));
    if (!variable.isNull())
        environment.insert(QLatin1String(kPasswordVariable), variable);

    const CliResult result =
        finish(*startCli(QStringList{"dump", "Piec 1"} + arguments, environment));
    QVERIFY2(result.exitCode == exitCode, qPrintable(result.Describe()));
    if (exitCode == 0) {
        // The dump shows the protected instrument's Pass parameter, which is expected to hold the
        // password that was used.
        QCOMPARE(PassValue(result.out), QStringLiteral("1234"));
    } else {
        // A failure must produce exactly one line on standard error.
        QCOMPARE(result.ErrLines().size(), 1);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
    }
}

void TestCliUsability::passwordAskedOnTheTerminalWithoutEcho()
{
    Terminal terminal;
    QVERIFY(terminal.IsValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QLatin1String(kPasswordVariable));
    QProcess* cli = startCli({"dump", "Piec 1"}, environment, &terminal);
    // The prompt arrives on the pty through standard error. QTRY polls Screen for up to 20 s while
    // the tool starts and opens the instrument.
    QTRY_VERIFY_WITH_TIMEOUT(terminal.Screen().contains("Device password: "), 20000);
    terminal.Type("1234\n");
    const CliResult result = finish(*cli);
    QVERIFY2(result.exitCode == 0, qPrintable(result.Describe() + terminal.Screen()));
    QCOMPARE(PassValue(result.out), QStringLiteral("1234"));
    // The dump went to the stdout pipe, and Screen holds everything ever shown. Any "1234" on the
    // terminal can therefore only be an echo of the typed keys.
    QVERIFY2(!terminal.Screen().contains("1234"), terminal.Screen().constData());
    QVERIFY(terminal.Echoes());
}

void TestCliUsability::interruptedPasswordQuestion()
{
    Terminal terminal;
    QVERIFY(terminal.IsValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QLatin1String(kPasswordVariable));
    QProcess* cli = startCli({"dump", "Piec 1"}, environment, &terminal);
    QTRY_VERIFY_WITH_TIMEOUT(terminal.Screen().contains("Device password: "), 20000);
    // Half a password is typed without Enter, so the signal arrives while the tool is still
    // reading it.
    terminal.Type("12");
    ::kill(pid_t(cli->processId()), SIGINT);
    const CliResult result = finish(*cli);
    // The expected 130 is 128 plus SIGINT's number, 2. Standard output must stay empty, and echo
    // must be back on even after the interruption.
    QVERIFY2(result.exitCode == 130, qPrintable(result.Describe()));
    QVERIFY(result.out.isEmpty());
    QVERIFY(terminal.Echoes());
}

// The GUI-less main creates a QCoreApplication, which applicationDirPath in startCli and
// shellCompletion relies on.
QTEST_GUILESS_MAIN(TestCliUsability)
#include "tst_cli_usability.moc"
