/*
 * Connects to the profile's instrument, runs the password check and the full parameter read, then
 * prints every parameter. The output is either one indented JSON document or a table with one
 * parameter per row. A failed step returns its code before anything is printed.
 */
#include "cli/CliMessages.h"
#include "cli/CliOptions.h"
#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/OutputFormat.h"

#include <cstdio>
#include <unistd.h>

ExitCode RunDump(const CliContext& context)
{
    const auto profile = FindProfile(context);
    if (!profile)
        return ExitCode::BadInput;
    const auto session = OpenSession(context, *profile);
    if (const ExitCode code = session->Connect(); code != ExitCode::Ok)
        return code;
    if (const ExitCode code = ReadParameters(*session, context); code != ExitCode::Ok)
        return code;
    if (context.options.json) {
        const QByteArray json = DumpJson(session->Channel(), session->TypeCode());
        // The JSON bytes go to stdout unchanged and are flushed at once.
        std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout);
        std::fflush(stdout);
    } else {
        // aligned for a person at a terminal, tab-separated for a script
        const TableLayout layout =
            isatty(STDOUT_FILENO) == 1 ? TableLayout::Aligned : TableLayout::Tabs;
        for (const QString& line : DumpTable(session->Channel(), layout))
            PrintOut(line);
    }
    return ExitCode::Ok;
}
