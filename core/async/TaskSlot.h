#pragma once

#include "core/async/CancellationSource.h"
#include "core/async/Executor.h"
#include "core/async/Scheduler.h"

#include <optional>

namespace swivra {

// One kind of background work of an owner (the window enumeration, a thumbnail prefetch, a
// delay): starting a task cancels the one before it, and a continuation of a superseded or
// cancelled task never runs. Main thread (the scheduler's thread) only. Destroying the slot
// cancels its task, so continuations never reach a dead owner. Debug builds check the thread.
class TaskSlot
{
public:
    TaskSlot() = default;
    ~TaskSlot();
    TaskSlot(const TaskSlot &) = delete;
    TaskSlot &operator=(const TaskSlot &) = delete;

    // Cancels the current task and answers the token of a new one, for tasks that wait on
    // several things: check the token after every wait before touching state.
    CancellationToken start();
    // Cancels the current task; the slot is then empty.
    void cancel();
    // The task of `token` ended by itself: the slot empties when it still holds that task.
    void finish(const CancellationToken &token);
    bool isRunning() const;
    bool isCurrent(const CancellationToken &token) const;

    // Starts a task through `begin(token, continuation)`: `begin` hands the token to the work and
    // the continuation to whatever delivers the work's result on the main thread. The
    // continuation runs `completion(result)` unless the task was superseded or cancelled first
    // (it then does nothing, even when the slot itself is gone); the slot is empty again when
    // `completion` runs.
    template<typename Begin, typename Completion> void launch(Begin &&begin, Completion completion)
    {
        const CancellationToken token = start();
        std::forward<Begin>(begin)(token, [this, token, completion = std::move(completion)](auto &&...result) mutable {
            // A destroyed slot cancelled its task, so the token is read before the slot.
            if (token.isCancelled() || !isCurrent(token))
                return;
            finish(token);
            completion(std::forward<decltype(result)>(result)...);
        });
    }

    // Starts a task that runs `work` on `executor` and then `completion(result)` on the main
    // thread, unless a newer task or `cancel()` came first. The slot is empty again when the
    // completion runs.
    template<typename Work, typename Completion> void run(Executor &executor, Work work, Completion completion)
    {
        launch([&executor, &work](const CancellationToken &token,
                   auto continuation) { executor.submit(token, std::move(work), std::move(continuation)); },
            std::move(completion));
    }

    // Starts a task that calls `callback` on the main thread after `delay`, unless a newer task
    // or `cancel()` came first.
    void startAfter(Scheduler &scheduler, std::chrono::milliseconds delay, Scheduler::Callback callback);

private:
    void cancelTimer();

    std::optional<CancellationSource> current;
    Scheduler *timerScheduler = nullptr;
    Scheduler::TimerHandle timer;
};

} // namespace swivra
