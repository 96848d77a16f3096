// The options dialog's core: the arrow position of the polling interval, what
// the dialog shows for a settings file, and what its OK writes and returns.
#include "app/AppSettings.h"
#include "app/EventLog.h"
#include "app/ProgramOptions.h"
#include "support/FileSizeLimit.h"
#include "support/RecordingMessages.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Lets OptionsOutcome be a column of okLanguage's data table.
Q_DECLARE_METATYPE(OptionsOutcome)

class TestProgramOptions : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void positionToInterval_data();
    void positionToInterval();
    void intervalToPosition_data();
    void intervalToPosition();

    void shownOptions_data();
    void shownOptions();
    void okWritesTheInterval_data();
    void okWritesTheInterval();
    void okWritesPriorityAndLog();
    void okLanguage_data();
    void okLanguage();
    void refusedFileCancels();
    void failurePartWayKeepsWhatWasWritten();

private:
    QString iniPath() const { return tmp->path() + QStringLiteral("/DelvoCFG.ini"); }
    void open(const QByteArray& konfiguracja);
    // Opens the file anew at each call, so checks read what SaveProgramOptions left on disk rather
    // than what settings holds in memory.
    TinifilePlus stored() const { return TinifilePlus(iniPath()); }
    QString storedKey(const QString& key) const
    {
        return stored().ReadString(QStringLiteral("Konfiguracja"), key, QStringLiteral("<none>"));
    }

    std::unique_ptr<QTemporaryDir> tmp;
    std::unique_ptr<RecordingMessages> messages;
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<EventLog> log;
};

void TestProgramOptions::init()
{
    SwitchLanguage(QStringLiteral("pl"));
    tmp = std::make_unique<QTemporaryDir>();
    // The old recorder is destroyed before the new one is made, so two recorders never exist at
    // once.
    messages.reset();
    messages = std::make_unique<RecordingMessages>();
    settings = std::make_unique<AppSettings>([](int) { return true; });
    log = std::make_unique<EventLog>();
}

void TestProgramOptions::cleanup()
{
    SwitchLanguage(QStringLiteral("pl"));
}

// A program folder without start.ini keeps DelvoCFG.ini beside the program.
void TestProgramOptions::open(const QByteArray& konfiguracja)
{
    // Each call overwrites the settings file, then opens settings from the folder.
    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The section header comes first, then the row's keys exactly as given, CR LF included.
    file.write("[Konfiguracja]\r\n" + konfiguracja);
    file.close();
    QVERIFY(settings->OpenSettings(tmp->path()));
}

void TestProgramOptions::positionToInterval_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("milliseconds");
    QTest::addColumn<QString>("text");
    // Positions 3 to 9 are tenths of a second: position times 100 ms.
    QTest::newRow("3: the shortest") << 3 << 300 << "300 ms";
    QTest::newRow("9: last tenths") << 9 << 900 << "900 ms";
    // Positions 10 to 68 are whole seconds, position minus 9: 68 gives 59 s.
    QTest::newRow("10: one second") << 10 << 1000 << "1 s";
    QTest::newRow("68: last seconds") << 68 << 59000 << "59 s";
    // From 69 on, whole minutes, position minus 68: 1508 gives 1440 min, 86400000 ms, one day;
    // minutes never turn into hours in the text.
    QTest::newRow("69: one minute") << 69 << 60000 << "1 min";
    QTest::newRow("1508: one day") << 1508 << 86400000 << "1440 min";
    // Positions out of range are clamped to 3 and 1508 before the interval is worked out.
    QTest::newRow("below the arrows: held at 3") << 1 << 300 << "300 ms";
    QTest::newRow("above the arrows: held at 1508") << 1568 << 86400000 << "1440 min";
}

void TestProgramOptions::positionToInterval()
{
    QFETCH(int, position);
    QFETCH(int, milliseconds);
    QFETCH(QString, text);
    QCOMPARE(IntervalMsAtPosition(position), milliseconds);
    QCOMPARE(IntervalTextAtPosition(position), text);
}

void TestProgramOptions::intervalToPosition_data()
{
    QTest::addColumn<qint64>("milliseconds");
    QTest::addColumn<int>("position");
    // The interval is rounded in its unit half to even: 250 ms is 2.5 tenths, rounding to 2 and
    // clamped to position 3, while 350 ms rounds to 4 tenths, position 4.
    QTest::newRow("1000 ms") << qint64(1000) << 10;
    QTest::newRow("100 ms: 1 held at 3") << qint64(100) << 3;
    QTest::newRow("250 ms: half to even 2, held at 3") << qint64(250) << 3;
    QTest::newRow("350 ms: half to even 4") << qint64(350) << 4;
    QTest::newRow("449 ms: down") << qint64(449) << 4;
    // 999 ms rounds to 10 tenths, which is 1 s, so the seconds range starts: position 10.
    QTest::newRow("999 ms: rounds into seconds") << qint64(999) << 10;
    QTest::newRow("1500 ms: half to even 2 s") << qint64(1500) << 11;
    QTest::newRow("2500 ms: half to even 2 s") << qint64(2500) << 11;
    // 3500 ms rounds to 4 s, so position 9 plus 4, 13.
    QTest::newRow("3500 ms: half to even 4 s") << qint64(3500) << 13;
    QTest::newRow("59999 ms: rounds to 60 s, one minute") << qint64(59999) << 69;
    // 90000 ms is 1.5 min, rounded to 2, so position 68 plus 2, 70; 150000 ms is 2.5 min, also 2.
    QTest::newRow("90 s: half to even 2 min") << qint64(90000) << 70;
    QTest::newRow("150 s: half to even 2 min") << qint64(150000) << 70;
    // 25 h is 1500 min, position 1568, clamped to 1508.
    QTest::newRow("25 h: 1568 held at 1508") << qint64(90000000) << 1508;
    // Zero and negative intervals fall below the range and are held at 3.
    QTest::newRow("0 ms") << qint64(0) << 3;
    QTest::newRow("negative") << qint64(-5000) << 3;
}

void TestProgramOptions::intervalToPosition()
{
    QFETCH(qint64, milliseconds);
    QFETCH(int, position);
    QCOMPARE(PositionForIntervalMs(milliseconds), position);
}

void TestProgramOptions::shownOptions_data()
{
    QTest::addColumn<QByteArray>("konfiguracja");
    QTest::addColumn<bool>("logToFile");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("priority");
    QTest::addColumn<int>("position");
    // A file with only the section header shows Polish, priority 1 and position 10, which is 1000
    // ms; the logToFile shown is ReadProgramOptions's second argument, as these files hold no Log
    // key.
    QTest::newRow("fresh file") << QByteArray() << false << "pl" << 1 << 10;
    QTest::newRow("English, low, 5 s")
        << QByteArray("Lang=en\r\nPriorytet=0\r\nOkresM=5000\r\n") << true << "en" << 0 << 14;
    // Key names match in any letter case.
    QTest::newRow("Polish, high") << QByteArray("lang=pl\r\npriorytet=2\r\n") << false << "pl" << 2
                                  << 10;
    // Only "pl" and "en" in lower case select a language; anything else falls back to the first
    // item, Polish.
    QTest::newRow("older pol: first item")
        << QByteArray("Lang=pol\r\n") << false << "pl" << 1 << 10;
    QTest::newRow("EN is no code: first item")
        << QByteArray("Lang=EN\r\n") << false << "pl" << 1 << 10;
    // A priority outside 0 to 2 shows as 1.
    QTest::newRow("priority 7: normal")
        << QByteArray("Priorytet=7\r\n") << false << "pl" << 1 << 10;
    QTest::newRow("priority -1: normal")
        << QByteArray("Priorytet=-1\r\n") << false << "pl" << 1 << 10;
    QTest::newRow("interval not a number")
        << QByteArray("OkresM=fast\r\n") << false << "pl" << 1 << 10;
}

void TestProgramOptions::shownOptions()
{
    QFETCH(QByteArray, konfiguracja);
    QFETCH(bool, logToFile);
    open(konfiguracja);
    ProgramOptions expected;
    QFETCH(QString, lang);
    expected.lang = lang;
    QFETCH(int, priority);
    expected.priority = priority;
    QFETCH(int, position);
    expected.intervalPosition = position;
    expected.logToFile = logToFile;
    QCOMPARE(ReadProgramOptions(*settings->MainSettings(), logToFile), expected);
}

void TestProgramOptions::okWritesTheInterval_data()
{
    QTest::addColumn<int>("okresM");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("written");
    // OK writes the interval of the shown position, not the number read: 100 ms becomes 300 and
    // 1500 ms becomes 2000.
    QTest::newRow("1000 ms: the same again") << 1000 << 10 << 1000;
    QTest::newRow("100 ms: 300") << 100 << 3 << 300;
    QTest::newRow("25 h: one day") << 90000000 << 1508 << 86400000;
    QTest::newRow("1500 ms: 2 s") << 1500 << 11 << 2000;
    QTest::newRow("250 ms: 300") << 250 << 3 << 300;
    QTest::newRow("350 ms: 400") << 350 << 4 << 400;
}

void TestProgramOptions::okWritesTheInterval()
{
    QFETCH(int, okresM);
    QFETCH(int, position);
    QFETCH(int, written);
    open("Lang=pl\r\nOkresM=" + QByteArray::number(okresM) + "\r\n");
    const ProgramOptions shown = ReadProgramOptions(*settings->MainSettings(), false);
    QCOMPARE(shown.intervalPosition, position);
    QCOMPARE(SaveProgramOptions(shown, *settings, *log), OptionsOutcome::Saved);
    QCOMPARE(stored().ReadInteger(QStringLiteral("Konfiguracja"), QStringLiteral("OkresM"), -1),
             written);
    // A plain save raises no message.
    QCOMPARE(messages->messages, QStringList());
}

void TestProgramOptions::okWritesPriorityAndLog()
{
    open("Lang=pl\r\nPriorytet=1\r\nLog=0\r\n");
    ProgramOptions chosen = ReadProgramOptions(*settings->MainSettings(), false);
    chosen.priority = 2;
    chosen.logToFile = true;
    QCOMPARE(SaveProgramOptions(chosen, *settings, *log), OptionsOutcome::Saved);
    QCOMPARE(storedKey(QStringLiteral("Priorytet")), QStringLiteral("2"));
    QCOMPARE(storedKey(QStringLiteral("Log")), QStringLiteral("1"));
    // The event log follows the saved choice at once.
    QVERIFY(log->LogToFile());

    chosen.logToFile = false;
    QCOMPARE(SaveProgramOptions(chosen, *settings, *log), OptionsOutcome::Saved);
    // Turning logging off writes 0, and the log stops writing to file.
    QCOMPARE(storedKey(QStringLiteral("log")), QStringLiteral("0"));
    QVERIFY(!log->LogToFile());
}

void TestProgramOptions::okLanguage_data()
{
    QTest::addColumn<QByteArray>("konfiguracja");
    QTest::addColumn<QString>("running");
    QTest::addColumn<QString>("chosen"); // empty: as the dialog shows it
    QTest::addColumn<OptionsOutcome>("outcome");
    QTest::addColumn<QString>("speaks");
    QTest::addColumn<QString>("storedLang");
    QTest::newRow("English kept while in English") << QByteArray("Lang=en\r\n") << "en"
                                                   << "" << OptionsOutcome::Saved << "en"
                                                   << "en";
    QTest::newRow("Polish kept while in Polish") << QByteArray("Lang=pl\r\n") << "pl"
                                                 << "" << OptionsOutcome::Saved << "pl"
                                                 << "pl";
    // A fresh file shows Polish; saving it while English runs switches to Polish and stores the
    // code.
    QTest::newRow("fresh file in English: Polish shown, switched and stored")
        << QByteArray() << "en"
        << "" << OptionsOutcome::LanguageChanged << "pl"
        << "pl";
    QTest::newRow("Polish to English") << QByteArray("Lang=pl\r\n") << "pl"
                                       << "en" << OptionsOutcome::LanguageChanged << "en"
                                       << "en";
    QTest::newRow("English to Polish") << QByteArray("Lang=en\r\n") << "en"
                                       << "pl" << OptionsOutcome::LanguageChanged << "pl"
                                       << "pl";
}

void TestProgramOptions::okLanguage()
{
    QFETCH(QByteArray, konfiguracja);
    QFETCH(QString, running);
    QFETCH(QString, chosen);
    QFETCH(OptionsOutcome, outcome);
    QFETCH(QString, speaks);
    QFETCH(QString, storedLang);
    open(konfiguracja);
    // ChooseLanguage takes the language from the file; SwitchLanguage then sets the running
    // language each row needs.
    settings->ChooseLanguage();
    QVERIFY(SwitchLanguage(running));
    ProgramOptions options = ReadProgramOptions(*settings->MainSettings(), false);
    if (!chosen.isEmpty())
        options.lang = chosen;
    // LanguageChanged comes when the saved language differs from the running one; otherwise Saved.
    QCOMPARE(SaveProgramOptions(options, *settings, *log), outcome);
    QCOMPARE(CurrentLanguage(), speaks);
    // UiLang follows the running language after the save.
    QCOMPARE(settings->UiLang(), speaks);
    QCOMPARE(storedKey(QStringLiteral("Lang")), storedLang);
    QCOMPARE(messages->messages, QStringList());
}

void TestProgramOptions::refusedFileCancels()
{
    open("Lang=pl\r\nOkresM=1000\r\n");
    settings->ChooseLanguage();
    // A folder in place of the settings file makes writing it fail.
    QVERIFY(QFile::remove(iniPath()));
    QVERIFY(QDir().mkdir(iniPath()));
    ProgramOptions chosen = ReadProgramOptions(*settings->MainSettings(), false);
    chosen.logToFile = true;
    chosen.lang = QStringLiteral("en");
    // Nothing is applied when the file refuses the write: logging stays off, the language stays
    // Polish, and one message names the file.
    QCOMPARE(SaveProgramOptions(chosen, *settings, *log), OptionsOutcome::Cancelled);
    QCOMPARE(messages->messages, QStringList{QStringLiteral("Błąd zapisu pliku ") + iniPath() +
                                             QStringLiteral(" - sprawdź uprawnienia")});
    QVERIFY(!log->LogToFile());
    QCOMPARE(CurrentLanguage(), QStringLiteral("pl"));
    QCOMPARE(settings->UiLang(), QStringLiteral("pl"));
}

void TestProgramOptions::failurePartWayKeepsWhatWasWritten()
{
    // The first three keys are rewritten at the same length; only the new
    // Lang key makes the file grow past what the "disk" takes.
    open("OkresM=1000\r\nPriorytet=1\r\nLog=0\r\n");
    settings->ChooseLanguage(); // no Lang key: English
    QCOMPARE(CurrentLanguage(), QStringLiteral("en"));
    ProgramOptions chosen = ReadProgramOptions(*settings->MainSettings(), false);
    // Position 11 is 2 s, so "2000" replaces "1000" with the same four characters.
    chosen.intervalPosition = 11;
    chosen.priority = 2;
    chosen.logToFile = true;
    // With no Lang key Polish is shown even though English runs, so this save would also switch
    // the language.
    QCOMPARE(chosen.lang, QStringLiteral("pl"));
    OptionsOutcome outcome;
    {
        // The limit is the file's present size, so only a write that makes the file larger fails;
        // it is lifted at the end of the block, before the file is read back.
        FileSizeLimit fullDisk(QFileInfo(iniPath()).size());
        QVERIFY(fullDisk.active());
        outcome = SaveProgramOptions(chosen, *settings, *log);
    }
    // The keys before Lang stay written and logging is already on, yet the save is cancelled, the
    // language stays English and one message is shown.
    QCOMPARE(outcome, OptionsOutcome::Cancelled);
    QCOMPARE(storedKey(QStringLiteral("OkresM")), QStringLiteral("2000"));
    QCOMPARE(storedKey(QStringLiteral("Priorytet")), QStringLiteral("2"));
    QCOMPARE(storedKey(QStringLiteral("Log")), QStringLiteral("1"));
    QVERIFY(log->LogToFile());
    QCOMPARE(storedKey(QStringLiteral("Lang")), QStringLiteral("<none>"));
    QCOMPARE(CurrentLanguage(), QStringLiteral("en"));
    QCOMPARE(settings->UiLang(), QStringLiteral("en"));
    QCOMPARE(messages->messages.size(), 1);
}

QTEST_GUILESS_MAIN(TestProgramOptions)
#include "tst_programoptions.moc"
