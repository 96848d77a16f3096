// Helpers of the command-line tests: a run of delvo-cli with a deadline, a
// temporary data folder holding the sample family and a device.ini with
// profiles, and the three sample instruments on their transports.
#pragma once

#include "support/SimProcess.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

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

// The sample instruments the command-line tests talk to, one per transport,
// each with its profile in the data folder: "Rtu" (a DT408 on a pty in the
// work folder, with its names disk in usb/), "Tcp" (a DT416T on loopback)
// and "Udp" (a DA404E on loopback).
class CliInstruments
{
public:
    // Starts them; each simulator also gets the extra arguments for its
    // profile's name. An empty string on success, else what failed.
    QString Start(TestDataFolder& data, const QString& workFolder,
                  const std::function<QStringList(const QString& profile)>& extraArguments);
    void Stop();
    // delvo-cli on the data folder, with time-outs short enough for fast
    // failures and long enough for a loaded machine, any free local UDP
    // port and usb/ as the only removable disk.
    CliResult Cli(const QStringList& arguments) const;

    SimProcess rtu;
    SimProcess tcp;
    SimProcess udp;

private:
    QString dataFolder_;
    QString usbFolder_;
};

// "key=value" of the first section of an INI file (the .cfg files).
QString IniValue(const QString& path, const QString& key);
// Replaces one key's value in a file of key=value lines; false when the key is missing.
bool SetIniValue(const QString& path, const QString& key, const QString& value);
