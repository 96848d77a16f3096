// The event log over a long run: a hundred thousand lines with the clock
// running through midnight. Every rotated file must keep its 10001 lines,
// each next file must name the one before, no line may be lost or doubled
// across the files, and the lines held in memory stay bounded.
#include "EventLogChain.h"

#include "app/EventLog.h"

#include <QTemporaryDir>
#include <QTest>

class TestEventLogLongRun : public QObject
{
    Q_OBJECT
private slots:
    void rotatesThroughMidnightWithoutLosingALine();
};

void TestEventLogLongRun::rotatesThroughMidnightWithoutLosingALine()
{
    constexpr int kLines = 100'000;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // 37 ms a line: a rotation every six minutes or so, midnight after 16,000 lines.
    QDateTime now(QDate(2024, 3, 1), QTime(23, 50, 0));
    EventLog log([&now] { return now; }, QLocale(QStringLiteral("pl_PL")));
    log.Start(dir.path() + u'/', true);
    const QString firstFile = log.LogFileName();

    QStringList messages;
    QStringList fileNames{firstFile};
    qsizetype mostLinesHeld = 0;
    for (int i = 0; i < kLines; ++i) {
        messages.append(QStringLiteral("Pomiar kanału %1 zapisany").arg(i));
        log.AddLog(messages.last());
        QVERIFY2(log.LastWriteError().isEmpty(), qPrintable(log.LastWriteError()));
        if (log.LogFileName() != fileNames.last()) {
            QVERIFY2(!fileNames.contains(log.LogFileName()), qPrintable(log.LogFileName()));
            fileNames.append(log.LogFileName());
        }
        mostLinesHeld = std::max(mostLinesHeld, log.LogLines().size());
        now = now.addMSecs(37);
    }

    const LogChain chain = CheckLogChain(firstFile, messages);
    QVERIFY2(chain.problem.isEmpty(), qPrintable(chain.problem));
    QCOMPARE(chain.lines, qsizetype(kLines));
    // The first file keeps 10001 messages, every later full one 10000 and
    // its continuation line: nine rotations.
    QCOMPARE(chain.files, 10);
    QCOMPARE(chain.files, int(fileNames.size()));
    QVERIFY(fileNames.last().contains(QStringLiteral("log2024-03-02_")));
    // Between two lines the log never holds more than it rotates after.
    QCOMPARE(mostLinesHeld, EventLog::kRotateAfterLines);
}

QTEST_GUILESS_MAIN(TestEventLogLongRun)
#include "tst_eventlog_long_run.moc"
