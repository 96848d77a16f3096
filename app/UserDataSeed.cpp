/*
 * Brings the package's data into the user's data folder. All package files are read, hashed into
 * one fingerprint and compared with the fingerprint stored by the last complete seed. On a
 * mismatch, missing files are copied, the three index files that already exist are merged, and
 * other existing files are left untouched. The fingerprint is stored only when nothing failed.
 */
#include "app/UserDataSeed.h"

#include "app/AppLog.h"
#include "app/DataFileMerge.h"
#include "app/SettingsKeys.h"
#include "model/DeviceCatalogue.h"
#include "model/DeviceIdTable.h"
#include "util/TextFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace {

struct PackageFile
{
    QString relative;
    QByteArray bytes;
};

using Merge = MergeOutcome (*)(const QString& packageFile, const QString& userFile);

// The index files that gain the entries a newer package brings.
Merge MergeFor(const QString& relative)
{
    const QString descriptions = SettingsKeys::DeviceCfgSubfolder + u'/';
    if (relative == QLatin1String(TDeviceCatalogue::kFileName))
        return &MergeCatalogue;
    if (relative == descriptions + QLatin1String(DeviceIdTable::kFileName))
        return &MergeIdTable;
    if (relative == descriptions + QStringLiteral("translation.txt"))
        return &MergeTranslationTable;
    return nullptr;
}

QList<PackageFile> ReadPackage(const QString& folder)
{
    QList<PackageFile> files;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const std::optional<QByteArray> bytes = TextFiles::readBytes(path);
        // An unreadable file is left out of both the copy and the fingerprint. Once it becomes
        // readable, the fingerprint changes and the next start seeds it.
        if (!bytes) {
            qCWarning(lcApp) << "package data file not readable:" << path;
            continue;
        }
        files.append({root.relativeFilePath(path), *bytes});
    }
    // Sorting by relative path makes the fingerprint independent of the order in which the
    // directory iterator yields files.
    std::sort(files.begin(), files.end(),
              [](const PackageFile& a, const PackageFile& b) { return a.relative < b.relative; });
    return files;
}

QByteArray Fingerprint(const QList<PackageFile>& files)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const PackageFile& file : files) {
        hash.addData(file.relative.toUtf8());
        // The NUL separators and the length keep boundaries unambiguous: file "a" holding "bc" and
        // file "ab" holding "c" would otherwise feed the same bytes.
        hash.addData(QByteArray(1, '\0'));
        hash.addData(QByteArray::number(file.bytes.size()));
        hash.addData(QByteArray(1, '\0'));
        hash.addData(file.bytes);
    }
    // The result is hex text plus a newline, the exact form compared byte for byte at start.
    return hash.result().toHex() + '\n';
}

} // namespace

SeedOutcome SeedUserData(const QString& packageDataFolder, const QString& userDataFolder)
{
    SeedOutcome outcome;
    const QList<PackageFile> files = ReadPackage(packageDataFolder);
    const QByteArray fingerprint = Fingerprint(files);
    const QString user = QDir(userDataFolder).absolutePath() + u'/';
    const QString fingerprintFile = user + QLatin1String(kSeedFingerprintFile);
    // A missing or unreadable fingerprint file yields no value, which never equals the
    // fingerprint, so the seed runs.
    if (TextFiles::readBytes(fingerprintFile) == fingerprint)
        return outcome;

    auto fail = [&](const QString& path, const QString& reason) {
        outcome.failedPath = path;
        outcome.reason = reason;
        // Returns a copy that ends the seed at the first failure; files copied before it remain
        // listed in added.
        return outcome;
    };
    bool complete = true;
    for (const PackageFile& file : files) {
        const QString target = user + file.relative;
        if (QFileInfo::exists(target)) {
            if (const Merge merge = MergeFor(file.relative)) {
                const MergeOutcome merged = merge(packageDataFolder + u'/' + file.relative, target);
                if (merged.added > 0)
                    outcome.extended.append(file.relative);
                // A user file the merge cannot read or replace stays as it
                // is; the next start tries again.
                if (!merged.error.isEmpty()) {
                    qCWarning(lcApp) << "not extended:" << target << merged.error;
                    complete = false;
                }
            }
            continue;
        }
        if (!QDir().mkpath(QFileInfo(target).path()))
            return fail(QFileInfo(target).path(), QStringLiteral("cannot create the folder"));
        if (const QString error = TextFiles::writeBytesAtomic(target, file.bytes); !error.isEmpty())
            return fail(target, error);
        outcome.added.append(file.relative);
    }
    // After a failed merge the outcome carries no failedPath, but the fingerprint is not written,
    // so the next start tries the merge again.
    if (!complete)
        return outcome;
    if (const QString error = TextFiles::writeBytesAtomic(fingerprintFile, fingerprint);
        !error.isEmpty())
        return fail(fingerprintFile, error);
    return outcome;
}
