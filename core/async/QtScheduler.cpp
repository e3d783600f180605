#include "core/async/QtScheduler.h"

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <limits>

namespace swivra {

using std::chrono::milliseconds;

QtScheduler::QtScheduler(QObject *parent)
    : QObject(parent)
{
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &QtScheduler::dispatchDue);
}

QtScheduler::~QtScheduler() = default;

Scheduler::TimerHandle QtScheduler::postDelayed(milliseconds delay, Callback callback)
{
    const auto handle = queue.add(uptime() + std::max(delay, milliseconds(0)), std::move(callback));
    requestRearm();
    return handle;
}

bool QtScheduler::cancel(TimerHandle handle)
{
    // The timer may still fire for the removed entry; it then finds nothing due and re-arms.
    return queue.remove(handle);
}

milliseconds QtScheduler::uptime() const
{
    QElapsedTimer clock;
    clock.start();
    return milliseconds(clock.msecsSinceReference());
}

void QtScheduler::requestRearm()
{
    if (QThread::currentThread() == thread()) {
        rearm();
        return;
    }
    // The timer belongs to this object's thread; other threads ask that thread to re-arm it, and
    // one queued request covers every post made before it runs.
    if (!rearmQueued.exchange(true)) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                rearmQueued = false;
                rearm();
            },
            Qt::QueuedConnection);
    }
}

void QtScheduler::rearm()
{
    const auto earliest = queue.earliestDue();
    if (!earliest) {
        timer.stop();
        return;
    }
    const qint64 remaining = std::clamp<qint64>((*earliest - uptime()).count(), 0, std::numeric_limits<int>::max());
    timer.start(int(remaining));
}

void QtScheduler::dispatchDue()
{
    // Only what was posted before this turn runs now; later zero-delay posts wait for the next
    // turn so that other events get their share of the loop.
    const quint64 postedBefore = queue.nextPostingNumber();
    const milliseconds now = uptime();
    while (auto due = queue.takeDue(now, postedBefore))
        due->callback();
    rearm();
}

} // namespace swivra
