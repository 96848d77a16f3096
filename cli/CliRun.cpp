/*
 * Runs one invocation. It resolves the environment from the peeked data folder, switches the
 * language, parses the command line, checks the data folder and log file, and may replace the
 * removable-drive roots. It then dispatches to the chosen command's Run function. An environment
 * that cannot be resolved returns Failure; the other errors before dispatch return BadInput.
 */
#include "cli/CliRun.h"

#include "cli/CliEnvironment.h"
#include "cli/CliLogFile.h"
#include "cli/CliMessages.h"
#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "cli/Interrupt.h"
#include "model/RemovableDrives.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

#include <QFileInfo>
#include <QLoggingCategory>

namespace {

ExitCode RunCommand(const CliContext& context)
{
    switch (context.options.command) {
    case CliCommand::Profiles:
        return RunProfiles(context);
    case CliCommand::Types:
        return RunTypes(context);
    case CliCommand::Identify:
        return RunIdentify(context);
    case CliCommand::Monitor:
        return RunMonitor(context);
    case CliCommand::Dump:
        return RunDump(context);
    case CliCommand::ReadConfig:
        return RunReadConfig(context);
    case CliCommand::WriteConfig:
        return RunWriteConfig(context);
    case CliCommand::Doctor:
        return RunDoctor(context);
    case CliCommand::Report:
        return RunReport(context);
    }
    // Reached only when the command value matches none of the cases.
    return ExitCode::Failure;
}

ExitCode Run(const QString& appFolder, const QStringList& arguments, CliMessages& messages)
{
    // The language is switched before parsing, so parse errors come out translated. That is why
    // --data-folder is peeked at rather than taken from the parser.
    const auto environment = ResolveCliEnvironment(appFolder, PeekDataFolder(arguments));
    if (!environment)
        return ExitCode::Failure;
    ApplyLanguage(*environment);

    const ParsedCli parsed = ParseCliArguments(arguments);
    if (parsed.helpRequested) {
        PrintOut(CliUsage());
        return ExitCode::Ok;
    }
    if (!parsed.options) {
        userMessages().ShowMessage(parsed.error + QStringLiteral(" (--help)"));
        return ExitCode::BadInput;
    }
    const CliOptions& options = *parsed.options;
    // Checked after parsing, so --help works even when the data folder is missing.
    if (!QFileInfo(environment->folders.DataFolder).isDir()) {
        userMessages().ShowMessage(Tr("Brak folderu danych") + QStringLiteral(": ") +
                                   environment->folders.DataFolder);
        return ExitCode::BadInput;
    }
    CliLogFile log(options.logFile);
    if (!log.OpenError().isEmpty()) {
        userMessages().ShowMessage(log.OpenError());
        return ExitCode::BadInput;
    }
    if (!options.removableRoots.isEmpty()) {
        const QStringList roots = options.removableRoots;
        // The roots are copied into the lambda, so the provider does not depend on this function's
        // locals.
        SetRemovableDriveRootsProvider([roots] { return roots; });
    }
    return RunCommand(CliContext{options, *environment, messages, log});
}

} // namespace

int RunCli(const QString& appFolder, const QStringList& arguments)
{
    // Interrupt handlers go in first. The messages object stays installed as the message sink for
    // the whole run.
    InstallInterruptHandlers();
    // The libraries' developer diagnostics stay off stderr unless asked for
    // (QT_LOGGING_RULES still decides).
    QLoggingCategory::setFilterRules(QStringLiteral("delvo.*.debug=false"));
    CliMessages messages;
    return ToInt(Run(appFolder, arguments, messages));
}
