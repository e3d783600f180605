#pragma once

#include <QtGlobal>
#include <chrono>
#include <functional>

namespace swivra {

// Time for the whole system: callbacks on the main thread, now or after a delay, and the
// monotonic clock every timed behaviour reads.
//
// All durations and clock readings are std::chrono::milliseconds. `uptime()` is monotonic and
// counts from a fixed, arbitrary point (system start in production, the value a test chose on
// the manual clock); only differences between readings mean anything.
//
// Callbacks run on the scheduler's thread (the main thread in the application), one at a time,
// in the order they fall due; callbacks due at the same moment run in the order they were posted.
// A callback posted with zero delay runs at the scheduler's next turn, never inside `post`.
class Scheduler
{
public:
    using Callback = std::function<void()>;

    // Names one posted callback so it can be cancelled. A default handle names nothing.
    struct TimerHandle
    {
        quint64 id = 0;
        bool isValid() const { return id != 0; }
        friend bool operator==(const TimerHandle &, const TimerHandle &) = default;
    };

    virtual ~Scheduler() = default;

    // Safe from any thread.
    TimerHandle post(Callback callback) { return postDelayed(std::chrono::milliseconds(0), std::move(callback)); }
    // Safe from any thread. A negative delay counts as zero.
    virtual TimerHandle postDelayed(std::chrono::milliseconds delay, Callback callback) = 0;
    // Safe from any thread. True when the callback had not started yet and now never will; false
    // when it already ran, is running, was cancelled before, or the handle names nothing.
    virtual bool cancel(TimerHandle handle) = 0;
    // Safe from any thread.
    virtual std::chrono::milliseconds uptime() const = 0;
};

} // namespace swivra
