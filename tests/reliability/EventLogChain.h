// Checks the files an event log left behind against the messages it was
// given: starting from the first file, each file that was rotated away holds
// 10001 lines, the next one opens with the continuation line that names it,
// and together the files hold every message once, in order, each line
// ending in its message. No other log file may be in the folder.
#pragma once

#include <QString>
#include <QStringList>

struct LogChain
{
    int files = 0;
    qsizetype lines = 0; // message lines, continuation lines not counted
    QString problem;     // empty when the files are as they should be
};

LogChain CheckLogChain(const QString& firstFile, const QStringList& messages);
