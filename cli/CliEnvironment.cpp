/*
 * Builds the tool's environment. The folders come from --data-folder when it is given, and
 * otherwise from the program's own start.ini lookup. The language, password-service flag and
 * polling period are then read from the main settings file.
 */
#include "cli/CliEnvironment.h"

#include "app/AppSettings.h"
#include "app/SettingsKeys.h"
#include "link/PasswordCheck.h"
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
        // Without a readable start.ini there is no environment; the caller ends the run with a
        // failure.
        if (!folders)
            return std::nullopt;
        environment.folders = *folders;
    }
    // Read only: a command-line run changes none of the program's settings.
    const TinifilePlus settings(environment.folders.MainSettingsFile);
    // A missing Lang key falls back to "en", and a missing OkresM falls back to 1000 ms.
    environment.language =
        UiLanguageFromSetting(settings.ReadString(SettingsKeys::Konfiguracja, SettingsKeys::Lang,
                                                  QStringLiteral("en")))
            .uiLang;
    environment.passwordServiceValue = PasswordServiceValueSet(settings);
    environment.monitIntervalMs =
        settings.ReadInteger(SettingsKeys::Konfiguracja, SettingsKeys::OkresM, 1000);
    return environment;
}

void ApplyLanguage(const CliEnvironment& environment)
{
    SwitchLanguage(environment.language);
}
