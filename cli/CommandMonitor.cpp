/*
 * Connects, then prints each completed measurement sweep under a timestamp and can also append
 * each sweep to a CSV file. --sweeps sets how many sweeps to run. Without it, monitoring runs
 * until interrupted, and that interruption counts as success. The first CSV append error is kept,
 * stops further appends, and becomes the result once the sweeps end.
 */
#include "cli/CliMessages.h"
#include "cli/CliOptions.h"
#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/OutputFormat.h"
#include "link/MeasurementCsv.h"
#include "util/UserMessages.h"

ExitCode RunMonitor(const CliContext& context)
{
    const auto profile = FindProfile(context);
    if (!profile)
        return ExitCode::BadInput;
    // The file is made before connecting, so a path that cannot be written
    // fails at once; its header follows once the instrument's values are known.
    MeasurementCsvFile csv;
    const QString csvPath = context.options.csvFile;
    if (!csvPath.isEmpty()) {
        // This probe only proves the path can be opened for writing: it truncates the file and
        // closes it when it leaves scope.
        QFile probe(csvPath);
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            userMessages().ShowMessage(csvPath + QStringLiteral(": ") + probe.errorString());
            return ExitCode::BadInput;
        }
    }
    const auto session = OpenSession(context, *profile);
    if (const ExitCode code = session->Connect(); code != ExitCode::Ok)
        return code;
    const TChannel& channel = session->Channel();
    const auto csvFailed = [&](const QString& error) {
        userMessages().ShowMessage(csvPath + QStringLiteral(": ") + error);
        return ExitCode::Failure;
    };
    if (!csvPath.isEmpty()) {
        if (const QString error = csv.Open(csvPath, channel); !error.isEmpty())
            return csvFailed(error);
    }
    QString csvError;
    // Printing goes on after a CSV error; only the file writing stops.
    const ExitCode code = session->RunSweeps(context.options.sweeps, [&] {
        const QDateTime now = QDateTime::currentDateTime();
        for (const QString& line : SweepLines(channel, now))
            PrintOut(line);
        if (csv.IsOpen() && csvError.isEmpty())
            csvError = csv.Append(channel, now);
    });
    if (!csvError.isEmpty())
        return csvFailed(csvError);
    // Without a number of sweeps the user ends monitoring.
    if (code == ExitCode::Interrupted && !context.options.sweeps)
        return ExitCode::Ok;
    return code;
}
