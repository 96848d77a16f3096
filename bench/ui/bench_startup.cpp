// Time from process start to the first shown main window.
//
//   bench_ui_startup [RUNS]
//
// Starts itself RUNS times (default 15) as a child that does what the
// program's entry does - application, dark style, the main window with its
// whole start-up (settings files, profiles, language, event log, link,
// panel) - and reports the moment the window is first exposed. The clock
// starts just before the child process is created, so loading the program
// and its libraries counts. The platform is the environment's
// (QT_QPA_PLATFORM=offscreen, or an X display such as Xvfb).
#include "ui/common/DarkStyle.h"
#include "ui/common/GuiMessages.h"
#include "ui/main/TfMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <ctime>

namespace {

qint64 monotonicMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

class FirstExpose : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose || event->type() == QEvent::Paint) {
            QTextStream(stdout) << "SHOWN " << monotonicMicroseconds() << Qt::endl;
            QCoreApplication::exit(0);
        }
        return QObject::eventFilter(watched, event);
    }
};

int runChild(int argc, char* argv[], const QString& appFolder)
{
    QApplication app(argc, argv);
    ApplyDarkStyle(app);
    GuiMessages messages;
    setUserMessages(&messages);
    TfMain window(appFolder);
    if (window.StartFailed())
        return 1;
    FirstExpose watcher;
    window.installEventFilter(&watcher);
    window.show();
    return app.exec();
}

// A program folder as an installed copy has it: start.ini naming a data
// folder with the sample family, a few profiles, settings in Polish.
bool prepareFolder(const QString& root)
{
    const QString data = root + QStringLiteral("/data/");
    QDir().mkpath(data + QStringLiteral("CFG"));
    QDir().mkpath(data + QStringLiteral("devicecfg"));
    QDir source(QStringLiteral(DELVO_DATA_DIR));
    QFile::copy(source.filePath(QStringLiteral("devices.xml")),
                data + QStringLiteral("devices.xml"));
    for (const QString& name :
         QDir(source.filePath(QStringLiteral("devicecfg"))).entryList(QDir::Files))
        QFile::copy(source.filePath(QStringLiteral("devicecfg/") + name),
                    data + QStringLiteral("devicecfg/") + name);
    QFile start(root + QStringLiteral("/start.ini"));
    QFile settings(data + QStringLiteral("CFG/DelvoCFG.ini"));
    QFile profiles(data + QStringLiteral("device.ini"));
    if (!start.open(QIODevice::WriteOnly) || !settings.open(QIODevice::WriteOnly) ||
        !profiles.open(QIODevice::WriteOnly))
        return false;
    start.write("[options]\r\nDelvoFolder=" + data.toUtf8() + "\r\n");
    settings.write("[Konfiguracja]\r\nLang=pl\r\ndevice=0\r\n");
    for (int i = 1; i <= 5; ++i)
        profiles.write("[Piec " + QByteArray::number(i) +
                       "]\r\nType=DT416T\r\nEngine=2\r\nIP=127.0.0.1\r\nPort=502\r\n");
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 3 && QByteArray(argv[1]) == "--child")
        return runChild(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 15;
    QTemporaryDir folder;
    if (!prepareFolder(folder.path())) {
        QTextStream(stderr) << "cannot prepare the program folder" << Qt::endl;
        return 1;
    }
    QTextStream out(stdout);
    out << "platform: " << qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("(default)"))
        << ", runs: " << runs << Qt::endl;
    QList<double> millis;
    for (int run = 0; run < runs; ++run) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const qint64 started = monotonicMicroseconds();
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--child"), folder.path()});
        if (!child.waitForFinished(30000)) {
            out << "run " << run << ": no window within 30 s" << Qt::endl;
            return 1;
        }
        const QByteArray printed = child.readAllStandardOutput();
        const int at = printed.indexOf("SHOWN ");
        if (at < 0) {
            out << "run " << run << ": the window was not shown" << Qt::endl;
            return 1;
        }
        const qint64 shown = printed.mid(at + 6).trimmed().split('\n').first().toLongLong();
        millis.append((shown - started) / 1000.0);
    }
    std::sort(millis.begin(), millis.end());
    out << QStringLiteral("process start to first shown window: median %1 ms, min %2 ms, max %3 ms")
               .arg(millis[millis.size() / 2], 0, 'f', 1)
               .arg(millis.first(), 0, 'f', 1)
               .arg(millis.last(), 0, 'f', 1)
        << Qt::endl;
    out << "target: under 300 ms" << Qt::endl;
    return 0;
}
