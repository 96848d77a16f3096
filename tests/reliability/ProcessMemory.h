// The resident memory of this process, as the kernel reports it.
#pragma once

#include <QFile>
#include <QRegularExpression>

// VmRSS from /proc/self/status in kB; -1 when it cannot be read.
inline qint64 ResidentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression rss(QStringLiteral("VmRSS:\\s*(\\d+)\\s*kB"));
    const auto match = rss.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}
