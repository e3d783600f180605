/*
 * Exercises TaskSlot: a new task given by run, start, startAfter or launch cancels the one before
 * it, and only the current task's completion is delivered. Work goes to a DrainableExecutor and
 * completions to a ManualScheduler, so each test decides when work runs (drain) and when results
 * arrive (runPending or advance). Delayed tasks, token-driven polling loops and continuations held
 * by a service that ignores the token are all checked for staleness. Destroying the slot must
 * silence everything it started. The last two tests cover LifetimeGuard and CancellationToken on
 * their own.
 */
#include "core/async/TaskSlot.h"

#include "core/async/LifetimeGuard.h"
#include "testing/DrainableExecutor.h"
#include "testing/ManualScheduler.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

using namespace swivra;

using namespace std::chrono_literals;

namespace {

// A slot, an executor the test drains and the manual clock: the shape every service test uses.
class TaskSlotFixture : public ::testing::Test
{
protected:
    // Runs the background work, then delivers the completions on the "main thread".
    void settle()
    {
        // drain runs the queued work, and the executor hands each completion to the scheduler.
        // runPending then delivers it, so the two calls only work in this order.
        executor.drain();
        scheduler.runPending();
    }

    ManualScheduler scheduler;
    // The executor is built from the scheduler, which is declared first and so already exists. The
    // slot is declared after both, so it is destroyed before the executor and scheduler it posted
    // to.
    DrainableExecutor executor { scheduler };
    TaskSlot slot;
    QStringList delivered;
    int workRuns = 0;

    auto workReturning(QString value)
    {
        return [this, value] {
            ++workRuns;
            return value;
        };
    }
    auto record()
    {
        return [this](QString value) { delivered << value; };
    }
};

TEST_F(TaskSlotFixture, NewTaskSupersedesTheRunningOne)
{
    // Nothing runs until the executor is drained, so the first task is cancelled before its work
    // starts.
    slot.run(executor, workReturning(QStringLiteral("stale")), record());
    slot.run(executor, workReturning(QStringLiteral("fresh")), record());
    EXPECT_TRUE(slot.isRunning());

    settle();

    EXPECT_EQ(delivered, QStringList { QStringLiteral("fresh") });
    EXPECT_EQ(workRuns, 1) << "work of a task cancelled before it started is skipped";
    EXPECT_FALSE(slot.isRunning());
}

TEST_F(TaskSlotFixture, CancelAfterTheWorkRanDropsTheResult)
{
    slot.run(executor, workReturning(QStringLiteral("late")), record());
    executor.drain();
    // The work has already run and its result sits in the scheduler's queue. Cancelling now has to
    // stop the delivery, since the work cannot be undone.
    slot.cancel();
    scheduler.runPending();

    EXPECT_EQ(workRuns, 1);
    EXPECT_TRUE(delivered.isEmpty());
}

TEST_F(TaskSlotFixture, SupersededWhileItsResultWaitsForDelivery)
{
    slot.run(executor, workReturning(QStringLiteral("first")), record());
    executor.drain();
    // The first result is already queued for delivery when the second run makes it stale. settle
    // then delivers only the second one.
    slot.run(executor, workReturning(QStringLiteral("second")), record());

    settle();

    EXPECT_EQ(delivered, QStringList { QStringLiteral("second") });
}

TEST_F(TaskSlotFixture, DestroyedSlotNeverRunsItsContinuation)
{
    auto owner = std::make_unique<TaskSlot>();
    owner->run(executor, workReturning(QStringLiteral("orphan")), record());
    owner->startAfter(scheduler, 10ms, [this] { delivered << QStringLiteral("timer"); });
    // The slot goes away with a queued work item and a 10 ms timer pending. Neither the run
    // continuation nor the timer may fire afterwards, even after a drain and a full second of
    // clock.
    owner.reset();

    settle();
    scheduler.advance(1s);

    EXPECT_TRUE(delivered.isEmpty());
}

TEST_F(TaskSlotFixture, WorkWithoutResult)
{
    int completions = 0;
    slot.run(
        executor, [this] { ++workRuns; }, [&] { ++completions; });

    settle();

    EXPECT_EQ(workRuns, 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(TaskSlotFixture, MoveOnlyResultsAndCallables)
{
    auto payload = std::make_unique<int>(42);
    int received = 0;
    // The capture and the result are move-only, so any copy of either would fail to compile.
    // mutable lets the work move out of its own capture.
    slot.run(
        executor, [payload = std::move(payload)]() mutable { return std::move(payload); },
        [&](std::unique_ptr<int> value) { received = *value; });

    settle();

    EXPECT_EQ(received, 42);
}

TEST_F(TaskSlotFixture, DelayedTaskRestartsOnEveryStart)
{
    // The shape of a hover delay: each new candidate restarts the wait.
    slot.startAfter(scheduler, 260ms, [this] { delivered << QStringLiteral("A"); });
    scheduler.advance(200ms);
    slot.startAfter(scheduler, 260ms, [this] { delivered << QStringLiteral("B"); });
    // The clock is now at 200 + 259 = 459 ms. A's deadline of 260 ms has passed, so the empty list
    // shows A was cancelled, and B is due at 200 + 260 = 460 ms.
    scheduler.advance(259ms);
    EXPECT_TRUE(delivered.isEmpty());
    EXPECT_EQ(scheduler.pendingCount(), 1) << "the superseded timer is cancelled, not left to fire";

    scheduler.advance(1ms);

    EXPECT_EQ(delivered, QStringList { QStringLiteral("B") });
    EXPECT_FALSE(slot.isRunning());
}

TEST_F(TaskSlotFixture, CancelledDelayNeverFires)
{
    slot.startAfter(scheduler, 210ms, [this] { delivered << QStringLiteral("hide"); });
    scheduler.advance(100ms);
    slot.cancel();
    scheduler.advance(1s);

    EXPECT_TRUE(delivered.isEmpty());
    EXPECT_FALSE(slot.isRunning());
}

TEST_F(TaskSlotFixture, LongTaskChecksItsTokenAfterEachWait)
{
    // A polling loop in the style of a permission watch: it stops as soon as it is superseded.
    int polls = 0;
    // Each poll re-arms itself 1200 ms later with the same token, so only the token's state can
    // end the loop.
    std::function<void(CancellationToken)> poll = [&](CancellationToken token) {
        scheduler.postDelayed(1200ms, [&, token] {
            if (token.isCancelled())
                return;
            ++polls;
            poll(token);
        });
    };
    poll(slot.start());
    // Ticks fall at 1200 and 2400 ms, both before 2500, giving two polls.
    scheduler.advance(2500ms);
    EXPECT_EQ(polls, 2);

    // This cancels the first token, and the tick already scheduled for 3600 ms sees that and
    // returns without re-arming.
    const CancellationToken replacement = slot.start();
    scheduler.advance(5s);

    EXPECT_EQ(polls, 2);
    EXPECT_TRUE(slot.isCurrent(replacement));
}

TEST_F(TaskSlotFixture, FinishOfAStaleTaskLeavesTheNewOne)
{
    const CancellationToken first = slot.start();
    const CancellationToken second = slot.start();
    EXPECT_TRUE(first.isCancelled());
    EXPECT_FALSE(second.isCancelled());

    // The first token is no longer current, so finishing it leaves the second task in the slot.
    slot.finish(first);
    EXPECT_TRUE(slot.isRunning());
    EXPECT_TRUE(slot.isCurrent(second));
    slot.finish(second);
    EXPECT_FALSE(slot.isRunning());
    EXPECT_FALSE(second.isCancelled()) << "a finished task was not cancelled";
}

// A service that hands its result back without looking at the token, as a port callback may.
struct CarelessService
{
    std::function<void(QString)> pending;
    void fetch(const CancellationToken &, std::function<void(QString)> deliver) { pending = std::move(deliver); }
    void answer(const QString &value) { std::exchange(pending, {})(value); }
};

TEST_F(TaskSlotFixture, LaunchedContinuationsOfSupersededOrOrphanedTasksDoNothing)
{
    CarelessService first;
    CarelessService second;
    const auto begin = [](CarelessService &service) {
        return [&service](const CancellationToken &token, auto continuation) {
            service.fetch(token, std::move(continuation));
        };
    };
    slot.launch(begin(first), record());
    slot.launch(begin(second), record());
    // This continuation was handed out by the first launch before it was superseded. It must do
    // nothing, even though the service never checked the token.
    first.answer(QStringLiteral("stale"));
    EXPECT_TRUE(slot.isRunning()) << "a stale answer leaves the newer task in the slot";
    second.answer(QStringLiteral("fresh"));
    EXPECT_EQ(delivered, QStringList { QStringLiteral("fresh") });
    EXPECT_FALSE(slot.isRunning());

    CarelessService late;
    auto owner = std::make_unique<TaskSlot>();
    owner->launch(begin(late), record());
    owner.reset();
    late.answer(QStringLiteral("orphan"));
    EXPECT_EQ(delivered, QStringList { QStringLiteral("fresh") });
}

TEST(LifetimeGuard, WatchesAndGuardedCallablesOutliveTheGuardHarmlessly)
{
    int calls = 0;
    std::function<void(int)> wrapped;
    // A default Watch reports not alive. Later, 2 is added while the guard lives, and the call
    // with 5 after its scope ends is dropped.
    LifetimeGuard::Watch watch;
    EXPECT_FALSE(watch.isAlive());
    {
        LifetimeGuard guard;
        watch = guard.watch();
        wrapped = guard.guarded([&calls](int step) { calls += step; });
        EXPECT_TRUE(watch.isAlive());
        wrapped(2);
    }
    EXPECT_FALSE(watch.isAlive());
    wrapped(5);
    EXPECT_EQ(calls, 2);
}

TEST(CancellationToken, DefaultTokenNeverCancelsAndSourcesShareState)
{
    const CancellationToken standalone;
    EXPECT_FALSE(standalone.canBeCancelled());
    EXPECT_FALSE(standalone.isCancelled());
    EXPECT_FALSE(standalone.belongsToSameTask(CancellationToken()));

    CancellationSource source;
    // A copied source shares its state: its token counts as the same task, and cancelling the
    // original cancels the copy.
    const CancellationSource copy = source;
    const CancellationToken token = source.token();
    EXPECT_TRUE(token.belongsToSameTask(copy.token()));
    EXPECT_FALSE(token.belongsToSameTask(CancellationSource().token()));
    source.cancel();
    EXPECT_TRUE(token.isCancelled());
    EXPECT_TRUE(copy.isCancelled());
}

} // namespace
