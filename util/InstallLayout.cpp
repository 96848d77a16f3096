/*
 * Maps the program's folder to the installed share, data, translations and doc folders, using the
 * package name and relative paths fixed at build time.
 */
#include "util/InstallLayout.h"

#include "DelvoInstallLayout.h"

#include <QDir>

namespace InstallLayout {

namespace {

QString Below(const QString& appFolder, const char* relative)
{
    // cleanPath folds any ".." step against appFolder and drops a trailing slash, so exactly one
    // is added back.
    return QDir::cleanPath(appFolder + u'/' + QString::fromUtf8(relative)) + u'/';
}

} // namespace

QString PackageName()
{
    return QStringLiteral(DELVO_PACKAGE_NAME);
}

QString ShareFolder(const QString& appFolder)
{
    return Below(appFolder, DELVO_BIN_TO_SHARE);
}

QString PackageDataFolder(const QString& appFolder)
{
    return ShareFolder(appFolder) + QStringLiteral("data/");
}

QString CatalogueFolder(const QString& appFolder)
{
    return ShareFolder(appFolder) + QStringLiteral("translations/");
}

QString DocFolder(const QString& appFolder)
{
    return Below(appFolder, DELVO_BIN_TO_DOC);
}

} // namespace InstallLayout
