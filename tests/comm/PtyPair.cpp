/*
 * Opens a pseudo-terminal pair and keeps both ends as non-blocking descriptors, with the slave end
 * set to raw mode. The test reads and writes on the master end. readMaster calls readAvailable
 * repeatedly inside QTest::qWaitFor, so the engine's queued writes can leave through the event
 * loop while the bytes are collected. drainMaster waits once and then empties whatever is
 * buffered. closeMaster sets the descriptor to -1, so the destructor and later reads see the end
 * as closed.
 */
#include "PtyPair.h"

#include <QTest>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

PtyPair::PtyPair()
{
    // Any failing step returns early and leaves masterFd or slaveFd negative, which is what
    // isValid reports.
    masterFd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (masterFd < 0 || grantpt(masterFd) != 0 || unlockpt(masterFd) != 0)
        return;
    path = QString::fromLocal8Bit(ptsname(masterFd));
    slaveFd = ::open(ptsname(masterFd), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (slaveFd < 0)
        return;
    // cfmakeraw turns off echo and byte translation, so frames pass between the two ends
    // unchanged.
    termios raw{};
    tcgetattr(slaveFd, &raw);
    cfmakeraw(&raw);
    tcsetattr(slaveFd, TCSANOW, &raw);
}

PtyPair::~PtyPair()
{
    closeMaster();
    if (slaveFd >= 0)
        ::close(slaveFd);
}

void PtyPair::readAvailable(QByteArray& bytes, qsizetype limit)
{
    char buffer[4096];
    while (bytes.size() < limit) {
        // Each read is capped at the bytes still missing, so bytes never grows past limit. A read
        // that returns nothing or fails, such as EAGAIN on an empty line, ends the loop.
        const ssize_t got = ::read(masterFd, buffer, size_t(qMin<qsizetype>(sizeof buffer, limit - bytes.size())));
        if (got <= 0)
            return;
        bytes.append(buffer, got);
    }
}

QByteArray PtyPair::readMaster(int n, int timeoutMs)
{
    QByteArray bytes;
    const bool complete = QTest::qWaitFor(
        [&] {
            readAvailable(bytes, n);
            return bytes.size() >= n;
        },
        timeoutMs);
    Q_UNUSED(complete); // the caller compares what came with what it expected
    return bytes;
}

QByteArray PtyPair::drainMaster(int waitMs)
{
    QTest::qWait(waitMs);
    QByteArray bytes;
    readAvailable(bytes, 1 << 20);
    return bytes;
}

bool PtyPair::writeMaster(const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(masterFd, bytes.constData() + written, size_t(bytes.size() - written));
        // EAGAIN means the line is full for now, so the loop tries again until every byte is
        // written. Any other error gives false.
        if (n < 0 && errno != EAGAIN)
            return false;
        if (n > 0)
            written += n;
    }
    return true;
}

void PtyPair::closeMaster()
{
    if (masterFd >= 0)
        ::close(masterFd);
    masterFd = -1;
}
