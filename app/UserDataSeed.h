// The installed program's data folder is the user's own copy of the
// package's data (catalogue, identification table, translation table,
// descriptions), which the user may edit and extend.
//
// The first start copies everything. A later start whose package data
// differ from what was seeded last (a fingerprint of the package's files
// kept in the user's folder tells) brings in what the package adds: the
// files the user's folder lacks, and the catalogue entries, identification
// codes and translation lines the user's index files lack
// (app/DataFileMerge.h). Nothing else in the user's folder is ever replaced:
// an edited description stays as the user left it, also when the package's
// own copy of it changes. Starts in between compare the fingerprint only.
//
// Each file is written whole by one replacement, so an interrupted copy
// leaves no half file under the real name, and the fingerprint is written
// last: a seed that failed half-way is done again at the next start.
#pragma once

#include <QString>
#include <QStringList>

struct SeedOutcome
{
    QStringList added;    // files copied in, relative to the data folder
    QStringList extended; // index files that received new entries
    QString failedPath;   // a file that could not be written; empty on success
    QString reason;
};

// The name of the fingerprint file in the user's data folder.
inline constexpr const char* kSeedFingerprintFile = ".package-data";

SeedOutcome SeedUserData(const QString& packageDataFolder, const QString& userDataFolder);
