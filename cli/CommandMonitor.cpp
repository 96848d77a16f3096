#include "cli/CliMessages.h"
#include "cli/CliOptions.h"
#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/OutputFormat.h"
#include "util/CodePage1250.h"
#include "util/UserMessages.h"

#include <QFile>

namespace {

// The CSV file, a row as soon as its sweep is complete; Windows-1250 with
// CR LF like the program's other text files.
void WriteCsvLine(QFile& file, const QString& line)
{
    file.write(CodePage1250::encode(line) + "\r\n");
    file.flush();
}

} // namespace

ExitCode RunMonitor(const CliContext& context)
{
    const auto profile = FindProfile(context);
    if (!profile)
        return ExitCode::BadInput;
    QFile csv(context.options.csvFile);
    if (!context.options.csvFile.isEmpty() &&
        !csv.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        userMessages().ShowMessage(csv.fileName() + QStringLiteral(": ") + csv.errorString());
        return ExitCode::BadInput;
    }
    const auto session = OpenSession(context, *profile);
    if (const ExitCode code = session->Connect(); code != ExitCode::Ok)
        return code;
    const TChannel& channel = session->Channel();
    if (csv.isOpen())
        WriteCsvLine(csv, CsvHeader(channel));
    const ExitCode code = session->RunSweeps(context.options.sweeps, [&] {
        const QDateTime now = QDateTime::currentDateTime();
        for (const QString& line : SweepLines(channel, now))
            PrintOut(line);
        if (csv.isOpen())
            WriteCsvLine(csv, CsvRow(channel, now));
    });
    // Without a number of sweeps the user ends monitoring.
    if (code == ExitCode::Interrupted && !context.options.sweeps)
        return ExitCode::Ok;
    return code;
}
