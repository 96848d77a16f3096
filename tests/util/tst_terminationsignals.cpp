// A termination signal ends the event loop normally instead of the process.
#include "util/TerminationSignals.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <csignal>

class TestTerminationSignals : public QObject
{
    Q_OBJECT
private slots:
    void signalEndsTheEventLoop_data();
    void signalEndsTheEventLoop();
};

void TestTerminationSignals::signalEndsTheEventLoop_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestTerminationSignals::signalEndsTheEventLoop()
{
    QFETCH(int, signal);
    QuitOnTerminationSignals(*QCoreApplication::instance());
    QTimer deadline;
    deadline.setSingleShot(true);
    // If the signal is never handled, the deadline exits with 1 after five seconds, so the
    // comparison fails instead of the test hanging.
    connect(&deadline, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    deadline.start(5000);
    // The zero-delay timer raises the signal only once exec is running the loop.
    QTimer::singleShot(0, [signal] { std::raise(signal); });
    QCOMPARE(QCoreApplication::exec(), 0);
    // A deadline that is still active shows that exec returned through the signal, not through the
    // timeout.
    QVERIFY(deadline.isActive());
}

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "tst_terminationsignals.moc"
