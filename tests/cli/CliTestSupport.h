// Helpers of the command-line tests: a run of delvo-cli with a deadline, and
// a temporary data folder holding the sample family and a device.ini with
// profiles. (The virtual instrument runs through support/SimProcess.h.)
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A child process of a test dies with it (PR_SET_PDEATHSIG).
void DieWithTheTest(QProcess& process);

struct CliResult
{
    int exitCode = -1;
    QString out;
    QString err;
    bool finished = false;

    QStringList ErrLines() const;
    // For failure messages.
    QString Describe() const;
};

// Runs delvo-cli with the arguments; kills it after the deadline.
CliResult RunCli(const QStringList& arguments, int deadlineMs = 30000);

// A data folder with devices.xml and devicecfg/ of the sample family.
class TestDataFolder
{
public:
    TestDataFolder();
    bool IsValid() const { return valid_; }
    QString Path() const { return dir_.path(); }
    QString FilePath(const QString& name) const { return dir_.filePath(name); }

    // Appends a profile section with its keys, in order, to device.ini.
    void AddProfile(const QString& name, const QList<QPair<QString, QString>>& keys);

private:
    QTemporaryDir dir_;
    QStringList profileLines_;
    bool valid_ = false;
};

// "key=value" of the first section of an INI file (the .cfg files).
QString IniValue(const QString& path, const QString& key);
// Replaces one key's value in a file of key=value lines; false when the key is missing.
bool SetIniValue(const QString& path, const QString& key, const QString& value);
