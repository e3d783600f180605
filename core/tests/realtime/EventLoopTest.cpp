// The production scheduler and pool, run for real: each test waits on the Qt event loop until the
// expected completions have arrived (a generous deadline only turns a hang into a failure).
#include "core/async/QtScheduler.h"
#include "core/async/ThreadPoolExecutor.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSemaphore>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace swivra;

using namespace std::chrono_literals;
using std::chrono::milliseconds;

namespace {

// Runs the event loop until `done` is called or the deadline passes; false on the deadline.
class LoopUntil
{
public:
    void done() { loop.quit(); }
    bool run()
    {
        bool timedOut = false;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            loop.quit();
        });
        deadline.start(20'000);
        loop.exec();
        return !timedOut;
    }

private:
    QEventLoop loop;
};

TEST(QtScheduler, RunsCallbacksOnItsThreadInDueOrder)
{
    QtScheduler scheduler;
    LoopUntil waiter;
    QStringList ran;
    bool allOnMainThread = true;
    auto note = [&](const char *name) {
        return [&, name] {
            ran << QString::fromLatin1(name);
            allOnMainThread = allOnMainThread && QThread::currentThread() == qApp->thread();
        };
    };
    const milliseconds start = scheduler.uptime();

    // Gaps far wider than any scheduling hiccup on a loaded machine, so the order under test is
    // the due order and not an accident of timing.
    scheduler.postDelayed(400ms, [&] {
        note("400ms")();
        waiter.done();
    });
    scheduler.postDelayed(10ms, note("10ms"));
    const auto cancelled = scheduler.postDelayed(5ms, note("cancelled"));
    scheduler.post(note("now"));
    std::thread([&] { scheduler.postDelayed(200ms, note("200ms from a thread")); }).join();
    EXPECT_TRUE(scheduler.cancel(cancelled));
    EXPECT_TRUE(ran.isEmpty()) << "nothing runs inside post";

    ASSERT_TRUE(waiter.run());

    EXPECT_EQ(ran, (QStringList { "now", "10ms", "200ms from a thread", "400ms" }));
    EXPECT_TRUE(allOnMainThread);
    EXPECT_GE(scheduler.uptime() - start, 400ms);
}

TEST(ThreadPoolExecutor, BoundedConcurrencyWithResultsOnTheMainThread)
{
    QtScheduler scheduler;
    constexpr int bound = 8;
    constexpr int jobs = 20;
    ThreadPoolExecutor executor(scheduler, bound);
    LoopUntil waiter;
    QSemaphore started;
    QSemaphore gate;
    std::atomic<int> active { 0 };
    std::atomic<int> mostActive { 0 };
    std::atomic<int> offMainThread { 0 };
    int completions = 0;
    int sum = 0;
    bool completionsOnMainThread = true;

    for (int i = 0; i < jobs; ++i) {
        executor.submit(
            [&, i] {
                const int now = ++active;
                int seen = mostActive.load();
                while (now > seen && !mostActive.compare_exchange_weak(seen, now)) { }
                if (QThread::currentThread() != qApp->thread())
                    ++offMainThread;
                started.release();
                gate.acquire();
                --active;
                return i;
            },
            [&](int value) {
                sum += value;
                completionsOnMainThread = completionsOnMainThread && QThread::currentThread() == qApp->thread();
                if (++completions == jobs)
                    waiter.done();
            });
    }
    // Every pool thread is now held at the gate, so the bound is what keeps the rest waiting.
    ASSERT_TRUE(started.tryAcquire(bound, 20'000));
    EXPECT_EQ(active.load(), bound);
    gate.release(jobs);

    ASSERT_TRUE(waiter.run());

    EXPECT_EQ(mostActive.load(), bound);
    EXPECT_EQ(offMainThread.load(), jobs);
    EXPECT_EQ(sum, jobs * (jobs - 1) / 2);
    EXPECT_TRUE(completionsOnMainThread);
}

} // namespace
