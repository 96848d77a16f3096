/*
 * Runs the connection check on the named profile and waits for its report. It builds a
 * ConnectionDoctor from the profile, the device-configuration folder and the baud rates taken from
 * devices.xml. A local event loop prints each line the doctor adds and quits on its finished
 * report. A timer polls the interrupt flag and cancels the check, which still ends through that
 * report. A cancelled verdict gives Interrupted; otherwise the result is Ok when something
 * answered and NoAnswer when nothing did.
 */
#include "cli/CliEnvironment.h"
#include "cli/CliMessages.h"
#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "cli/Interrupt.h"
#include "link/ConnectionDoctor.h"

#include <QEventLoop>
#include <QTimer>

namespace {
// How often a running check looks whether the user pressed Ctrl+C.
constexpr int kInterruptPollMs = 100;
} // namespace

ExitCode RunDoctor(const CliContext& context)
{
    const auto profile = FindProfile(context);
    if (!profile)
        return ExitCode::BadInput;
    const AppFolders& folders = context.environment.folders;
    DoctorOptions options;
    // One --timeout value replaces all three doctor waits; without it the doctor keeps its own
    // defaults.
    if (context.options.timeoutMs) {
        options.probeReplyMs = *context.options.timeoutMs;
        options.connectMs = *context.options.timeoutMs;
        options.answerMs = *context.options.timeoutMs;
    }
    if (context.options.udpLocalPort)
        options.udpLocalPort = quint16(*context.options.udpLocalPort);
    ConnectionDoctor doctor(
        *profile, folders.DeviceCfgFolder,
        DoctorBaudRates(folders.DataFolder + QStringLiteral("devices.xml"), *profile), options);

    // The tool's own top level: it waits here for the doctor, as a session
    // waits for the link.
    QEventLoop loop;
    DoctorReport report;
    QObject::connect(&doctor, &ConnectionDoctor::lineAdded, &loop,
                     [](const QString& line) { PrintOut(line); });
    QObject::connect(&doctor, &ConnectionDoctor::finished, &loop, [&](const DoctorReport& r) {
        report = r;
        loop.quit();
    });
    QTimer interruptPoll;
    QObject::connect(&interruptPoll, &QTimer::timeout, &doctor, [&] {
        if (InterruptRequested())
            doctor.Cancel();
    });
    interruptPoll.start(kInterruptPollMs);
    // Start is queued, so it runs only once loop.exec() is running and the finished handler's quit
    // takes effect.
    QTimer::singleShot(0, &doctor, &ConnectionDoctor::Start);
    loop.exec();

    if (report.verdict == DoctorVerdict::Cancelled)
        return ExitCode::Interrupted;
    return SomethingAnswered(report.verdict) ? ExitCode::Ok : ExitCode::NoAnswer;
}
