/*
 * Starts the simulator program found next to the test binary, polls its standard output until it
 * prints READY, and keeps the RTU path and the TCP and UDP ports announced on the way. Everything
 * read is kept in one buffer, which output() extends later. freeze() and thaw() signal the running
 * child directly. stop(), which the destructor also runs, thaws the child, asks it to terminate
 * and kills it if it lingers. The endpoint getters stay empty or zero until start() has read the
 * matching lines.
 */
#include "support/SimProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <csignal>
#include <sys/prctl.h>

SimProcess::SimProcess()
{
    // The modifier runs in the child between fork and exec. The Linux parent-death signal then
    // asks the simulator to terminate when the test process dies, even if no destructor runs.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

SimProcess::~SimProcess()
{
    stop();
}

QString SimProcess::executable()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/delvo-sim");
}

bool SimProcess::start(const QStringList& arguments, int deadlineMs)
{
    process.setProgram(executable());
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start();
    if (!process.waitForStarted(deadlineMs)) {
        failure = process.errorString();
        return false;
    }
    // The deadline starts again once the program has started. Each pass waits at most 50 ms for
    // output, appends it and parses the whole buffer again. A line split over two reads is seen
    // whole on a later pass, and lines read before only set the same values again.
    const QDeadlineTimer deadline(deadlineMs);
    while (!deadline.hasExpired()) {
        // A child that exits before READY leaves its standard error, trimmed, as the reason.
        if (process.state() == QProcess::NotRunning) {
            failure = QString::fromUtf8(process.readAllStandardError()).trimmed();
            return false;
        }
        process.waitForReadyRead(50);
        printed += process.readAllStandardOutput();
        for (const QByteArray& raw : printed.split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            const QString value = line.section(u' ', 1);
            if (line.startsWith(QLatin1String("RTU ")))
                rtu = value;
            else if (line.startsWith(QLatin1String("TCP ")))
                tcp = quint16(value.section(u':', -1).toUInt());
            else if (line.startsWith(QLatin1String("UDP ")))
                udp = quint16(value.section(u':', -1).toUInt());
            else if (line == QLatin1String("READY"))
                return true;
        }
    }
    failure = QStringLiteral("delvo-sim did not get ready in time");
    return false;
}

QString SimProcess::output()
{
    printed += process.readAllStandardOutput();
    return QString::fromUtf8(printed);
}

void SimProcess::freeze()
{
    // Only a running child is signalled. Otherwise processId() is 0, and kill() with pid 0 would
    // reach the test's whole process group.
    if (process.state() == QProcess::Running)
        ::kill(pid_t(process.processId()), SIGSTOP);
}

void SimProcess::thaw()
{
    if (process.state() == QProcess::Running)
        ::kill(pid_t(process.processId()), SIGCONT);
}

void SimProcess::stop()
{
    if (process.state() == QProcess::NotRunning)
        return;
    // A stopped child would not act on the terminate request until it is continued, so it is
    // thawed first. A child still alive 2 s after terminate is killed.
    thaw();
    process.terminate();
    if (!process.waitForFinished(2000)) {
        process.kill();
        process.waitForFinished(2000);
    }
}
