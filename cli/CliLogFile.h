// The event log of a command-line run (--log FILE): the link's log lines,
// each after its date and time, appended to the file as they come, in the
// program's log file format (Windows-1250, CR LF).
#pragma once

#include <QFile>
#include <QString>

class CliLogFile
{
public:
    // An empty path logs nothing.
    explicit CliLogFile(const QString& path);

    // Why the file cannot be written; empty when it can (or no file is wanted).
    const QString& OpenError() const { return openError_; }
    void AddLog(const QString& message);

private:
    QFile file_;
    QString openError_;
};
