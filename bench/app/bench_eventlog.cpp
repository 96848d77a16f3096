// What logging one line costs when the log file already holds 9,999 lines:
// the append the event log does, beside rewriting the whole file, which is
// what keeping the file equal to the list would cost without the append.
#include "app/EventLog.h"
#include "util/TextFiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 25;
const QString kMessage = QStringLiteral("Odczyt rejestru 1024: odpowiedź 0x1F2E, próba 1 z 4");

double median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2] / 1000.0; // microseconds
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;

    std::vector<qint64> appendNs, rewriteNs;
    for (int run = 0; run < kRuns; ++run) {
        EventLog log;
        log.Start(dir.path() + QStringLiteral("/run%1-").arg(run), false);
        for (int i = 1; i < EventLog::kRotateAfterLines - 1; ++i)
            log.AddLog(kMessage);
        log.SetLogToFile(true);
        log.AddLog(kMessage); // line 9,999: the file is written whole once

        QElapsedTimer timer;
        timer.start();
        log.AddLog(kMessage); // line 10,000
        appendNs.push_back(timer.nsecsElapsed());

        timer.restart();
        const QString error = TextFiles::writeLines1250(log.LogFileName(), log.LogLines());
        rewriteNs.push_back(timer.nsecsElapsed());
        if (!error.isEmpty() || !log.LastWriteError().isEmpty()) {
            std::fprintf(stderr, "write failed: %s\n", qUtf8Printable(error));
            return 1;
        }
    }

    QElapsedTimer whole;
    whole.start();
    EventLog log;
    log.Start(dir.path() + QStringLiteral("/whole-"), true);
    for (int i = 0; i < EventLog::kRotateAfterLines; ++i)
        log.AddLog(kMessage);
    const double wholeMs = whole.nsecsElapsed() / 1e6;

    const double append = median(appendNs);
    const double rewrite = median(rewriteNs);
    std::printf("event log, 10,000th line with the file holding 9,999 lines (median of %d runs)\n",
                kRuns);
    std::printf("  append one line:       %10.1f us\n", append);
    std::printf("  rewrite the whole file: %9.1f us\n", rewrite);
    std::printf("  rewrite / append:       %9.1f x\n", rewrite / append);
    std::printf("10,000 lines logged to a file from the start: %.1f ms in all\n", wholeMs);
    return 0;
}
