/*
 * Works out where the program's files live and, for an installed copy, prepares them.
 * OpenProgramFolders chooses the layout: IsInstalledCopy sends an installed copy to
 * OpenUserFolders. OpenUserFolders builds paths with UserBaseFoldersFrom and UserFolders, creates
 * the settings and CFG folders, and seeds the data folder. Any other copy reads start.ini beside
 * the program, and ResolveFolders, through FoldersForDataFolder, derives every path from one data
 * folder. Failures are shown through userMessages() and end in nullopt.
 */
#include "app/AppFolders.h"

#include "app/AppLog.h"
#include "app/SettingsKeys.h"
#include "app/UserDataSeed.h"
#include "model/DeviceCatalogue.h"
#include "util/InstallLayout.h"
#include "util/TinifilePlus.h"
#include "util/Translate.h"
#include "util/UserMessages.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

namespace {

// The variable counts only when it is set, non-empty and absolute. Otherwise the folder is
// homeRelative under HOME, or under QDir::homePath() when HOME is empty. For example,
// XDG_DATA_HOME=share with HOME=/home/u gives /home/u/.local/share/.
QString BaseFolder(const QProcessEnvironment& environment, const char* variable,
                   const QString& homeRelative)
{
    const QString value = environment.value(QString::fromLatin1(variable));
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return WithTrailingSeparator(value);
    QString home = environment.value(QStringLiteral("HOME"));
    if (home.isEmpty())
        home = QDir::homePath();
    return WithTrailingSeparator(home) + homeRelative;
}

bool MakeFolder(const QString& folder)
{
    // mkpath also creates missing parents and succeeds when the folder already exists, so repeated
    // starts pass.
    if (QDir().mkpath(folder))
        return true;
    userMessages().ShowMessage(Tr("Nie można utworzyć folderu") + QStringLiteral(" ") + folder);
    return false;
}

std::optional<AppFolders> OpenUserFolders(const QString& appFolder)
{
    const AppFolders folders =
        UserFolders(appFolder, UserBaseFoldersFrom(QProcessEnvironment::systemEnvironment()));
    // The settings folder holds both settings files. Making CfgFolder also makes the data folder
    // above it, which the seeding below writes into.
    if (!MakeFolder(QFileInfo(folders.MainSettingsFile).path()) || !MakeFolder(folders.CfgFolder))
        return std::nullopt;
    const SeedOutcome seed =
        SeedUserData(InstallLayout::PackageDataFolder(appFolder), folders.DataFolder);
    for (const QString& file : seed.added + seed.extended)
        qCDebug(lcApp) << "user data folder: from the package:" << file;
    // One failed path ends the start with nullopt, after the files already added have been logged.
    if (!seed.failedPath.isEmpty()) {
        qCWarning(lcApp) << seed.failedPath << seed.reason;
        userMessages().ShowMessage(Tr("Błąd zapisu pliku") + QStringLiteral(" ") + seed.failedPath +
                                   QStringLiteral(". ") +
                                   Tr("Sprawdź uprawnienia zapisu do pliku"));
        return std::nullopt;
    }
    return folders;
}

} // namespace

QString WithTrailingSeparator(const QString& path)
{
    // QDir::separator() is checked as well, so a native separator is not doubled.
    if (path.endsWith(u'/') || path.endsWith(QDir::separator()))
        return path;
    return path + u'/';
}

AppFolders ResolveFolders(const QString& appFolder, const TinifilePlus& startIni)
{
    // An empty DelvoFolder would make the data folder the file system root.
    const QString data = startIni.ReadString(SettingsKeys::Options, SettingsKeys::DelvoFolder, {});
    return FoldersForDataFolder(appFolder, data.isEmpty() ? appFolder : data);
}

AppFolders FoldersForDataFolder(const QString& appFolder, const QString& dataFolder)
{
    AppFolders folders;
    folders.AppFolder = WithTrailingSeparator(appFolder);
    folders.DataFolder = WithTrailingSeparator(dataFolder);
    const QString cfg = folders.DataFolder + SettingsKeys::CfgSubfolder + u'/';
    // Without the CfgSubfolder directory, CfgFolder, and with it MainSettingsFile, falls back to
    // the program's folder; ProfilesFile always stays in the data folder.
    folders.CfgFolder = QFileInfo(cfg).isDir() ? cfg : folders.AppFolder;
    folders.DeviceCfgFolder = folders.DataFolder + SettingsKeys::DeviceCfgSubfolder + u'/';
    folders.MainSettingsFile = folders.CfgFolder + SettingsKeys::MainSettingsFile;
    folders.ProfilesFile = folders.DataFolder + SettingsKeys::ProfilesFile;
    return folders;
}

bool IsInstalledCopy(const QString& appFolder)
{
    // Both tests must hold. A start.ini beside the program forces that layout even when the
    // package data folder holds the catalogue file.
    return !QFileInfo::exists(WithTrailingSeparator(appFolder) + SettingsKeys::StartIniFile) &&
           QFileInfo(InstallLayout::PackageDataFolder(appFolder) +
                     QString::fromLatin1(TDeviceCatalogue::kFileName))
               .isFile();
}

UserBaseFolders UserBaseFoldersFrom(const QProcessEnvironment& environment)
{
    return {BaseFolder(environment, "XDG_CONFIG_HOME", QStringLiteral(".config/")),
            BaseFolder(environment, "XDG_DATA_HOME", QStringLiteral(".local/share/"))};
}

AppFolders UserFolders(const QString& appFolder, const UserBaseFolders& base)
{
    // The settings files go under the config base and everything else under the data base, each in
    // a subfolder named after the package.
    const QString own = InstallLayout::PackageName() + u'/';
    const QString settings = WithTrailingSeparator(base.configHome) + own;
    AppFolders folders;
    folders.AppFolder = WithTrailingSeparator(appFolder);
    folders.DataFolder = WithTrailingSeparator(base.dataHome) + own;
    folders.CfgFolder = folders.DataFolder + SettingsKeys::CfgSubfolder + u'/';
    folders.DeviceCfgFolder = folders.DataFolder + SettingsKeys::DeviceCfgSubfolder + u'/';
    folders.MainSettingsFile = settings + SettingsKeys::MainSettingsFile;
    folders.ProfilesFile = settings + SettingsKeys::ProfilesFile;
    return folders;
}

std::optional<AppFolders> OpenProgramFolders(const QString& appFolder)
{
    // This is checked first, so an installed copy never reads start.ini.
    if (IsInstalledCopy(appFolder))
        return OpenUserFolders(appFolder);
    // A missing start.ini is no error (every read gives its default); one
    // that exists but cannot be read is.
    const TinifilePlus startIni(WithTrailingSeparator(appFolder) + SettingsKeys::StartIniFile);
    if (!startIni.ReadError().isEmpty()) {
        qCWarning(lcApp) << startIni.FileName() << startIni.ReadError();
        userMessages().ShowMessage(Tr("Brak pliku") + QStringLiteral(" start.ini ") +
                                   Tr("Przeinstaluj program"));
        return std::nullopt;
    }
    return ResolveFolders(appFolder, startIni);
}
