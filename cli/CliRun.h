// The whole of delvo-cli behind main(): language, folders, command line,
// the user-message seam, the log file and the command.
#pragma once

#include <QStringList>

// `arguments` without the program name; returns the exit code.
int RunCli(const QString& appFolder, const QStringList& arguments);
