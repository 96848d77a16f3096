// The commands of delvo-cli, one file each (the two configuration-folder
// commands share one, and so do the two lists a connection is chosen from:
// profiles and instrument types). Each returns the process's exit code and
// has shown its errors as one line each on stderr.
#pragma once

#include "cli/ExitCodes.h"

#include <memory>
#include <optional>

class CliLogFile;
class CliMessages;
class CliSession;
struct CliEnvironment;
struct CliOptions;
struct ConnectionSettings;

struct CliContext
{
    const CliOptions& options;
    const CliEnvironment& environment;
    CliMessages& messages;
    CliLogFile& log;
};

ExitCode RunProfiles(const CliContext& context);
ExitCode RunTypes(const CliContext& context);
ExitCode RunIdentify(const CliContext& context);
ExitCode RunMonitor(const CliContext& context);
ExitCode RunDump(const CliContext& context);
ExitCode RunReadConfig(const CliContext& context);
ExitCode RunWriteConfig(const CliContext& context);
ExitCode RunDoctor(const CliContext& context);
ExitCode RunReport(const CliContext& context);

// --- shared by the commands (CommandSupport.cpp) ---------------------------------

// The profile the command names; nullopt (and the reason shown) when the
// profiles file cannot be read or has no such profile.
std::optional<ConnectionSettings> FindProfile(const CliContext& context);
// A session on the profile with the command line's engine options.
std::unique_ptr<CliSession> OpenSession(const CliContext& context,
                                        const ConnectionSettings& profile);
// The password check and the full read, as "Parametry" runs them.
ExitCode ReadParameters(CliSession& session, const CliContext& context);
