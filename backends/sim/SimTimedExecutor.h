#pragma once

#include "backends/sim/SimLaneScheduler.h"
#include "core/async/Executor.h"

#include <QList>
#include <memory>

namespace swivra {

// An executor for tests that spends the simulated desktop's latencies in virtual time: a fixed
// number of workers, each running one piece of work at a time on the scheduler's clock.
//
// Work starts when a worker is free, at the scheduler's next turn (it runs inside a scheduler
// callback, on the scheduler's thread, or on a fresh thread the callback waits for). While it
// runs, every accessibility request it makes adds its wait to the work's lane instead of
// sleeping; the worker stays busy for that long, and whatever the work posts through this
// executor's scheduler — the completion of `submit` — falls due that much later. So under a
// ManualScheduler a test sees an enumeration end at the virtual time a real one would: the
// waits of work on different workers overlap, the waits within one piece of work add up.
//
// Destroying the executor drops the work that has not started.
class SimTimedExecutor final : public Executor
{
public:
    enum class Threading { schedulerThread, workerThread };

    // One piece of work as it ran, in virtual time.
    struct Run
    {
        std::chrono::milliseconds start { 0 };
        std::chrono::milliseconds finish { 0 };
        friend bool operator==(const Run &, const Run &) = default;
    };

    SimTimedExecutor(Scheduler &scheduler, int workerCount, Threading threading = Threading::schedulerThread);
    ~SimTimedExecutor() override;

    void execute(std::function<void()> work) override;

    int workerCount() const;
    // Work waiting for a worker.
    int pendingCount() const;
    // Every piece of work that ran, in the order it started.
    QList<Run> runs() const;
    // The most pieces of work that were running at one moment of virtual time (work that took no
    // time does not overlap anything).
    int peakConcurrency() const;

private:
    struct State;
    SimTimedExecutor(std::unique_ptr<SimLaneScheduler> lanes, int workerCount, Threading threading);
    static void pump(const std::shared_ptr<State> &state);
    static void schedulePump(const std::shared_ptr<State> &state, std::chrono::milliseconds delay);

    std::unique_ptr<SimLaneScheduler> laneScheduler;
    std::shared_ptr<State> state;
};

} // namespace swivra
