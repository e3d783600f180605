/*
 * Checks the executors the services rely on. DrainableExecutor runs queued work only when the test
 * drains it, delivers submit results only through the ManualScheduler, and can run work on a
 * worker thread. SerialExecutor runs 64 submissions one at a time, in submission order, with their
 * completions in the same order.
 */
#include "core/async/SerialExecutor.h"
#include "testing/DrainableExecutor.h"
#include "testing/ManualScheduler.h"

#include <QMutex>
#include <atomic>
#include <gtest/gtest.h>
#include <numeric>
#include <thread>

using namespace swivra;

namespace {

TEST(DrainableExecutor, RunsQueuedWorkInOrderOnlyWhenAsked)
{
    ManualScheduler scheduler;
    DrainableExecutor executor(scheduler);
    std::vector<int> order;
    executor.execute([&] { order.push_back(1); });
    executor.execute([&] {
        order.push_back(2);
        executor.execute([&] { order.push_back(4); });
    });
    executor.execute([&] { order.push_back(3); });
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(executor.pendingCount(), 3);

    // runOne runs only the first item. drain then runs items 2 and 3, plus item 4, which item 2
    // queued during the drain; that makes 3.
    EXPECT_TRUE(executor.runOne());
    EXPECT_EQ(order, std::vector<int> { 1 });
    EXPECT_EQ(executor.drain(), 3) << "work queued while draining runs too";

    EXPECT_EQ(order, (std::vector<int> { 1, 2, 3, 4 }));
    EXPECT_FALSE(executor.runOne());
}

TEST(DrainableExecutor, CompletionWaitsForTheScheduler)
{
    ManualScheduler scheduler;
    DrainableExecutor executor(scheduler);
    int delivered = 0;
    // Submit pairs a work item with a completion; drain runs only the work.
    executor.submit([] { return 7; }, [&](int value) { delivered = value; });

    executor.drain();
    EXPECT_EQ(delivered, 0) << "results reach the main thread only through the scheduler";
    scheduler.runPending();
    EXPECT_EQ(delivered, 7);
}

TEST(DrainableExecutor, WorkerThreadModeRunsWorkOffTheTestThread)
{
    ManualScheduler scheduler;
    DrainableExecutor executor(scheduler, DrainableExecutor::Threading::workerThread);
    std::thread::id workThread;
    std::thread::id completionThread;
    executor.submit(
        [&] { workThread = std::this_thread::get_id(); }, [&] { completionThread = std::this_thread::get_id(); });

    // The assertions read workThread right after drain, so drain must wait for the worker thread
    // to finish.
    executor.drain();
    scheduler.runPending();

    EXPECT_NE(workThread, std::this_thread::get_id());
    EXPECT_NE(workThread, std::thread::id());
    EXPECT_EQ(completionThread, std::this_thread::get_id());
}

TEST(SerialExecutor, RunsOneAtATimeInSubmissionOrder)
{
    ManualScheduler scheduler;
    SerialExecutor executor(scheduler);
    constexpr int count = 64;
    std::atomic<int> active { 0 };
    std::atomic<int> mostActive { 0 };
    QMutex orderLock;
    std::vector<int> workOrder;
    std::vector<int> completionOrder;
    for (int i = 0; i < count; ++i) {
        executor.submit(
            [&, i] {
                const int now = ++active;
                // mostActive records the highest overlap seen; a value of 1 shows that no two work
                // items ran at once.
                mostActive = std::max(mostActive.load(), now);
                {
                    QMutexLocker locker(&orderLock);
                    workOrder.push_back(i);
                }
                --active;
                return i;
            },
            [&](int value) { completionOrder.push_back(value); });
    }

    ASSERT_TRUE(executor.waitForDone(30'000));
    // Completions stay queued on the scheduler until runPending delivers them.
    scheduler.runPending();

    std::vector<int> expected(count);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(workOrder, expected);
    EXPECT_EQ(completionOrder, expected);
    EXPECT_EQ(mostActive.load(), 1);
}

} // namespace
