// Files survive a writer killed at any moment: a child writes the settings,
// the profiles, the event log, a configuration file and a names file over
// and over, a new version each time, and is killed (SIGKILL) at random
// moments. After every kill the file must hold a whole version: the last
// one the child finished or the one it was writing, never a mix, never cut.
#include "FileWriterVersions.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

Q_DECLARE_METATYPE(WrittenFile)

namespace {

constexpr int kKills = 30;
// The child is killed this long (at most) after it finished its first version.
constexpr int kLongestRunMs = 40;

QString writerProgram()
{
    return QStringLiteral(DELVO_BIN_DIR "/delvo-file-writer");
}

bool sameVersion(qint64 a, qint64 b, qint64 modulus)
{
    return modulus > 0 ? (a - b) % modulus == 0 : a == b;
}

} // namespace

class TestCrashSafeFiles : public QObject
{
    Q_OBJECT
private slots:
    void fileHoldsAWholeVersionAfterAKill_data();
    void fileHoldsAWholeVersionAfterAKill();
};

void TestCrashSafeFiles::fileHoldsAWholeVersionAfterAKill_data()
{
    QTest::addColumn<WrittenFile>("kind");
    QTest::newRow("settings") << WrittenFile::Settings;
    QTest::newRow("profiles") << WrittenFile::Profiles;
    QTest::newRow("event log") << WrittenFile::Log;
    QTest::newRow("configuration file") << WrittenFile::Cfg;
    QTest::newRow("names file") << WrittenFile::Names;
}

void TestCrashSafeFiles::fileHoldsAWholeVersionAfterAKill()
{
    QFETCH(WrittenFile, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const qint64 modulus = VersionModulus(kind);
    QString folder = dir.path() + u'/';
    WriteVersion(kind, folder, 0);
    qint64 onDisk = 0;
    int killedMidWrite = 0;

    for (int kill = 0; kill < kKills; ++kill) {
        const qint64 first = onDisk + 1;
        if (kind == WrittenFile::Log) {
            // Every writer keeps a log file of its own.
            folder = dir.filePath(QString::number(kill)) + u'/';
            QVERIFY(QDir().mkpath(folder));
        }
        QProcess writer;
        writer.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        writer.start(writerProgram(),
                     {WrittenFileName(kind), folder.chopped(1), QString::number(first)});
        QVERIFY2(writer.waitForStarted(5000), qPrintable(writer.errorString()));
        QVERIFY2(writer.waitForReadyRead(10000), qPrintable(writer.readAllStandardError()));
        QThread::usleep(QRandomGenerator::global()->bounded(kLongestRunMs * 1000));
        writer.kill();
        QVERIFY(writer.waitForFinished(5000));

        const QList<QByteArray> printed = writer.readAllStandardOutput().trimmed().split('\n');
        const qint64 finished = printed.last().toLongLong();
        const FileVersion found = ReadVersion(kind, folder, first);
        QVERIFY2(found.problem.isEmpty(), qPrintable(QStringLiteral("kill %1 after version %2: %3")
                                                         .arg(kill)
                                                         .arg(finished)
                                                         .arg(found.problem)));
        const bool old = sameVersion(found.version, finished, modulus);
        const bool next = sameVersion(found.version, finished + 1, modulus);
        QVERIFY2(old || next,
                 qPrintable(QStringLiteral("kill %1: version %2 after version %3 finished")
                                .arg(kill)
                                .arg(found.version)
                                .arg(finished)));
        killedMidWrite += next ? 1 : 0;
        onDisk = next ? finished + 1 : finished;
    }
    qInfo("%s: %d kills, %d of them with the next version already on disk",
          qPrintable(WrittenFileName(kind)), kKills, killedMidWrite);
}

QTEST_GUILESS_MAIN(TestCrashSafeFiles)
#include "tst_crash_safe_files.moc"
