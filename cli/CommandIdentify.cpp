/*
 * Connects to the profile's instrument and prints its type code, type name and password-protection
 * state, without reading any parameters.
 */
#include "cli/CliMessages.h"
#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/OutputFormat.h"

ExitCode RunIdentify(const CliContext& context)
{
    const auto profile = FindProfile(context);
    if (!profile)
        return ExitCode::BadInput;
    const auto session = OpenSession(context, *profile);
    if (const ExitCode code = session->Connect(); code != ExitCode::Ok)
        return code;
    for (const QString& line : IdentifyLines(session->Channel(), session->TypeCode()))
        PrintOut(line);
    return ExitCode::Ok;
}
