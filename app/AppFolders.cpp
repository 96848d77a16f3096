#include "app/AppFolders.h"

#include "app/SettingsKeys.h"
#include "util/TinifilePlus.h"

#include <QDir>
#include <QFileInfo>

QString WithTrailingSeparator(const QString& path)
{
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
    folders.CfgFolder = QFileInfo(cfg).isDir() ? cfg : folders.AppFolder;
    folders.DeviceCfgFolder = folders.DataFolder + SettingsKeys::DeviceCfgSubfolder + u'/';
    return folders;
}
