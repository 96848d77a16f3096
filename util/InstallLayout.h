// Where an installed copy of the programs keeps its files. The places are
// taken relative to the folder of the program file, so a package unpacked
// into any root (dpkg-deb -x) finds them the way /usr/bin finds /usr/share:
//
//   <prefix>/bin/                     delvo-cfg, delvo-cli, delvo-sim
//   <prefix>/share/delvo-cfg/data/    the sample family, copied into each
//                                     user's data folder on the first start
//   <prefix>/share/delvo-cfg/translations/  the English catalogue
//   <prefix>/share/doc/delvo-cfg/     the manuals
//
// Whether a copy runs installed is decided in app/AppFolders.h.
#pragma once

#include <QString>

namespace InstallLayout {

// "delvo-cfg": the package, and the name of the per-user folders.
QString PackageName();
// Each with a trailing separator, for a program in appFolder.
QString ShareFolder(const QString& appFolder);
QString PackageDataFolder(const QString& appFolder);
QString CatalogueFolder(const QString& appFolder);
QString DocFolder(const QString& appFolder);

} // namespace InstallLayout
