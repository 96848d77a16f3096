/*
 * Maps the configured priority to a nice value, then applies it to the calling thread before every
 * thread listed under /proc/self/task; only that first call decides the result.
 */
#include "app/ProcessPriority.h"

#include "app/AppLog.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <sys/resource.h>

int NiceValueForPriority(int priorytet)
{
    // For example 1, or any value not listed, gives the normal nice value 0.
    switch (priorytet) {
    case 0:
        return 19;
    case 2:
        return -5;
    default:
        return 0;
    }
}

bool SetProcessNice(int nice)
{
    // the calling thread decides success: it is the one that goes on working
    if (setpriority(PRIO_PROCESS, 0, nice) != 0) {
        qCWarning(lcApp) << "setpriority" << nice << "failed:" << std::strerror(errno);
        return false;
    }
    const QStringList threads =
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& tid : threads) {
        bool ok = false;
        const int id = tid.toInt(&ok);
        // Task entries that are not numbers are skipped; the calling thread is listed too and gets
        // the value again, and failures here are only logged.
        if (ok && setpriority(PRIO_PROCESS, static_cast<id_t>(id), nice) != 0)
            qCWarning(lcApp) << "setpriority of thread" << id << "failed:" << std::strerror(errno);
    }
    return true;
}
