#pragma once

#include "core/async/Scheduler.h"
#include "core/async/TimerQueue.h"

#include <QObject>
#include <QTimer>
#include <atomic>

namespace swivra {

// The production scheduler: callbacks run on the thread that created it (the main thread) from
// its Qt event loop, driven by one precise timer armed for the earliest pending callback. The
// clock is the system's monotonic clock.
// It must outlive everything that posts to it.
class QtScheduler final : public QObject, public Scheduler
{
    Q_OBJECT

public:
    explicit QtScheduler(QObject *parent = nullptr);
    ~QtScheduler() override;

    TimerHandle postDelayed(std::chrono::milliseconds delay, Callback callback) override;
    bool cancel(TimerHandle handle) override;
    std::chrono::milliseconds uptime() const override;

private:
    void dispatchDue();
    void rearm();
    void requestRearm();

    TimerQueue queue;
    QTimer timer;
    std::atomic<bool> rearmQueued { false };
};

} // namespace swivra
