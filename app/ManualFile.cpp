/*
 * Builds the manual's name from the language code and returns the absolute path of the first
 * folder, in ManualFolders order, that holds it, so a copy beside the program comes before the
 * installed one.
 */
#include "app/ManualFile.h"

#include "app/AppFolders.h"
#include "util/InstallLayout.h"

#include <QFileInfo>

QString ManualFileName(const QString& uiLang)
{
    return QStringLiteral("manual_delvo-cfg_") + uiLang + QStringLiteral(".pdf");
}

QStringList ManualFolders(const QString& appFolder, const QString& workingFolder)
{
    return {WithTrailingSeparator(appFolder), WithTrailingSeparator(workingFolder),
            InstallLayout::DocFolder(appFolder)};
}

QString FindManual(const QString& uiLang, const QString& appFolder, const QString& workingFolder)
{
    const QString name = ManualFileName(uiLang);
    for (const QString& folder : ManualFolders(appFolder, workingFolder)) {
        const QFileInfo file(folder + name);
        // A directory that happens to carry the manual's name is passed over; only a regular file
        // counts.
        if (file.isFile())
            return file.absoluteFilePath();
    }
    return {};
}
