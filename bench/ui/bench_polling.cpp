// What the main window costs while it watches an instrument: resident
// memory and the share of one core, with a generated 64-channel instrument
// (delvo-sim over loopback Modbus TCP) polled every 300 ms for a minute.
//
//   bench_ui_polling [SECONDS] [CHANNELS]
//
// The window is the real one, shown (QT_QPA_PLATFORM=offscreen or an X
// display), connected through its "Połącz" button; the figures are of this
// process only (the simulator is a process of its own). A line every ten
// seconds, then the whole run.
#include "GeneratedInstrument.h"
#include "support/RecordingMessages.h"
#include "support/SimProcess.h"
#include "ui/common/DarkStyle.h"
#include "ui/main/TfMain.h"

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

#include <sys/resource.h>

namespace {

double cpuSeconds()
{
    // Adds user and system time, each as whole seconds plus microseconds / 1e6.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // VmRSS is given in kB, so "VmRSS: 51200 kB" gives 50.0 MB. An unreadable file or a missing
    // line gives 0.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ApplyDarkStyle(app);
    // An argument that is not a number reads as 0, so it becomes the 5-second minimum for the run
    // or 1 for the channel count.
    const int seconds = argc > 1 ? std::max(5, QByteArray(argv[1]).toInt()) : 60;
    const int channels = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 64;
    QTextStream out(stdout);

    QTemporaryDir root;
    const QString data = root.path() + QStringLiteral("/data/");
    const QString bin = root.path() + QStringLiteral("/bin/");
    GeneratedInstrument instrument;
    instrument.typeName = QStringLiteral("GEN%1").arg(channels);
    // Only the last two digits of the channel count reach the code, so 64 and 164 channels both
    // give code 964.
    instrument.typeCode = 900 + channels % 100;
    instrument.channels = channels;
    instrument.parameters = 100;
    if (const QString failure = writeGeneratedInstrument(data, instrument); !failure.isEmpty()) {
        out << failure << Qt::endl;
        return 1;
    }
    QDir().mkpath(bin);
    // The CFG folder must exist before DelvoCFG.ini is written, because the write lambda only
    // opens the file and does not create folders.
    QDir().mkpath(data + QStringLiteral("CFG"));
    SimProcess sim;
    if (!sim.start({QStringLiteral("--data"), data, QStringLiteral("--type"), instrument.typeName,
                    QStringLiteral("--tcp-port"), QStringLiteral("0")})) {
        out << "delvo-sim: " << sim.error() << Qt::endl;
        return 1;
    }
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    // start.ini, given to the window as its bin folder, points it at the data folder. OkresM is
    // the polling period, and the interval printed once connected is read back from the link's
    // timer.
    write(bin + QStringLiteral("start.ini"), "[options]\r\nDelvoFolder=" + data.toUtf8() + "\r\n");
    write(data + QStringLiteral("CFG/DelvoCFG.ini"), "[Konfiguracja]\r\nLang=pl\r\nOkresM=300\r\n");
    // A single profile reaches the simulator on loopback at the port it reported after starting on
    // port 0.
    write(data + QStringLiteral("device.ini"),
          "[Bench]\r\nType=" + instrument.typeName.toUtf8() +
              "\r\nEngine=2\r\nRejID=1\r\nIP=127.0.0.1\r\nPort=" +
              QByteArray::number(sim.tcpPort()) + "\r\n");

    RecordingMessages messages;
    TfMain window(bin);
    if (window.StartFailed())
        return 1;
    window.resize(760, 900);
    window.show();
    // The first profile is selected and the connect button clicked, as a user would do it; the
    // measurement answers then arrive while the event loop runs.
    window.findChild<QComboBox*>(QStringLiteral("CmbDevices"))->setCurrentIndex(0);
    window.findChild<QAbstractButton*>(QStringLiteral("BtnPlugIn"))->click();
    QSignalSpy steps(window.Link(), &TDeviceNet::UM_MeasStep);
    // The wait requires more answers than there are channels, which is the channels + 1 count per
    // sweep also used for the sweep rate below. Failure prints the recorded messages joined by
    // '|'.
    if (!QTest::qWaitFor([&] { return steps.count() > channels; }, 20000)) {
        out << "the instrument did not answer: " << messages.messages.join(u'|') << Qt::endl;
        return 1;
    }
    out << channels << " channels polled every " << window.Link()->TmrM->interval() << " ms for "
        << seconds << " s" << Qt::endl;

    // The baselines are taken after connecting, so start-up CPU time and the first answers are
    // left out of every figure.
    const double cpuAtStart = cpuSeconds();
    const int stepsAtStart = steps.count();
    QElapsedTimer clock;
    clock.start();
    double cpuBefore = cpuAtStart;
    double peak = 0;
    for (int elapsed = 10; elapsed <= seconds; elapsed += 10) {
        // Since elapsed never exceeds seconds, each wait is 10 s and a length that is not a
        // multiple of 10 rounds down. For example, 25 gives two waits, 20 s in all.
        QTest::qWait(int(std::min(10, seconds - elapsed + 10)) * 1000);
        const double cpu = cpuSeconds();
        const double rss = residentMegabytes();
        peak = std::max(peak, rss);
        // The share is CPU seconds used in the interval over its 10 s; for example, 0.3 s of CPU
        // gives 3.00 %.
        out << QStringLiteral("%1 s: %2 MB resident, %3 % of a core")
                   .arg(clock.elapsed() / 1000)
                   .arg(rss, 0, 'f', 1)
                   .arg(100.0 * (cpu - cpuBefore) / 10.0, 0, 'f', 2)
            << Qt::endl;
        cpuBefore = cpu;
    }
    const double wall = clock.elapsed() / 1000.0;
    // The sweep rate is answers / (channels + 1) / wall time. For example, 13,000 answers from 64
    // channels in 60 s give 13000 / 65 / 60 = 3.33.
    out << QStringLiteral("whole run: %1 % of a core, peak %2 MB resident, %3 measurement "
                          "answers (%4 sweeps/s)")
               .arg(100.0 * (cpuSeconds() - cpuAtStart) / wall, 0, 'f', 2)
               .arg(peak, 0, 'f', 1)
               .arg(steps.count() - stepsAtStart)
               .arg((steps.count() - stepsAtStart) / double(channels + 1) / wall, 0, 'f', 2)
        << Qt::endl;
    // The targets are only printed, and the exit code is 0 whatever the figures.
    out << "targets: under 80 MB, under 5 % of a core" << Qt::endl;
    return 0;
}
