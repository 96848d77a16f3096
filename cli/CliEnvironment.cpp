#include "cli/CliEnvironment.h"

#include "app/SettingsKeys.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

QString CliEnvironment::ProfilesFile() const
{
    return folders.ProfilesFile;
}

std::optional<CliEnvironment> ResolveCliEnvironment(const QString& appFolder,
                                                    const QString& dataFolder)
{
    CliEnvironment environment;
    if (!dataFolder.isEmpty()) {
        environment.folders = FoldersForDataFolder(appFolder, dataFolder);
    } else {
        const std::optional<AppFolders> folders = OpenProgramFolders(appFolder);
        if (!folders)
            return std::nullopt;
        environment.folders = *folders;
    }
    // Read only: a command-line run changes none of the program's settings.
    const TinifilePlus settings(environment.folders.MainSettingsFile);
    const QString lang =
        settings.ReadString(SettingsKeys::Konfiguracja, SettingsKeys::Lang, QStringLiteral("en"));
    // "pol" is how older versions stored Polish.
    environment.language = lang == QLatin1String("pl") || lang == QLatin1String("pol")
                               ? QStringLiteral("pl")
                               : QStringLiteral("en");
    environment.monitIntervalMs =
        settings.ReadInteger(SettingsKeys::Konfiguracja, SettingsKeys::OkresM, 1000);
    return environment;
}

void ApplyLanguage(const CliEnvironment& environment)
{
    SwitchLanguage(environment.language);
}
