#include "comm/EventWait.h"

#include <QEventLoop>
#include <QTimer>

namespace {
// How often the condition is looked at; it is usually a plain flag that no
// signal announces.
constexpr int kPollIntervalMs = 2;
} // namespace

bool WaitProcessingEvents(const std::function<bool()>& done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(kPollIntervalMs);
    deadline.start(qMax(timeoutMs, 0));
    loop.exec();
    return done();
}

void PauseProcessingEvents(int timeoutMs)
{
    QEventLoop loop;
    QTimer::singleShot(qMax(timeoutMs, 0), &loop, &QEventLoop::quit);
    loop.exec();
}
