// What the program costs while it watches an instrument: the share of one
// core and the resident memory of the program with a generated 64-channel
// instrument (delvo-sim over loopback Modbus TCP) polled every 300 ms, by
// default for ten minutes, with the trend and the traffic monitor open.
//
//   bench_monitor_windows [SECONDS] [CHANNELS] [WINDOWS]
//
// defaults 600, 64 and "both"; WINDOWS "trend" or "traffic" opens one only,
// to tell their costs apart, and "none" measures the main window alone
// ("bench_monitor_windows 60 64 none": a minute of the main window's own
// polling).
//
// The main window is the real one, connected through "Połącz"; the two
// windows are opened through its "Wykres" and "Ruch" buttons. The figures
// are of this process only (the simulator is a process of its own). A line
// a minute (or at the end of a shorter run), then the whole run; memory
// should stay flat after the first minute, when the one-minute trend window
// has filled and the traffic monitor holds its 10,000 lines.
#include "GeneratedInstrument.h"
#include "link/TrendRecorder.h"
#include "support/RecordingMessages.h"
#include "support/SimProcess.h"
#include "ui/common/DarkStyle.h"
#include "ui/main/TfMain.h"
#include "ui/monitor/TrafficModel.h"
#include "ui/monitor/TrafficWindow.h"
#include "ui/monitor/TrendWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <malloc.h>
#include <sys/resource.h>

namespace {

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double ResidentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// What the program holds on the heap: resident memory that grows while this
// stays flat is the allocator's fragmentation, not a leak.
double HeapInUseMegabytes()
{
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ApplyDarkStyle(app);
    const int seconds = argc > 1 ? std::max(5, QByteArray(argv[1]).toInt()) : 600;
    const int channels = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 64;
    const int step = std::min(60, seconds);
    const QByteArray windows = argc > 3 ? QByteArray(argv[3]) : QByteArray("both");
    const bool withTrend = windows == "both" || windows == "trend";
    const bool withTraffic = windows == "both" || windows == "traffic";
    QTextStream out(stdout);

    QTemporaryDir root;
    const QString data = root.path() + QStringLiteral("/data/");
    const QString bin = root.path() + QStringLiteral("/bin/");
    GeneratedInstrument instrument;
    instrument.typeName = QStringLiteral("GEN%1").arg(channels);
    instrument.typeCode = 900 + channels % 100;
    instrument.channels = channels;
    instrument.parameters = 100;
    if (const QString failure = writeGeneratedInstrument(data, instrument); !failure.isEmpty()) {
        out << failure << Qt::endl;
        return 1;
    }
    QDir().mkpath(bin);
    QDir().mkpath(data + QStringLiteral("CFG"));
    SimProcess sim;
    if (!sim.start({QStringLiteral("--data"), data, QStringLiteral("--type"), instrument.typeName,
                    QStringLiteral("--tcp-port"), QStringLiteral("0")})) {
        out << "delvo-sim: " << sim.error() << Qt::endl;
        return 1;
    }
    WriteFile(bin + QStringLiteral("start.ini"),
              "[options]\r\nDelvoFolder=" + data.toUtf8() + "\r\n");
    WriteFile(data + QStringLiteral("CFG/DelvoCFG.ini"),
              "[Konfiguracja]\r\nLang=pl\r\nOkresM=300\r\n");
    WriteFile(data + QStringLiteral("device.ini"),
              "[Bench]\r\nType=" + instrument.typeName.toUtf8() +
                  "\r\nEngine=2\r\nRejID=1\r\nIP=127.0.0.1\r\nPort=" +
                  QByteArray::number(sim.tcpPort()) + "\r\n");

    RecordingMessages messages;
    TfMain window(bin);
    if (window.StartFailed())
        return 1;
    window.resize(760, 900);
    window.show();
    window.findChild<QComboBox*>(QStringLiteral("CmbDevices"))->setCurrentIndex(0);
    window.findChild<QAbstractButton*>(QStringLiteral("BtnPlugIn"))->click();
    QSignalSpy steps(window.Link(), &TDeviceNet::UM_MeasStep);
    if (!QTest::qWaitFor([&] { return steps.count() > channels; }, 20000)) {
        out << "the instrument did not answer: " << messages.messages.join(u'|') << Qt::endl;
        return 1;
    }
    if (withTrend)
        window.findChild<QAbstractButton*>(QStringLiteral("BtnTrend"))->click();
    if (withTraffic)
        window.findChild<QAbstractButton*>(QStringLiteral("BtnTraffic"))->click();
    auto* trend = window.findChild<TrendWindow*>();
    auto* traffic = window.findChild<TrafficWindow*>();
    if ((withTrend && !trend) || (withTraffic && !traffic)) {
        out << "the trend and traffic windows did not open" << Qt::endl;
        return 1;
    }
    out << channels << " channels polled every " << window.Link()->TmrM->interval() << " ms for "
        << seconds << " s, open: " << windows << Qt::endl;

    const double cpuAtStart = CpuSeconds();
    const int stepsAtStart = steps.count();
    QElapsedTimer clock;
    clock.start();
    double cpuBefore = cpuAtStart;
    double firstMinute = 0;
    double highest = 0;
    for (int elapsed = step; elapsed <= seconds; elapsed += step) {
        QTest::qWait(step * 1000);
        const double cpu = CpuSeconds();
        const double rss = ResidentMegabytes();
        if (elapsed == step)
            firstMinute = rss;
        highest = std::max(highest, rss);
        out << QStringLiteral("%1 s: %2 MB resident (%6 MB heap in use), %3 % of a core, %4 "
                              "trend points, %5 traffic lines")
                   .arg(clock.elapsed() / 1000)
                   .arg(rss, 0, 'f', 1)
                   .arg(100.0 * (cpu - cpuBefore) / step, 0, 'f', 2)
                   .arg(trend ? trend->Recorder().Buffer().PointCount() : 0)
                   .arg(traffic ? traffic->Model().rowCount() : 0)
                   .arg(HeapInUseMegabytes(), 0, 'f', 1)
            << Qt::endl;
        cpuBefore = cpu;
    }
    const double wall = clock.elapsed() / 1000.0;
    out << QStringLiteral("whole run: %1 % of a core; %2 MB resident after the first %3 s, "
                          "at most %4 MB; %5 sweeps/s")
               .arg(100.0 * (CpuSeconds() - cpuAtStart) / wall, 0, 'f', 2)
               .arg(firstMinute, 0, 'f', 1)
               .arg(step)
               .arg(highest, 0, 'f', 1)
               .arg((steps.count() - stepsAtStart) / double(channels + 1) / wall, 0, 'f', 2)
        << Qt::endl;
    if (withTrend || withTraffic)
        out << "targets: under 10 % of a core, memory flat after the first minute" << Qt::endl;
    else
        out << "targets: under 80 MB, under 5 % of a core" << Qt::endl;
    return 0;
}
