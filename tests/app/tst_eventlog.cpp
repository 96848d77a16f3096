// The event log: line and file formats, the file kept equal to the list,
// rotation, the on-screen lines and the identification trigger.
#include "app/EventLog.h"
#include "support/FileSizeLimit.h"
#include "util/Translate.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Each test starts from init's fresh temporary folder and a new log, so no file or line carries
// over from one test to the next.
class TestEventLog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void lineAndFileNameFormats_data();
    void lineAndFileNameFormats();
    void noFileWhileLoggingIsOff();
    void fileHoldsEveryLineInWindows1250WithCrLf();
    void nextLineIsAppendedToTheSameFile();
    void lineReachingIntoTheNextPageReplacesTheFile();
    void switchingOnMidRunWritesTheWholeRun();
    void fileChangedByOthersIsRewrittenWhole();
    void failedWritesLoseNoLine_data();
    void failedWritesLoseNoLine();
    void rotationAfter10000Lines();
    void rotationWithLoggingOffStaysInMemory();
    void screenShowsAtMostElevenNewestLines();

private:
    // The trailing slash matters: cfg() followed by a bare file name must equal LogFileName(), as
    // lineAndFileNameFormats checks.
    QString cfg() const { return dir->path() + u'/'; }
    QByteArray fileBytes() const;
    quint64 fileInode() const;
    // Lists only files, so an empty result shows that nothing at all was written into the folder.
    QStringList filesInCfg() const { return QDir(dir->path()).entryList(QDir::Files); }

    std::unique_ptr<QTemporaryDir> dir;
    QDateTime now;
    std::unique_ptr<EventLog> log;
};

void TestEventLog::init()
{
    SwitchLanguage(QStringLiteral("pl"));
    dir = std::make_unique<QTemporaryDir>();
    now = QDateTime(QDate(2024, 3, 1), QTime(14, 5, 9));
    // The clock lambda captures this and returns now at each call, so a line is stamped with the
    // time current when AddLog runs and a test moves time only by assigning now; Start with
    // logging on makes no file by itself, as noFileWhileLoggingIsOff shows.
    log = std::make_unique<EventLog>([this] { return now; }, QLocale(QStringLiteral("pl_PL")));
    log->Start(cfg(), true);
}

void TestEventLog::cleanup()
{
    SwitchLanguage(QStringLiteral("pl"));
}

// Returns an empty array when the file is missing or cannot be opened, so a missing file reads
// like an empty one.
QByteArray TestEventLog::fileBytes() const
{
    QFile f(log->LogFileName());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns the POSIX inode number, or 0 when stat fails; the tests take a new inode as the sign of
// a replaced file and an unchanged one as the sign of an append.
quint64 TestEventLog::fileInode() const
{
    struct stat st = {};
    return ::stat(QFile::encodeName(log->LogFileName()).constData(), &st) == 0 ? st.st_ino : 0;
}

// The line's time follows the locale's time format; the file name puts the date before it with
// each colon turned into a hyphen, so the en_US time "2:05:09 PM" gives "2-05-09 PM", space kept.
void TestEventLog::lineAndFileNameFormats_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("Polish") << "pl_PL" << "14:05:09 Port zamknięty"
                            << "log2024-03-01_14-05-09.txt";
    QTest::newRow("12-hour clock keeps its space") << "en_US" << "2:05:09 PM Port zamknięty"
                                                   << "log2024-03-01_2-05-09 PM.txt";
}

void TestEventLog::lineAndFileNameFormats()
{
    QFETCH(QString, locale);
    QFETCH(QString, line);
    QFETCH(QString, fileName);
    // A second log on the same folder; the fixture's log has written nothing yet, so the Polish
    // row's file name is still free.
    EventLog regional([this] { return now; }, QLocale(locale));
    regional.Start(cfg(), true);
    QCOMPARE(regional.LogFileName(), cfg() + fileName);
    regional.AddLog(QStringLiteral("Port zamknięty"));
    QCOMPARE(regional.LogLines(), QStringList{line});
    // Logging to file is on, so the first AddLog creates the file.
    QVERIFY(QFile::exists(cfg() + fileName));
}

void TestEventLog::noFileWhileLoggingIsOff()
{
    // Lines are still kept in the list; only the file is skipped.
    log->SetLogToFile(false);
    log->AddLog(QStringLiteral("a"));
    log->AddLog(QStringLiteral("b"));
    QCOMPARE(log->LogLines().size(), 2);
    QCOMPARE(filesInCfg(), QStringList());
}

void TestEventLog::fileHoldsEveryLineInWindows1250WithCrLf()
{
    log->AddLog(QStringLiteral("Zażółć"));
    // Advancing the clock one second shows that each line takes the time of its own AddLog:
    // 14:05:10 on the second line.
    now = now.addSecs(1);
    log->AddLog(QStringLiteral("b"));
    // Each line ends in CR LF and each Polish letter takes a single byte, so "Zażółć" fills six
    // bytes after the time.
    QCOMPARE(fileBytes(), QByteArray("14:05:09 Za\xBF\xF3\xB3\xE6\r\n14:05:10 b\r\n"));
}

void TestEventLog::nextLineIsAppendedToTheSameFile()
{
    log->AddLog(QStringLiteral("a"));
    const quint64 inode = fileInode();
    log->AddLog(QStringLiteral("b"));
    log->AddLog(QStringLiteral("c"));
    // a rewrite replaces the file (new inode); an append keeps it
    QCOMPARE(fileInode(), inode);
    QCOMPARE(fileBytes(), QByteArray("14:05:09 a\r\n14:05:09 b\r\n14:05:09 c\r\n"));
}

// An append that crosses a page boundary could be cut by a kill between the
// pages; such a line goes in by replacing the file.
void TestEventLog::lineReachingIntoTheNextPageReplacesTheFile()
{
    log->AddLog(QString(4065, u'x')); // "14:05:09 ", 4065 bytes and CR LF: 4076 bytes
    const quint64 first = fileInode();
    log->AddLog(QStringLiteral("seven")); // 16 bytes: up to 4092
    QCOMPARE(fileInode(), first);
    log->AddLog(QStringLiteral("next")); // 15 bytes would end at 4107, in the second page
    // 4092 plus 15 bytes would end at 4107, past 4096, so the line went in by replacing the file,
    // which got a new inode.
    QVERIFY(fileInode() != first);
    const quint64 second = fileInode();
    // "then" runs from 4107 to 4122, all inside the second page, so it is appended in place and
    // the inode stays.
    log->AddLog(QStringLiteral("then"));
    QCOMPARE(fileInode(), second);
    // 4122 bytes in all: the replacing write carried every earlier line, none lost or doubled.
    QCOMPARE(fileBytes().size(), 4076 + 16 + 15 + 15);
    QVERIFY(fileBytes().endsWith("14:05:09 next\r\n14:05:09 then\r\n"));
}

void TestEventLog::switchingOnMidRunWritesTheWholeRun()
{
    log->AddLog(QStringLiteral("a"));
    log->SetLogToFile(false);
    // With logging off, "b" goes only into the list, so the file still holds one line.
    log->AddLog(QStringLiteral("b"));
    QCOMPARE(fileBytes(), QByteArray("14:05:09 a\r\n"));
    log->SetLogToFile(true);
    // The first add after switching back on writes the whole list, "b" included, so the file again
    // equals the list.
    log->AddLog(QStringLiteral("c"));
    QCOMPARE(fileBytes(), QByteArray("14:05:09 a\r\n14:05:09 b\r\n14:05:09 c\r\n"));
}

void TestEventLog::fileChangedByOthersIsRewrittenWhole()
{
    log->AddLog(QStringLiteral("a"));
    // Once the file is gone the next add recreates it holding every line of the list, not just
    // "b".
    QVERIFY(QFile::remove(log->LogFileName()));
    log->AddLog(QStringLiteral("b"));
    QCOMPARE(fileBytes(), QByteArray("14:05:09 a\r\n14:05:09 b\r\n"));
    QFile truncated(log->LogFileName());
    // Cutting the file to 3 bytes leaves it unlike what the log wrote; the next add replaces it
    // with the full list instead of appending to the stub.
    QVERIFY(truncated.resize(3));
    log->AddLog(QStringLiteral("c"));
    QCOMPARE(fileBytes(), QByteArray("14:05:09 a\r\n14:05:09 b\r\n14:05:09 c\r\n"));
}

void TestEventLog::failedWritesLoseNoLine_data()
{
    QTest::addColumn<bool>("failAppend");
    QTest::newRow("rewrite fails: file name taken by a folder") << false;
    QTest::newRow("append fails part way: disk full") << true;
}

void TestEventLog::failedWritesLoseNoLine()
{
    QFETCH(bool, failAppend);
    // Counts WriteFailed emissions; the first argument of the first one must be the log file name.
    QSignalSpy failures(log.get(), &EventLog::WriteFailed);
    if (failAppend) {
        log->AddLog(QStringLiteral("a"));
        // The first line took 12 bytes; under the limit of 20 the 39-byte second line cannot be
        // written in full. The limit is lifted when fullDisk leaves scope at the end of this
        // branch.
        FileSizeLimit fullDisk(20);
        QVERIFY(fullDisk.active());
        log->AddLog(QStringLiteral("a line longer than what fits"));
    } else {
        // A folder at the file's path makes both writes fail; it is removed before "c" so that the
        // later write can succeed.
        QVERIFY(QDir().mkdir(log->LogFileName()));
        log->AddLog(QStringLiteral("a"));
        log->AddLog(QStringLiteral("a line longer than what fits"));
        QVERIFY(QDir().rmdir(log->LogFileName()));
    }
    QVERIFY(failures.size() >= 1);
    QCOMPARE(failures.first().at(0).toString(), log->LogFileName());
    QVERIFY(!log->LastWriteError().isEmpty());
    // Both lines stay in the list even though neither write fully reached the disk.
    QCOMPARE(log->LogLines().size(), 2);

    // The first good write clears LastWriteError and brings the file level with the list, so lines
    // whose writes failed are written after all.
    log->AddLog(QStringLiteral("c"));
    QVERIFY(log->LastWriteError().isEmpty());
    QCOMPARE(fileBytes(), QByteArray("14:05:09 a\r\n14:05:09 a line longer than what fits\r\n"
                                     "14:05:09 c\r\n"));
}

void TestEventLog::rotationAfter10000Lines()
{
    for (int i = 1; i <= 10000; ++i)
        log->AddLog(QString::number(i));
    const QString first = log->LogFileName();
    // 10000 lines do not yet rotate.
    QCOMPARE(log->LogLines().size(), 10000);

    now = QDateTime(QDate(2024, 3, 1), QTime(16, 20, 0));
    // The 10001st line goes first into the old file, which ends at 10001 lines with this one last.
    log->AddLog(QStringLiteral("10001"));
    QFile rotated(first);
    QVERIFY(rotated.open(QIODevice::ReadOnly));
    const QByteArray old = rotated.readAll();
    QCOMPARE(old.count("\r\n"), 10001);
    QVERIFY(old.startsWith("14:05:09 1\r\n"));
    QVERIFY(old.endsWith("16:20:00 10001\r\n"));

    // After rotation the list holds one line: the date and time in the locale's format, the word
    // Kontynuacja and the old file's path.
    const QString continuation = QStringLiteral("1.03.2024 16:20:00 Kontynuacja ") + first;
    QCOMPARE(log->LogLines(), QStringList{continuation});
    // The new name is built from the rotation time and ends in "n.log" rather than ".txt".
    QCOMPARE(log->LogFileName(), cfg() + QStringLiteral("log2024-03-01_16-20-00n.log"));
    // The new file is made only by the next add.
    QVERIFY(!QFile::exists(log->LogFileName()));

    log->AddLog(QStringLiteral("next"));
    // The continuation line becomes the first line of the new file.
    QCOMPARE(fileBytes(), (continuation + QStringLiteral("\r\n16:20:00 next\r\n")).toLatin1());
}

void TestEventLog::rotationWithLoggingOffStaysInMemory()
{
    // With logging off the 10001st add still rotates: the list shrinks to the continuation line
    // and the name changes, but no file appears.
    log->SetLogToFile(false);
    for (int i = 1; i <= 10001; ++i)
        log->AddLog(QString::number(i));
    QCOMPARE(log->LogLines().size(), 1);
    QVERIFY(log->LogLines().first().contains(QStringLiteral(" Kontynuacja ")));
    QVERIFY(log->LogFileName().endsWith(QStringLiteral("n.log")));
    QCOMPARE(filesInCfg(), QStringList());
}

void TestEventLog::screenShowsAtMostElevenNewestLines()
{
    QSignalSpy changes(log.get(), &EventLog::ScreenLinesChanged);
    // Before ShowOnScreen, added lines do not reach the screen list and no signal is sent.
    log->AddLog(QStringLiteral("before the first show"));
    QCOMPARE(log->ScreenLines(), QStringList());
    QCOMPARE(changes.size(), 0);

    log->ShowOnScreen();
    QStringList expected;
    for (int i = 1; i <= 11; ++i) {
        log->AddLog(QString::number(i));
        expected.append(QStringLiteral("14:05:09 ") + QString::number(i));
    }
    QCOMPARE(log->ScreenLines(), expected);
    log->AddLog(QStringLiteral("12"));
    expected.removeFirst();
    expected.append(QStringLiteral("14:05:09 12"));
    QCOMPARE(log->ScreenLines(), expected);
    // One ScreenLinesChanged per add after ShowOnScreen: 12 adds, 12 signals, while the screen
    // keeps only the newest 11.
    QCOMPARE(changes.size(), 12);
    QCOMPARE(log->LogLines().size(), 13);

    // Clearing empties only the screen list; LogLines keeps all 13 lines.
    log->ClearScreenLines();
    QCOMPARE(log->ScreenLines(), QStringList());
    QCOMPARE(log->LogLines().size(), 13);
}

QTEST_GUILESS_MAIN(TestEventLog)
#include "tst_eventlog.moc"
