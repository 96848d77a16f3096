/*
 * Serves the RTU side on a pseudo-terminal. open creates the master and slave pair, makes the
 * slave raw and watches the master with a QSocketNotifier whose reads emit received. write sends
 * replies through the master, makeLink publishes the slave path under a chosen name, and closeAll
 * undoes all of it, also from the destructor. open must succeed before the other calls are used.
 */
#include "sim/PtyPort.h"

#include "sim/LineSpeed.h"
#include "sim/SimLog.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace {
QString systemError(int code = errno)
{
    return QString::fromLocal8Bit(std::strerror(code));
}
} // namespace

PtyPort::~PtyPort()
{
    closeAll();
}

void PtyPort::closeAll()
{
    // The notifier goes before the descriptors close, so it never watches a closed descriptor.
    delete notifier_;
    notifier_ = nullptr;
    if (!linkPath_.isEmpty()) {
        QFile::remove(linkPath_);
        linkPath_.clear();
    }
    if (slaveFd_ >= 0)
        ::close(slaveFd_);
    if (masterFd_ >= 0)
        ::close(masterFd_);
    slaveFd_ = masterFd_ = -1;
}

QString PtyPort::open()
{
    masterFd_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (masterFd_ < 0)
        return systemError();
    if (::grantpt(masterFd_) != 0 || ::unlockpt(masterFd_) != 0) {
        const QString reason = systemError();
        closeAll();
        return reason;
    }
    char name[128] = {};
    if (::ptsname_r(masterFd_, name, sizeof name) != 0) {
        const QString reason = systemError();
        closeAll();
        return reason;
    }
    slavePath_ = QString::fromLocal8Bit(name);
    // Holding the slave open here keeps reads on the master from failing while no client has the
    // slave open.
    slaveFd_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slaveFd_ < 0) {
        const QString reason = systemError();
        closeAll();
        return reason;
    }
    termios settings{};
    // Raw mode turns off echo and line processing, so binary frames pass unchanged.
    if (::tcgetattr(slaveFd_, &settings) == 0) {
        ::cfmakeraw(&settings);
        ::tcsetattr(slaveFd_, TCSANOW, &settings);
    }
    notifier_ = new QSocketNotifier(masterFd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &PtyPort::readAvailable);
    return {};
}

QString PtyPort::makeLink(const QString& linkPath)
{
    const QFileInfo existing(linkPath);
    // An old symlink is replaced; any other file at the path is refused with EEXIST.
    if (existing.isSymLink()) {
        if (!QFile::remove(linkPath))
            return QFile(linkPath).errorString();
    } else if (existing.exists()) {
        return systemError(EEXIST);
    }
    if (::symlink(QFile::encodeName(slavePath_).constData(), QFile::encodeName(linkPath).constData()) != 0)
        return systemError();
    linkPath_ = linkPath;
    return {};
}

bool PtyPort::write(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // Short writes and EINTR repeat the loop until every byte is out; any other error is
        // logged and returns false.
        const ssize_t n = ::write(masterFd_, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            qCWarning(lcSim) << "pty write failed:" << systemError();
            return false;
        }
        done += n;
    }
    return true;
}

std::optional<int> PtyPort::lineSpeed() const
{
    return LineSpeedOf(slaveFd_);
}

void PtyPort::readAvailable()
{
    char buffer[512];
    // The master is non-blocking, so reading until read returns 0 or fails drains everything
    // queued for this notification.
    for (;;) {
        const ssize_t n = ::read(masterFd_, buffer, sizeof buffer);
        if (n > 0) {
            emit received(QByteArray(buffer, qsizetype(n)));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return; // EAGAIN: all read
    }
}
