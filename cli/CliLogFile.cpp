/*
 * Appends timestamped lines to an optional log file in Windows-1250 with CR LF endings. An empty
 * path or a failed open makes AddLog do nothing.
 */
#include "cli/CliLogFile.h"

#include "util/CodePage1250.h"

#include <QDateTime>

CliLogFile::CliLogFile(const QString& path) : file_(path)
{
    if (path.isEmpty())
        return;
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append))
        openError_ = path + QStringLiteral(": ") + file_.errorString();
}

void CliLogFile::AddLog(const QString& message)
{
    if (!file_.isOpen())
        return;
    const QString line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + u' ' + message;
    file_.write(CodePage1250::encode(line) + "\r\n");
    // Flushed after each line, so the lines written so far are in the file even if the run stops
    // early.
    file_.flush();
}
