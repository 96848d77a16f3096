/*
 * Runs a child program to completion under a deadline and returns its exit code and both outputs,
 * decoded as UTF-8.
 */
#include "SimTestSupport.h"

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>

ProgramRun runProgram(const QString& program, const QStringList& arguments, int deadlineMs)
{
    QProcess process;
    // PR_SET_PDEATHSIG makes Linux kill the child if the test process dies first.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process.start(program, arguments);
    ProgramRun run;
    run.finished = process.waitForStarted(deadlineMs) && process.waitForFinished(deadlineMs);
    if (!run.finished) {
        process.kill();
        process.waitForFinished(2000);
    }
    // A crash or the kill at the deadline gives -1 instead of an exit code.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

ProgramRun runMbpoll(const QStringList& arguments)
{
    return runProgram(QStringLiteral("mbpoll"), QStringList{"-1", "-o", "0.5"} + arguments);
}

QString sampleData()
{
    return QStringLiteral(DELVO_DATA_DIR);
}
