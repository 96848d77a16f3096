// The program as a process: a termination signal ends it promptly and
// stores its settings as a normal close does, also while a message box of
// the start-up is on screen.
#include "util/TinifilePlus.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

class TestGuiProcess : public QObject
{
    Q_OBJECT
private slots:
    void signalDuringStartUpMessageEndsTheProgram_data();
    void signalDuringStartUpMessageEndsTheProgram();
};

void TestGuiProcess::signalDuringStartUpMessageEndsTheProgram_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestGuiProcess::signalDuringStartUpMessageEndsTheProgram()
{
    QFETCH(int, signal);
    // A copy of the program without its English catalogue beside it: set to
    // English, the start-up shows "Błąd zmiany języka programu" and waits
    // for the user.
    QTemporaryDir tmp;
    const QString app = tmp.path() + QStringLiteral("/app/");
    QVERIFY(QDir().mkpath(app));
    QVERIFY(
        QFile::copy(QStringLiteral(DELVO_BIN_DIR "/delvo-cfg"), app + QStringLiteral("delvo-cfg")));
    QFile settings(app + QStringLiteral("DelvoCFG.ini"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[Konfiguracja]\r\nLang=en\r\n");
    settings.close();

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(app + QStringLiteral("delvo-cfg"), {});
    QVERIFY(program.waitForStarted(5000));
    // The start-up has stored its data folder: the message comes next.
    QTRY_VERIFY_WITH_TIMEOUT(
        TinifilePlus(app + QStringLiteral("DelvoCFG.ini"))
            .ValueExists(QStringLiteral("options"), QStringLiteral("delvofolder")),
        10000);
    ::kill(pid_t(program.processId()), signal);
    QVERIFY2(program.waitForFinished(5000), "the program is still running after the signal");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const TinifilePlus stored(app + QStringLiteral("DelvoCFG.ini"));
    QCOMPARE(stored.ReadInteger(QStringLiteral("Konfiguracja"), QStringLiteral("device"), 99), -1);
    QVERIFY(stored.SectionExists(QStringLiteral("fMain")));
}

QTEST_GUILESS_MAIN(TestGuiProcess)
#include "tst_gui_process.moc"
