// The program's folders. Every path ends with a separator, so file names are
// appended directly.
#pragma once

#include <QString>

class TinifilePlus;

struct AppFolders
{
    QString AppFolder;       // start.ini; fall-back for CfgFolder
    QString DataFolder;      // device.ini, devices.xml
    QString CfgFolder;       // DelvoCFG.ini, log files, ip.txt, udp.txt
    QString DeviceCfgFolder; // description files, dv_id.cfg, translation.txt
};

// Appends "/" unless the path already ends with a separator.
QString WithTrailingSeparator(const QString& path);

// DataFolder from start.ini [options] DelvoFolder (default: the program's
// folder); CfgFolder is DataFolder's "CFG" when that folder exists, else the
// program's folder; DeviceCfgFolder is DataFolder's "devicecfg".
AppFolders ResolveFolders(const QString& appFolder, const TinifilePlus& startIni);
// The same folders for a data folder given directly (the command-line
// tool's --data-folder).
AppFolders FoldersForDataFolder(const QString& appFolder, const QString& dataFolder);
