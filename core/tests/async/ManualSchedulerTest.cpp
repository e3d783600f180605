/*
 * Pins down the ManualScheduler that other tests use as their main thread. Its clock moves only
 * through advance, and callbacks run in due-time order, with ties kept in posting order. The tests
 * also cover cancellation through handles, posts made during an advance or from another thread,
 * and runPending for zero-delay work. A parameterized table covers the ordering cases. Each case
 * checks what ran, the final clock, and how many callbacks remain queued.
 */
#include "testing/ManualScheduler.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <thread>

using namespace swivra;

using namespace std::chrono_literals;
using std::chrono::milliseconds;

namespace {

// Describes one postDelayed call of a table case.
struct Post
{
    const char *name;
    milliseconds delay;
};

// expectedOrder lists the callbacks that must run, in order; every other post must stay queued.
struct OrderCase
{
    const char *label;
    std::vector<Post> posts;
    milliseconds advanceBy;
    QStringList expectedOrder;
};

// Lets gtest print a case by its label.
void PrintTo(const OrderCase &c, std::ostream *os)
{
    *os << c.label;
}

class ManualSchedulerOrder : public ::testing::TestWithParam<OrderCase>
{
};

TEST_P(ManualSchedulerOrder, RunsDueCallbacksInTimeThenPostingOrder)
{
    const OrderCase &c = GetParam();
    ManualScheduler scheduler;
    QStringList ran;
    for (const Post &post : c.posts)
        scheduler.postDelayed(post.delay, [&ran, name = post.name] { ran << QString::fromLatin1(name); });

    scheduler.advance(c.advanceBy);

    EXPECT_EQ(ran, c.expectedOrder);
    EXPECT_EQ(scheduler.uptime(), c.advanceBy);
    // Remaining equals posted minus ran. For example, notYetDueStaysQueued posts 2, runs 1 and
    // leaves 1.
    EXPECT_EQ(scheduler.pendingCount(), int(c.posts.size()) - int(c.expectedOrder.size()));
}

// negativeDelayCountsAsZero: the -50 ms post ranks as due at 0, so posting order places it after
// "zero". nothingRunsWithoutAdvance: advancing by 0 leaves a 1 ms post queued.
INSTANTIATE_TEST_SUITE_P(Cases, ManualSchedulerOrder,
    ::testing::Values(
        OrderCase { "outOfOrderDelays", { { "c", 30ms }, { "a", 10ms }, { "b", 20ms } }, 30ms, { "a", "b", "c" } },
        OrderCase { "tiesKeepPostingOrder", { { "first", 5ms }, { "second", 5ms }, { "third", 5ms } }, 5ms,
            { "first", "second", "third" } },
        OrderCase { "zeroDelayBeforeDelayed", { { "later", 1ms }, { "now", 0ms } }, 1ms, { "now", "later" } },
        OrderCase {
            "negativeDelayCountsAsZero", { { "zero", 0ms }, { "negative", -50ms } }, 0ms, { "zero", "negative" } },
        OrderCase { "notYetDueStaysQueued", { { "due", 100ms }, { "notDue", 101ms } }, 100ms, { "due" } },
        OrderCase { "nothingRunsWithoutAdvance", { { "a", 1ms } }, 0ms, {} }),
    [](const auto &info) { return std::string(info.param.label); });

TEST(ManualScheduler, CallbackSeesTheClockAtItsDueTime)
{
    // Starting at 1000 ms, each callback sees its own due time (1210 ms, 1260 ms), not the end of
    // the span.
    ManualScheduler scheduler(1000ms);
    std::vector<milliseconds> seen;
    scheduler.postDelayed(210ms, [&] { seen.push_back(scheduler.uptime()); });
    scheduler.postDelayed(260ms, [&] { seen.push_back(scheduler.uptime()); });

    scheduler.advance(500ms);

    EXPECT_EQ(seen, (std::vector<milliseconds> { 1210ms, 1260ms }));
    EXPECT_EQ(scheduler.uptime(), 1500ms);
}

TEST(ManualScheduler, SplitAdvancesRunEachCallbackOnce)
{
    ManualScheduler scheduler;
    int runs = 0;
    scheduler.postDelayed(35ms, [&] { ++runs; });

    // advance returns how many callbacks ran. The split 34 + 1 reaches exactly 35 ms, and the
    // later 100 ms finds nothing left to run.
    EXPECT_EQ(scheduler.advance(34ms), 0);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(scheduler.advance(1ms), 1);
    EXPECT_EQ(scheduler.advance(100ms), 0);
    EXPECT_EQ(runs, 1);
}

TEST(ManualScheduler, CancellationBeforeAndAfterTheDueTime)
{
    ManualScheduler scheduler;
    int cancelledRuns = 0;
    int keptRuns = 0;
    const auto cancelled = scheduler.postDelayed(50ms, [&] { ++cancelledRuns; });
    const auto kept = scheduler.postDelayed(50ms, [&] { ++keptRuns; });

    scheduler.advance(49ms);
    EXPECT_TRUE(scheduler.cancel(cancelled));
    EXPECT_FALSE(scheduler.cancel(cancelled)) << "a second cancel has nothing left to cancel";
    scheduler.advance(10ms);

    EXPECT_EQ(cancelledRuns, 0);
    EXPECT_EQ(keptRuns, 1);
    EXPECT_FALSE(scheduler.cancel(kept)) << "a callback that already ran cannot be cancelled";
    EXPECT_FALSE(scheduler.cancel({})) << "an empty handle names nothing";
}

TEST(ManualScheduler, CallbackCanCancelALaterOneDueAtTheSameTime)
{
    ManualScheduler scheduler;
    Scheduler::TimerHandle second;
    QStringList ran;
    // Both are due at 10 ms. Posting order runs the first one, and it cancels the second before
    // that one runs.
    scheduler.postDelayed(10ms, [&] {
        ran << QStringLiteral("first");
        scheduler.cancel(second);
    });
    second = scheduler.postDelayed(10ms, [&] { ran << QStringLiteral("second"); });

    scheduler.advance(10ms);

    EXPECT_EQ(ran, QStringList { QStringLiteral("first") });
}

TEST(ManualScheduler, CallbacksPostedDuringAdvanceRunWhenDueWithinTheSpan)
{
    ManualScheduler scheduler;
    QStringList ran;
    // At 100 ms the outer callback posts "inner" due at 150 ms (inside the span), "beyond" due at
    // 201 ms (outside it), and "now" due at 100 ms, which runs before existing@120. "beyond" stays
    // pending until the extra 1 ms.
    scheduler.postDelayed(100ms, [&] {
        ran << QStringLiteral("outer@") + QString::number(scheduler.uptime().count());
        scheduler.postDelayed(
            50ms, [&] { ran << QStringLiteral("inner@") + QString::number(scheduler.uptime().count()); });
        scheduler.postDelayed(101ms, [&] { ran << QStringLiteral("beyond"); });
        scheduler.post([&] { ran << QStringLiteral("now@") + QString::number(scheduler.uptime().count()); });
    });
    scheduler.postDelayed(120ms, [&] { ran << QStringLiteral("existing@120"); });

    scheduler.advance(200ms);

    EXPECT_EQ(ran, (QStringList { "outer@100", "now@100", "existing@120", "inner@150" }));
    EXPECT_EQ(scheduler.pendingCount(), 1);
    scheduler.advance(1ms);
    EXPECT_EQ(ran.last(), QStringLiteral("beyond"));
}

TEST(ManualScheduler, RunPendingRunsZeroDelayChainsWithoutMovingTheClock)
{
    ManualScheduler scheduler(5ms);
    QStringList ran;
    // runPending runs the work due now, including work posted while it runs. It leaves the 1 ms
    // post queued, keeps the clock at 5 ms, and reports 6 ms as the next due time.
    scheduler.post([&] {
        ran << QStringLiteral("a");
        scheduler.post([&] { ran << QStringLiteral("b"); });
    });
    scheduler.postDelayed(1ms, [&] { ran << QStringLiteral("delayed"); });

    EXPECT_EQ(scheduler.runPending(), 2);

    EXPECT_EQ(ran, (QStringList { "a", "b" }));
    EXPECT_EQ(scheduler.uptime(), 5ms);
    EXPECT_EQ(scheduler.nextDueTime(), std::optional<milliseconds>(6ms));
}

TEST(ManualScheduler, NestedAdvanceNeverMovesTheClockBackwards)
{
    ManualScheduler scheduler;
    // The nested advance moves the clock from 10 ms to 110 ms, and the outer advance to 20 ms does
    // not pull it back.
    scheduler.postDelayed(10ms, [&] { scheduler.advance(100ms); });

    scheduler.advance(20ms);

    EXPECT_EQ(scheduler.uptime(), 110ms);
}

TEST(ManualScheduler, PostsFromAnotherThreadRunOnTheTestThread)
{
    ManualScheduler scheduler;
    std::thread::id ranOn;
    // A post from another thread only queues the callback; it runs on the thread that calls
    // runPending.
    std::thread poster([&] { scheduler.post([&] { ranOn = std::this_thread::get_id(); }); });
    poster.join();

    EXPECT_EQ(scheduler.pendingCount(), 1);
    scheduler.runPending();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

} // namespace
