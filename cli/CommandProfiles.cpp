#include "cli/CliEnvironment.h"
#include "cli/CliMessages.h"
#include "cli/Commands.h"
#include "model/DeviceCatalogue.h"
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

// One instrument type per line, in catalogue order (the types a profile
// may be made for).
ExitCode RunTypes(const CliContext& context)
{
    const auto catalogue = TDeviceCatalogue::Load(context.environment.folders.DataFolder +
                                                  QLatin1String(TDeviceCatalogue::kFileName));
    if (!catalogue)
        return ExitCode::BadInput;
    for (const QString& type : catalogue->Types())
        PrintOut(type);
    return ExitCode::Ok;
}
