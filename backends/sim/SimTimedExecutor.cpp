/*
 * Runs queued work on a fixed set of virtual workers. execute stamps the work with the clock's
 * time and posts a pump. pump repeatedly pairs the first free worker with the first ready job and
 * runs the job inside a lane, then keeps that worker busy until now plus the lane's time and
 * records the run. Work that took time posts another pump for the moment it ends.
 */
#include "backends/sim/SimTimedExecutor.h"

#include "backends/sim/SimVirtualTime.h"

#include <QMutex>
#include <algorithm>
#include <deque>
#include <thread>
#include <vector>

namespace swivra {

using std::chrono::milliseconds;

struct SimTimedExecutor::State
{
    // The lane scheduler, so uptime read inside a lane includes that lane's time.
    Scheduler &clock;
    Threading threading = Threading::schedulerThread;
    mutable QMutex lock;
    struct Queued
    {
        std::function<void()> work;
        // Work submitted from inside a lane is ready only at that lane's time.
        milliseconds readyAt { 0 };
    };
    std::deque<Queued> queued;
    // When each worker is free again, on the scheduler's clock.
    std::vector<milliseconds> freeAt;
    QList<Run> runs;
    int peak = 0;
};

SimTimedExecutor::SimTimedExecutor(Scheduler &scheduler, int workerCount, Threading threading)
    : SimTimedExecutor(std::make_unique<SimLaneScheduler>(scheduler), workerCount, threading)
{ }

SimTimedExecutor::SimTimedExecutor(std::unique_ptr<SimLaneScheduler> lanes, int workerCount, Threading threading)
    : Executor(*lanes)
    , laneScheduler(std::move(lanes))
{
    // The lane scheduler reads the same clock as the scheduler it wraps when no lane is active,
    // which is the case on the thread that drives the pump.
    state = std::shared_ptr<State>(new State { *laneScheduler, threading, {}, {},
        std::vector<milliseconds>(size_t(std::max(workerCount, 1)), milliseconds(0)), {}, 0 });
}

SimTimedExecutor::~SimTimedExecutor()
{
    QMutexLocker locker(&state->lock);
    state->queued.clear();
}

void SimTimedExecutor::execute(std::function<void()> work)
{
    {
        QMutexLocker locker(&state->lock);
        // Inside a lane, uptime is the lane's time, so work submitted by running work is not ready
        // until then.
        state->queued.push_back(State::Queued { std::move(work), state->clock.uptime() });
    }
    // Through the lane scheduler: from inside a lane the pump falls due at the lane's time.
    schedulePump(state, milliseconds(0));
}

void SimTimedExecutor::schedulePump(const std::shared_ptr<State> &state, milliseconds delay)
{
    // Captured weakly, so a pump that falls due after the state is gone does nothing.
    state->clock.postDelayed(delay, [weak = std::weak_ptr<State>(state)] {
        if (auto alive = weak.lock())
            pump(alive);
    });
}

void SimTimedExecutor::pump(const std::shared_ptr<State> &state)
{
    for (;;) {
        std::function<void()> work;
        size_t worker = 0;
        milliseconds now { 0 };
        {
            QMutexLocker locker(&state->lock);
            now = state->clock.uptime();
            // Lowest-index free worker: with freeAt {30, 0} and now 10, worker 1 is chosen.
            const auto free = std::find_if(
                state->freeAt.begin(), state->freeAt.end(), [now](milliseconds at) { return at <= now; });
            const auto ready = std::find_if(state->queued.begin(), state->queued.end(),
                [now](const State::Queued &job) { return job.readyAt <= now; });
            // A pump posted for when a busy worker frees resumes the loop.
            if (free == state->freeAt.end() || ready == state->queued.end())
                return;
            worker = size_t(free - state->freeAt.begin());
            work = std::move(ready->work);
            state->queued.erase(ready);
        }

        // Starts at zero; the desktop adds each wait here while the work runs.
        milliseconds lane { 0 };
        auto run = [&] {
            SimVirtualTime::LaneScope scope(&lane);
            work();
        };
        if (state->threading == Threading::workerThread) {
            // Joined at once, so work still runs one piece at a time; LaneScope runs inside the
            // thread because the lane is thread-local.
            std::thread thread(run);
            thread.join();
        } else {
            run();
        }

        QMutexLocker locker(&state->lock);
        // With now 100 and lane 40, the worker is free at 140 and the run is {100, 140}.
        state->freeAt[worker] = now + lane;
        state->runs << Run { now, now + lane };
        // Counts only workers busy past now, so work that took no time adds nothing.
        const int busy = int(
            std::count_if(state->freeAt.begin(), state->freeAt.end(), [now](milliseconds at) { return at > now; }));
        state->peak = std::max(state->peak, busy);
        if (lane > milliseconds(0)) {
            locker.unlock();
            // The loop goes on after posting, so other free workers still start ready work at this
            // same now.
            schedulePump(state, lane);
        }
    }
}

int SimTimedExecutor::workerCount() const
{
    return int(state->freeAt.size());
}

int SimTimedExecutor::pendingCount() const
{
    QMutexLocker locker(&state->lock);
    return int(state->queued.size());
}

QList<SimTimedExecutor::Run> SimTimedExecutor::runs() const
{
    QMutexLocker locker(&state->lock);
    return state->runs;
}

int SimTimedExecutor::peakConcurrency() const
{
    QMutexLocker locker(&state->lock);
    return state->peak;
}

} // namespace swivra
