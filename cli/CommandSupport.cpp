/*
 * The steps every connected command shares. They find the named profile in the profiles file and
 * build a session whose engine options come from the command line. They also run the password
 * check followed by the full read. Commands call FindProfile, then OpenSession, then Connect on
 * the session, then ReadParameters when they need the parameters.
 */
#include "cli/CliEnvironment.h"
#include "cli/CliOptions.h"
#include "cli/CliSession.h"
#include "cli/Commands.h"
#include "cli/PinSource.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

#include <unistd.h>

namespace {

EngineOptions EngineOptionsFor(const CliOptions& options)
{
    EngineOptions engine;
    // A single --timeout replaces every reply, connect and names wait of the RTU, TCP and UDP
    // engines; without it the engine keeps its defaults.
    if (options.timeoutMs) {
        const int ms = *options.timeoutMs;
        engine.rtuReplyMs = ms;
        engine.tcp.connectMs = ms;
        engine.tcp.replyMs = ms;
        engine.tcp.namesCycleMs = ms;
        engine.udp.replyMs = ms;
        engine.udp.writeReplyMs = ms;
        engine.udp.namesMs = ms;
    }
    if (options.udpLocalPort)
        engine.udpLocalPort = quint16(*options.udpLocalPort);
    return engine;
}

} // namespace

std::optional<ConnectionSettings> FindProfile(const CliContext& context)
{
    const TinifilePlus profiles(context.environment.ProfilesFile());
    if (!profiles.ReadError().isEmpty()) {
        userMessages().ShowMessage(profiles.FileName() + QStringLiteral(": ") +
                                   profiles.ReadError());
        return std::nullopt;
    }
    auto profile = ReadConnectionSettings(profiles, context.options.profile);
    if (!profile)
        userMessages().ShowMessage(Tr("Nie ma konfiguracji połączenia") + QStringLiteral(": ") +
                                   context.options.profile);
    return profile;
}

std::unique_ptr<CliSession> OpenSession(const CliContext& context,
                                        const ConnectionSettings& profile)
{
    CliSessionOptions options;
    options.engine = EngineOptionsFor(context.options);
    // --interval wins over the environment's monitoring interval.
    options.monitIntervalMs =
        context.options.intervalMs.value_or(context.environment.monitIntervalMs);
    // The progress line is shown only when stderr is a terminal, so redirected output stays free
    // of it.
    options.progress = isatty(STDERR_FILENO) == 1;
    return std::make_unique<CliSession>(context.environment, profile, options, context.messages,
                                        context.log);
}

ExitCode ReadParameters(CliSession& session, const CliContext& context)
{
    std::optional<QString> pin;
    // ChoosePinForRun is told whether the session needs a password; a non-Ok code stops here,
    // before the password check.
    if (const ExitCode code = ChoosePinForRun(context.options, session.PasswordNeeded(), pin);
        code != ExitCode::Ok)
        return code;
    if (const ExitCode code = session.CheckPassword(pin); code != ExitCode::Ok)
        return code;
    return session.ReadAllParameters();
}
