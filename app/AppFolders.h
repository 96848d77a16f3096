// The program's folders. Every path ends with a separator, so file names are
// appended directly.
//
// Two layouts:
// - Beside the program (a build folder, an unpacked archive, a demo): the
//   data folder comes from start.ini beside the program (default: the
//   program's own folder); DelvoCFG.ini sits in CfgFolder, device.ini in
//   DataFolder.
// - Installed (util/InstallLayout.h): the program's folder, /usr/bin, is not
//   the user's to write, so each user gets folders of their own after the
//   XDG base directories: DelvoCFG.ini and device.ini in the configuration
//   folder ($XDG_CONFIG_HOME/delvo-cfg, default ~/.config/delvo-cfg); the
//   catalogue, descriptions, event logs and configuration folders in the
//   data folder ($XDG_DATA_HOME/delvo-cfg, default ~/.local/share/delvo-cfg),
//   seeded from the package's data on the first start (app/UserDataSeed.h).
//   A copy is installed when no start.ini lies beside it and the package's
//   data folder lies where the install layout puts it; so a start.ini always
//   keeps a copy beside itself, and a build folder, which has no share
//   folder, runs as it always did. Write permission is not the test: a
//   package unpacked into a temporary root is writable and is still
//   installed.
#pragma once

#include <QString>

#include <optional>

class QProcessEnvironment;
class TinifilePlus;

struct AppFolders
{
    QString AppFolder;       // start.ini; fall-back for CfgFolder
    QString DataFolder;      // devices.xml (and device.ini beside the program)
    QString CfgFolder;       // log files, ip.txt, udp.txt (and DelvoCFG.ini beside the program)
    QString DeviceCfgFolder; // description files, dv_id.cfg, translation.txt

    // The two settings files, full paths.
    QString MainSettingsFile; // DelvoCFG.ini
    QString ProfilesFile;     // device.ini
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

bool IsInstalledCopy(const QString& appFolder);

// The user's base folders of the XDG base directory rules: a variable that
// is unset, empty or not an absolute path gives the default below HOME.
struct UserBaseFolders
{
    QString configHome; // $XDG_CONFIG_HOME or ~/.config
    QString dataHome;   // $XDG_DATA_HOME or ~/.local/share
};
UserBaseFolders UserBaseFoldersFrom(const QProcessEnvironment& environment);

// The installed program's folders in the user's base folders. CfgFolder is
// always the data folder's "CFG" (it is created with the data folder).
AppFolders UserFolders(const QString& appFolder, const UserBaseFolders& base);

// The folders of a run of the program in appFolder, ready for use: beside
// the program from start.ini, or, installed, the user's folders, created
// and seeded from the package's data as needed. nullopt when the program
// cannot run; the reason has been shown through userMessages().
std::optional<AppFolders> OpenProgramFolders(const QString& appFolder);
