// Start-up and close of the program without its window: folders, settings
// files, their failure messages, language, priority.
#include "app/AppSettings.h"
#include "app/ProcessPriority.h"
#include "support/FileSizeLimit.h"
#include "support/RecordingMessages.h"
#include "util/PlacedWindow.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Gives SaveOnClose fixed answers so the stored placement can be checked exactly: the test reads
// back Width 640, Top 6 and State Normal, the last because IsMaximized returns false. The two
// setters do nothing, since no test here restores a placement.
class FixedWindow : public PlacedWindow
{
public:
    // The window name becomes the INI section that SaveOnClose writes the placement into, which is
    // why closeStoresProfileAndPlacement reads its values from the section fMain.
    QString WindowName() const override { return QStringLiteral("fMain"); }
    bool IsMaximized() const override { return false; }
    bool IsResizable() const override { return true; }
    QPoint Position() const override { return {5, 6}; }
    QSize Size() const override { return {640, 480}; }
    QSize ScreenSize() const override { return {1024, 768}; }
    void SetSize(const QSize&) override {}
    void SetMaximized(bool) override {}
};

} // namespace

// Each test starts with a new temporary root holding an empty app folder, a new message recorder
// and a new AppSettings. Failures show up only as recorded messages and false or null results, so
// every test compares the exact list of messages.
class TestAppSettings : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test and every data row, so no file, message or priority request carries
    // over from one row to the next.
    void init();

    void folders_data();
    void folders();
    void freshInstallationStartsWithDefaults();
    void endingFailures_data();
    void endingFailures();
    void readOnlyCfgFolderEndsWithWriteFailure();

    void languageRule_data();
    void languageRule();
    void language_data();
    void language();
    void languageWriteBackFailureIsReported();
    void priority_data();
    void priority();
    void priorityFailureIsReportedAndStartGoesOn();
    void niceValueReachesEveryThread();

    void savedProfileIndex_data();
    void savedProfileIndex();
    void logToFileKeyIgnoresCase_data();
    void logToFileKeyIgnoresCase();
    void closeStoresProfileAndPlacement();
    void closeWriteFailureIsReportedAndCloseGoesOn();

private:
    // <root> in a text stands for the temporary root folder.
    QString expand(QString text) const { return text.replace(QStringLiteral("<root>"), root()); }
    // The temporary folder is deleted when tmp is replaced in the next init or destroyed, so files
    // written by one test never reach another.
    QString root() const { return tmp->path(); }
    // Ends with a separator because AppSettings reports every folder with a trailing slash and the
    // tests compare whole strings against this value.
    QString app() const { return root() + QStringLiteral("/app/"); }
    void writeFile(const QString& path, const QByteArray& bytes);
    QByteArray readFile(const QString& path) const;
    // Opens the settings with the given DelvoCFG.ini in the program folder.
    void openWithMainSettings(const QByteArray& content);

    std::unique_ptr<QTemporaryDir> tmp;
    std::unique_ptr<RecordingMessages> messages;
    std::unique_ptr<AppSettings> settings;
    // Every nice value passed to the priority callback, in call order; a test expects exactly one
    // entry for each ApplyPriority call.
    QList<int> niceRequests;
    // The value the priority callback returns, so a test can make the priority change fail without
    // touching the real process.
    bool niceSucceeds = true;
};

void TestAppSettings::init()
{
    // Switches to Polish first, so every message the tests expect in this file is the Polish text.
    SwitchLanguage(QStringLiteral("pl"));
    tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(root()).mkdir(QStringLiteral("app")));
    // Destroys the previous recorder before the next one is built, so two recorders never exist at
    // the same time.
    messages.reset();
    messages = std::make_unique<RecordingMessages>();
    niceRequests.clear();
    niceSucceeds = true;
    // ApplyPriority reaches the process only through this callback, so the tests see the requested
    // nice value without changing the test's own priority.
    settings = std::make_unique<AppSettings>([this](int nice) {
        niceRequests.append(nice);
        return niceSucceeds;
    });
}

// Creates any missing parent folders first, so a path such as data/CFG/DelvoCFG.ini can be written
// into an empty root.
void TestAppSettings::writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// An unreadable or missing file gives an empty array, so freshInstallationStartsWithDefaults would
// also fail if the settings file was never created.
QByteArray TestAppSettings::readFile(const QString& path) const
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A null content writes no file, so OpenSettings meets an empty program folder and creates the
// settings file itself; an empty but non-null array would instead write an empty file.
void TestAppSettings::openWithMainSettings(const QByteArray& content)
{
    if (!content.isNull())
        writeFile(app() + QStringLiteral("DelvoCFG.ini"), content);
    QVERIFY(settings->OpenSettings(app()));
}

// The rows cover how start.ini in the program folder and a CFG subfolder decide where data and
// settings live: DelvoFolder picks the data folder, and the settings go to its CFG subfolder only
// when that subfolder exists.
void TestAppSettings::folders_data()
{
    QTest::addColumn<QByteArray>("startIni"); // null: no start.ini
    QTest::addColumn<QStringList>("folders"); // created under <root>
    QTest::addColumn<QString>("dataFolder");
    QTest::addColumn<QString>("cfgFolder");

    QTest::newRow("no start.ini: everything in the program folder")
        << QByteArray() << QStringList() << "<root>/app/" << "<root>/app/";
    QTest::newRow("no start.ini, CFG beside the program")
        << QByteArray() << QStringList{"app/CFG"} << "<root>/app/" << "<root>/app/CFG/";
    // A trailing separator is added, so DelvoFolder=<root>/data becomes <root>/data/ and the
    // settings folder becomes <root>/data/CFG/.
    QTest::newRow("DelvoFolder without separator gets one")
        << QByteArray("[options]\r\nDelvoFolder=<root>/data\r\n") << QStringList{"data/CFG"}
        << "<root>/data/" << "<root>/data/CFG/";
    // The section and key names are matched ignoring case, and the value is trimmed: "
    // <root>/data/ " keeps its one separator and loses the spaces.
    QTest::newRow("DelvoFolder with separator keeps it")
        << QByteArray("[Options]\r\ndelvofolder = <root>/data/ \r\n") << QStringList{"data/CFG"}
        << "<root>/data/" << "<root>/data/CFG/";
    QTest::newRow("data folder without CFG: settings in the program folder")
        << QByteArray("[options]\r\nDelvoFolder=<root>/data\r\n") << QStringList{"data"}
        << "<root>/data/" << "<root>/app/";
    // With only data/cfg present, the lower-case folder name is not accepted as CFG, so the
    // settings stay in the program folder.
    QTest::newRow("CFG is matched exactly")
        << QByteArray("[options]\r\nDelvoFolder=<root>/data\r\n") << QStringList{"data/cfg"}
        << "<root>/data/" << "<root>/app/";
    QTest::newRow("empty DelvoFolder: the program folder")
        << QByteArray("[options]\r\nDelvoFolder=\r\n") << QStringList() << "<root>/app/"
        << "<root>/app/";
    // Bytes that are not INI text give the defaults without any message, exactly as a missing
    // start.ini does.
    QTest::newRow("garbage start.ini gives defaults")
        << QByteArray::fromHex("0102ff5b003d80") << QStringList() << "<root>/app/"
        << "<root>/app/";
}

void TestAppSettings::folders()
{
    QFETCH(QByteArray, startIni);
    QFETCH(QStringList, folders);
    QFETCH(QString, dataFolder);
    QFETCH(QString, cfgFolder);
    // The folders are created before start.ini is written and before OpenSettings runs, because
    // the settings folder is chosen by whether CFG exists at open time.
    for (const QString& folder : folders)
        QVERIFY(QDir(root()).mkpath(folder));
    // <root> in start.ini is replaced with this test's temporary path before writing, so
    // DelvoFolder points into the folder that the next init removes.
    if (!startIni.isNull())
        writeFile(app() + QStringLiteral("start.ini"), expand(QString::fromLatin1(startIni)).toLatin1());

    QVERIFY(settings->OpenSettings(app()));
    QCOMPARE(messages->messages, QStringList());
    const AppFolders& f = settings->Folders();
    QCOMPARE(f.AppFolder, app());
    QCOMPARE(f.DataFolder, expand(dataFolder));
    QCOMPARE(f.CfgFolder, expand(cfgFolder));
    // Each path is built from the chosen folders: with DataFolder <root>/data/, the device
    // configuration folder is <root>/data/devicecfg/, the profiles file is <root>/data/device.ini,
    // and the main settings file sits in CfgFolder.
    QCOMPARE(f.DeviceCfgFolder, expand(dataFolder) + QStringLiteral("devicecfg/"));
    QCOMPARE(settings->MainSettings()->FileName(), expand(cfgFolder) + QStringLiteral("DelvoCFG.ini"));
    QCOMPARE(settings->ProfilesIni()->FileName(), expand(dataFolder) + QStringLiteral("device.ini"));
}

// A first start in an empty program folder writes a settings file holding only the data folder,
// with CRLF line ends, and leaves device.ini uncreated. The defaults are then English, nice 0,
// logging off and no saved profile.
void TestAppSettings::freshInstallationStartsWithDefaults()
{
    QVERIFY(settings->OpenSettings(app()));
    QCOMPARE(readFile(app() + QStringLiteral("DelvoCFG.ini")),
             (QStringLiteral("[options]\r\ndelvofolder=") + app() + QStringLiteral("\r\n")).toUtf8());
    QVERIFY(!QFile::exists(app() + QStringLiteral("device.ini")));
    settings->ChooseLanguage();
    settings->ApplyPriority();
    QCOMPARE(settings->UiLang(), QStringLiteral("en"));
    QCOMPARE(niceRequests, QList<int>{0});
    QVERIFY(!settings->LogToFileSetting());
    // With zero profiles, no stored index can be valid, so the result is -1.
    QCOMPARE(settings->SavedProfileIndex(0), -1);
    QCOMPARE(messages->messages, QStringList());
}

// Each row makes OpenSettings fail at one step and expects exactly one message; <root> in the
// message is replaced before the comparison.
void TestAppSettings::endingFailures_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");
    QTest::newRow("start.ini cannot be read")
        << "start.ini is a folder" << "Brak pliku start.ini Przeinstaluj program";
    QTest::newRow("neither settings file nor folder")
        << "program folder gone" << "Brak folderu <root>/app/ Przeinstaluj program";
    QTest::newRow("settings file cannot be written")
        << "DelvoCFG.ini is a folder"
        << "Błąd zapisu pliku <root>/app/DelvoCFG.ini. Sprawdź uprawnienia zapisu do pliku";
    QTest::newRow("settings file links into a missing folder")
        << "DelvoCFG.ini dangles"
        << "Błąd zapisu pliku <root>/app/DelvoCFG.ini. Sprawdź uprawnienia zapisu do pliku";
    QTest::newRow("profiles file cannot be opened")
        << "device.ini is a folder"
        << "Błąd zapisu pliku <root>/app/device.ini. Sprawdź uprawnienia zapisu do pliku";
}

// The setup strings select the damage to the program folder; they must match the row texts
// exactly, or the test runs against an undamaged folder.
void TestAppSettings::endingFailures()
{
    QFETCH(QString, setup);
    QFETCH(QString, message);
    QDir appDir(app());
    if (setup == QLatin1String("start.ini is a folder"))
        QVERIFY(appDir.mkdir(QStringLiteral("start.ini")));
    else if (setup == QLatin1String("program folder gone"))
        QVERIFY(appDir.removeRecursively());
    else if (setup == QLatin1String("DelvoCFG.ini is a folder"))
        QVERIFY(appDir.mkdir(QStringLiteral("DelvoCFG.ini")));
    else if (setup == QLatin1String("DelvoCFG.ini dangles"))
        QVERIFY(QFile::link(root() + QStringLiteral("/nowhere/DelvoCFG.ini"),
                            app() + QStringLiteral("DelvoCFG.ini")));
    else if (setup == QLatin1String("device.ini is a folder"))
        QVERIFY(appDir.mkdir(QStringLiteral("device.ini")));

    // After a failed open, both settings objects are null, so later calls cannot write into a
    // half-opened state.
    QVERIFY(!settings->OpenSettings(app()));
    QCOMPARE(messages->messages, QStringList{expand(message)});
    QVERIFY(!settings->MainSettings());
    QVERIFY(!settings->ProfilesIni());
}

void TestAppSettings::readOnlyCfgFolderEndsWithWriteFailure()
{
    // The superuser can write into a read-only folder, which would let the open succeed, so the
    // test skips.
    if (geteuid() == 0)
        QSKIP("root writes into read-only folders");
    QVERIFY(QFile::setPermissions(app(), QFile::ReadOwner | QFile::ExeOwner));
    const bool opened = settings->OpenSettings(app());
    // Write permission comes back before the checks, because a failing QVERIFY returns at once and
    // the temporary folder could otherwise not be deleted.
    QFile::setPermissions(app(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!opened);
    QCOMPARE(messages->messages,
             QStringList{QStringLiteral("Błąd zapisu pliku ") + app() +
                         QStringLiteral("DelvoCFG.ini. Sprawdź uprawnienia zapisu do pliku")});
}

// The rule the program and the command-line tool share.
void TestAppSettings::languageRule_data()
{
    // Only the exact codes pl and pol give Polish, and only pol is marked as the older code to be
    // rewritten. The comparison is case sensitive, so PL, de and an empty value all give English.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("uiLang");
    QTest::addColumn<bool>("oldPolishCode");
    QTest::newRow("pl") << "pl"
                        << "pl" << false;
    QTest::newRow("older pol") << "pol"
                               << "pl" << true;
    QTest::newRow("en") << "en"
                        << "en" << false;
    QTest::newRow("de") << "de"
                        << "en" << false;
    QTest::newRow("PL is not pl") << "PL"
                                  << "en" << false;
    QTest::newRow("empty") << ""
                           << "en" << false;
}

// Calls the rule directly, with no settings file, so it is checked apart from start-up.
void TestAppSettings::languageRule()
{
    QFETCH(QString, stored);
    QFETCH(QString, uiLang);
    QFETCH(bool, oldPolishCode);
    const UiLanguageChoice choice = UiLanguageFromSetting(stored);
    QCOMPARE(choice.uiLang, uiLang);
    QCOMPARE(choice.oldPolishCode, oldPolishCode);
}

// What start-up does with the rule: switch, and write the older code back.
void TestAppSettings::language_data()
{
    QTest::addColumn<QByteArray>("konfiguracja"); // lines of [Konfiguracja]
    QTest::addColumn<QString>("uiLang");
    QTest::addColumn<QString>("storedLang");
    QTest::newRow("absent key: English") << QByteArray() << "en" << "<none>";
    QTest::newRow("pl") << QByteArray("Lang=pl\r\n") << "pl"
                        << "pl";
    // The key is found ignoring case, and the older code pol is rewritten on disk as pl.
    QTest::newRow("older pol becomes pl") << QByteArray("lang=pol\r\n") << "pl" << "pl";
    // An unsupported code shows English but leaves the stored value as it was.
    QTest::newRow("de: English, key kept") << QByteArray("Lang=de\r\n") << "en"
                                           << "de";
}

// The stored value is read through a new TinifilePlus, so the check sees what reached the disk,
// not the value held in memory.
void TestAppSettings::language()
{
    QFETCH(QByteArray, konfiguracja);
    QFETCH(QString, uiLang);
    QFETCH(QString, storedLang);
    openWithMainSettings("[Konfiguracja]\r\n" + konfiguracja);
    settings->ChooseLanguage();
    QCOMPARE(settings->UiLang(), uiLang);
    QCOMPARE(CurrentLanguage(), uiLang);
    QCOMPARE(TinifilePlus(settings->MainSettings()->FileName())
                 .ReadString(QStringLiteral("Konfiguracja"), QStringLiteral("Lang"),
                             QStringLiteral("<none>")),
             storedLang);
    QCOMPARE(messages->messages, QStringList());
}

void TestAppSettings::languageWriteBackFailureIsReported()
{
    // The padding makes the file about 3000 bytes long, well above the 1000-byte limit set below,
    // so rewriting pol as pl cannot be written.
    openWithMainSettings("[Konfiguracja]\r\nLang=pol\r\n[pad]\r\nx=" + QByteArray(3000, 'x') +
                         "\r\n");
    {
        // The braces end the size limit before the checks, so later writes are not limited.
        FileSizeLimit fullDisk(1000);
        QVERIFY(fullDisk.active());
        settings->ChooseLanguage();
    }
    // The failed write-back is reported, but the interface still switches to Polish. The in-memory
    // value stays pol, so memory and disk do not disagree.
    QCOMPARE(messages->messages, QStringList{QStringLiteral("Błąd zmiany języka programu")});
    QCOMPARE(settings->UiLang(), QStringLiteral("pl"));
    QCOMPARE(settings->MainSettings()->ReadString(QStringLiteral("Konfiguracja"),
                                                  QStringLiteral("Lang"), {}),
             QStringLiteral("pol"));
}

// Priorytet 0 asks for nice 19, 2 for -5, and 1, any other number, text or an absent key for 0.
// The key name is matched ignoring case, as the lower-case row shows.
void TestAppSettings::priority_data()
{
    QTest::addColumn<QByteArray>("konfiguracja");
    QTest::addColumn<int>("nice");
    QTest::newRow("absent: normal") << QByteArray() << 0;
    QTest::newRow("0: idle") << QByteArray("Priorytet=0\r\n") << 19;
    QTest::newRow("1: normal") << QByteArray("Priorytet=1\r\n") << 0;
    QTest::newRow("2: high") << QByteArray("priorytet=2\r\n") << -5;
    QTest::newRow("7: normal") << QByteArray("Priorytet=7\r\n") << 0;
    QTest::newRow("text: normal") << QByteArray("Priorytet=high\r\n") << 0;
}

void TestAppSettings::priority()
{
    QFETCH(QByteArray, konfiguracja);
    QFETCH(int, nice);
    openWithMainSettings("[Konfiguracja]\r\n" + konfiguracja);
    settings->ApplyPriority();
    QCOMPARE(niceRequests, QList<int>{nice});
    QCOMPARE(messages->messages, QStringList());
}

// A failed priority change is reported and nothing else happens: the settings stay open, so
// start-up can go on.
void TestAppSettings::priorityFailureIsReportedAndStartGoesOn()
{
    openWithMainSettings("[Konfiguracja]\r\nPriorytet=2\r\n");
    niceSucceeds = false;
    settings->ApplyPriority();
    QCOMPARE(messages->messages, QStringList{QStringLiteral("Nie można zmienić priorytetu procesu")});
    QVERIFY(settings->MainSettings());
}

// In a child process, so the test itself keeps its priority: on Linux a nice
// value belongs to one thread, and a thread started before must get it too.
void TestAppSettings::niceValueReachesEveryThread()
{
    // Only the child changes its nice value, and it ends with _exit, so the test process keeps its
    // priority.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // The worker stores its kernel thread id and then spins until done is set, so it stays
        // alive while its priority is read.
        std::atomic<long> workerTid{0};
        std::atomic<bool> done{false};
        std::thread worker([&] {
            workerTid = syscall(SYS_gettid);
            while (!done)
                std::this_thread::yield();
        });
        // Waits until the worker's thread exists before SetProcessNice runs, which is the case
        // this test is about.
        while (workerTid == 0)
            std::this_thread::yield();
        // Raising the nice value needs no privilege on Linux, so 19 can be set by any user.
        const bool set = SetProcessNice(19);
        const int mine = getpriority(PRIO_PROCESS, 0);
        // On Linux, getpriority with PRIO_PROCESS and a thread id reads that one thread's nice
        // value.
        const int theirs = getpriority(PRIO_PROCESS, id_t(workerTid.load()));
        done = true;
        worker.join();
        // _exit skips the exit handlers and Qt cleanup that the child shares with the parent.
        // Status 0 means the call succeeded and both threads have nice 19.
        _exit(set && mine == 19 && theirs == 19 ? 0 : 1);
    }
    int status = 0;
    // The parent requires a normal exit with status 0; a crash or a nonzero status fails the test.
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
}

void TestAppSettings::savedProfileIndex_data()
{
    QTest::addColumn<QByteArray>("konfiguracja");
    QTest::addColumn<int>("profiles");
    QTest::addColumn<int>("index");
    // A stored index counts only when 0 <= device < profiles: with three profiles, device=2 gives
    // 2, while device=3, 9 or -4 give -1, and with zero profiles every value gives -1.
    QTest::newRow("absent") << QByteArray() << 3 << -1;
    QTest::newRow("first") << QByteArray("device=0\r\n") << 3 << 0;
    QTest::newRow("last") << QByteArray("device=2\r\n") << 3 << 2;
    QTest::newRow("equal to the count") << QByteArray("device=3\r\n") << 3 << -1;
    QTest::newRow("beyond the count") << QByteArray("device=9\r\n") << 3 << -1;
    QTest::newRow("-1") << QByteArray("device=-1\r\n") << 3 << -1;
    QTest::newRow("other negative") << QByteArray("device=-4\r\n") << 3 << -1;
    QTest::newRow("no profiles") << QByteArray("device=0\r\n") << 0 << -1;
}

void TestAppSettings::savedProfileIndex()
{
    QFETCH(QByteArray, konfiguracja);
    QFETCH(int, profiles);
    QFETCH(int, index);
    openWithMainSettings("[Konfiguracja]\r\n" + konfiguracja);
    QCOMPARE(settings->SavedProfileIndex(profiles), index);
}

void TestAppSettings::logToFileKeyIgnoresCase_data()
{
    QTest::addColumn<QByteArray>("konfiguracja");
    QTest::addColumn<bool>("logToFile");
    // The key is matched ignoring case, so log=1 written in lower case turns logging on.
    QTest::newRow("absent") << QByteArray() << false;
    QTest::newRow("log as the options dialog writes it") << QByteArray("log=1\r\n") << true;
    QTest::newRow("Log=0") << QByteArray("Log=0\r\n") << false;
}

void TestAppSettings::logToFileKeyIgnoresCase()
{
    QFETCH(QByteArray, konfiguracja);
    QFETCH(bool, logToFile);
    openWithMainSettings("[Konfiguracja]\r\n" + konfiguracja);
    QCOMPARE(settings->LogToFileSetting(), logToFile);
}

void TestAppSettings::closeStoresProfileAndPlacement()
{
    // SaveOnClose writes the profile index given to it, replacing the stored 0 with 2, writes the
    // window placement, and closes the settings, so MainSettings returns null afterwards. The
    // values are read from disk through a new TinifilePlus.
    openWithMainSettings("[Konfiguracja]\r\ndevice=0\r\n");
    settings->SaveOnClose(2, FixedWindow());
    QVERIFY(!settings->MainSettings());
    const TinifilePlus stored(app() + QStringLiteral("DelvoCFG.ini"));
    QCOMPARE(stored.ReadInteger(QStringLiteral("Konfiguracja"), QStringLiteral("device"), 99), 2);
    QCOMPARE(stored.ReadString(QStringLiteral("fMain"), QStringLiteral("State"), {}),
             QStringLiteral("Normal"));
    QCOMPARE(stored.ReadInteger(QStringLiteral("fMain"), QStringLiteral("Width"), 0), 640);
    QCOMPARE(stored.ReadInteger(QStringLiteral("fMain"), QStringLiteral("Top"), 0), 6);
    QCOMPARE(messages->messages, QStringList());
}

void TestAppSettings::closeWriteFailureIsReportedAndCloseGoesOn()
{
    // The settings file is created by the open, then replaced by a folder so the write at close
    // cannot succeed.
    openWithMainSettings({});
    const QString file = app() + QStringLiteral("DelvoCFG.ini");
    QVERIFY(QFile::remove(file));
    QVERIFY(QDir().mkdir(file));
    settings->SaveOnClose(-1, FixedWindow());
    // The close reports the failure once and still closes the settings, so ending the program is
    // not blocked.
    QCOMPARE(messages->messages, QStringList{QStringLiteral("Błąd zapisu pliku INI")});
    QVERIFY(!settings->MainSettings());
}

QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_appsettings.moc"
