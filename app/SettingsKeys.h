// Sections and keys of start.ini and of the main settings file DelvoCFG.ini.
// Names match without regard to case (the options dialog writes "log", the
// start-up reads "Log": the same key).
#pragma once

#include <QString>

namespace SettingsKeys {

inline const QString StartIniFile = QStringLiteral("start.ini");
inline const QString MainSettingsFile = QStringLiteral("DelvoCFG.ini");
inline const QString ProfilesFile = QStringLiteral("device.ini");
inline const QString CfgSubfolder = QStringLiteral("CFG");
inline const QString DeviceCfgSubfolder = QStringLiteral("devicecfg");

// start.ini [options] DelvoFolder; DelvoCFG.ini [options] delvofolder
inline const QString Options = QStringLiteral("options");
inline const QString DelvoFolder = QStringLiteral("DelvoFolder");
inline const QString DelvoFolderCopy = QStringLiteral("delvofolder");

inline const QString Konfiguracja = QStringLiteral("Konfiguracja");
inline const QString Device = QStringLiteral("device");
inline const QString Lang = QStringLiteral("Lang");
inline const QString Priorytet = QStringLiteral("Priorytet");
inline const QString Log = QStringLiteral("Log");
inline const QString OkresM = QStringLiteral("OkresM");
inline const QString Param = QStringLiteral("Param");
inline const QString IDinfo = QStringLiteral("IDinfo");
inline const QString DeviceCFGfolder = QStringLiteral("DeviceCFGfolder");
// Absolute paths of serial ports the system does not list, separated by ";".
inline const QString ExtraPorts = QStringLiteral("ExtraPorts");

inline const QString Nazwy = QStringLiteral("Nazwy");

// Window sections of the placement keys.
inline const QString MainWindow = QStringLiteral("fMain");
inline const QString AddDeviceWindow = QStringLiteral("fAddDevice");

} // namespace SettingsKeys
