// The user manual that "Pomoc" opens: "manual_delvo-cfg_" + UiLang + ".pdf".
// It is looked for beside the program (a build folder or an unpacked copy
// holds it there), then in the working directory (where the program has
// always looked for it), then in the package's documentation folder
// (installed: /usr/share/doc/delvo-cfg/, util/InstallLayout.h).
#pragma once

#include <QString>
#include <QStringList>

QString ManualFileName(const QString& uiLang);

// The folders searched, in order, each with a trailing separator.
QStringList ManualFolders(const QString& appFolder, const QString& workingFolder);

// The manual's absolute path, or empty when none of the folders holds it.
QString FindManual(const QString& uiLang, const QString& appFolder, const QString& workingFolder);
