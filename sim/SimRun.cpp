/*
 * Runs the simulator from argv to exit code. It picks the message language, parses the options,
 * starts SimApp, prints its readiness lines and runs the Qt event loop. The loop ends when
 * UnixSignals reports a termination request, and finish() runs only after the loop returns.
 */
#include "sim/SimRun.h"

#include "sim/SimApp.h"
#include "sim/SimOptions.h"
#include "sim/UnixSignals.h"
#include "util/Translate.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

void printLine(std::FILE* stream, const QString& line)
{
    // Flushing at once lets a test or script reading a pipe see each line as soon as it is
    // printed, not when a buffer fills.
    std::fputs(qPrintable(line + QLatin1Char('\n')), stream);
    std::fflush(stream);
}

// The language is chosen before anything is parsed, so that even a bad
// command line is reported in it.
void chooseLanguage(const QStringList& arguments)
{
    // Only "--lang=en" or "--lang en" switches the language; any other value, or a malformed line,
    // leaves it as it is.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--lang=en")
            || (argument == QLatin1String("--lang") && arguments.value(i + 1) == QLatin1String("en")))
            SwitchLanguage(QStringLiteral("en"));
    }
}

} // namespace

int runSimulator(const QStringList& arguments)
{
    chooseLanguage(arguments);
    const ParsedOptions parsed = parseSimOptions(arguments);
    if (parsed.helpRequested) {
        printLine(stdout, simUsage());
        return 0;
    }
    if (!parsed.options) {
        // A parse error gives exit code 2 and a start failure gives 1, so callers can tell them
        // apart.
        printLine(stderr, QStringLiteral("delvo-sim: ") + parsed.error);
        return 2;
    }

    SimApp simulator(*parsed.options);
    if (const QString error = simulator.start(); !error.isEmpty()) {
        printLine(stderr, QStringLiteral("delvo-sim: ") + error);
        return 1;
    }
    for (const QString& line : simulator.readyLines())
        printLine(stdout, line);

    UnixSignals signalWatcher;
    QObject::connect(&signalWatcher, &UnixSignals::terminationRequested, qApp, &QCoreApplication::quit);
    const int code = QCoreApplication::exec();
    // This runs after exec() returns, so pending state is saved on each orderly end of the loop.
    simulator.finish();
    return code;
}
