// Where the command-line tool finds its files and what it takes from the
// program's settings: the folders exactly as the program resolves them
// (start.ini beside the program, or --data-folder), the user-interface
// language, the polling period and the password service value from
// DelvoCFG.ini, which is only read.
#pragma once

#include "app/AppFolders.h"

#include <QString>

#include <optional>

struct CliEnvironment
{
    AppFolders folders;
    QString language = QStringLiteral("en"); // "pl" or "en", as [Konfiguracja] Lang says
    int monitIntervalMs = 1000;              // [Konfiguracja] OkresM
    bool passwordServiceValue = false;       // [Konfiguracja] Param skips the password

    QString ProfilesFile() const;
};

// The folders for a run of the tool from appFolder; dataFolder (when not
// empty) replaces start.ini's choice. nullopt when start.ini cannot be read;
// the reason has been shown.
std::optional<CliEnvironment> ResolveCliEnvironment(const QString& appFolder,
                                                    const QString& dataFolder);

// Switches the user-interface texts to the environment's language.
void ApplyLanguage(const CliEnvironment& environment);
