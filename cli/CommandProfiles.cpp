#include "cli/CliEnvironment.h"
#include "cli/CliMessages.h"
#include "cli/Commands.h"
#include "util/TinifilePlus.h"
#include "util/UserMessages.h"

// One profile name per line, in file order (the program's profile list).
ExitCode RunProfiles(const CliContext& context)
{
    const TinifilePlus profiles(context.environment.ProfilesFile());
    if (!profiles.ReadError().isEmpty()) {
        userMessages().ShowMessage(profiles.FileName() + QStringLiteral(": ") +
                                   profiles.ReadError());
        return ExitCode::BadInput;
    }
    for (const QString& name : profiles.ReadSections())
        PrintOut(name);
    return ExitCode::Ok;
}
