#include "SimTestWorld.h"
#include "backends/sim/SimTimedExecutor.h"
#include "platform/Accessibility.h"
#include "platform/AccessibilityNames.h"

#include <gtest/gtest.h>

using namespace swivra;

using namespace std::chrono_literals;
using std::chrono::milliseconds;

namespace {

// A desktop of `count` applications with two windows each; the first `hung` of them never
// answer accessibility requests, the others answer each request after `latency`.
std::shared_ptr<SimDesktop> applicationsDesktop(ManualScheduler &clock, int count, int hung, milliseconds latency)
{
    auto desktop = SimDesktop::create(clock);
    desktop->addScreen(QRectF(0, 0, 1440, 900));
    for (int i = 0; i < count; ++i) {
        const qint32 pid = desktop->addApplication({ .pid = 700 + i,
            .localizedName = QStringLiteral("App %1").arg(i),
            .accessibilityLatency = latency,
            .answersAccessibility = i >= hung });
        for (int n = 0; n < 2; ++n)
            desktop->addWindow({ .ownerPID = pid,
                .title = QStringLiteral("Window %1").arg(n),
                .frame = QRectF(40 * n, 40 * n, 640, 480) });
    }
    return desktop;
}

// What one application's read costs: its window list, then each window's title, every request
// bounded by a 160 ms messaging time-out, as the enumeration reads them.
int readApplication(Accessibility &ax, qint32 pid)
{
    const AccessibilityElement app = ax.applicationElement(pid);
    ax.setMessagingTimeout(app, 160ms);
    const auto windows = ax.copyAttributeValue(app, AccessibilityAttribute::windows).value().elementList();
    int titles = 0;
    for (const AccessibilityElement &window : windows.value_or(QList<AccessibilityElement> {})) {
        ax.setMessagingTimeout(window, 160ms);
        titles += ax.copyAttributeValue(window, AccessibilityAttribute::title).succeeded() ? 1 : 0;
    }
    return titles;
}

struct WaveCase
{
    const char *label;
    int applications;
    int hung;
    int workers;
    milliseconds latency;
    // When the last result arrives, counted from the start.
    milliseconds finished;
    int peak;
};

class SimTimedExecutorWaves : public ::testing::TestWithParam<WaveCase>
{
};

// The measurement a service test makes: start the work at a known uptime, advance the manual
// clock until the last completion has run, and read the uptime it ran at.
TEST_P(SimTimedExecutorWaves, ConcurrentWaitsOverlapAndWaitsWithinOnePieceAddUp)
{
    const WaveCase &c = GetParam();
    ManualScheduler clock(1000ms);
    auto desktop = applicationsDesktop(clock, c.applications, c.hung, c.latency);
    SimTimedExecutor executor(clock, c.workers);

    const milliseconds started = clock.uptime();
    std::optional<milliseconds> lastArrival;
    int titles = 0;
    int arrived = 0;
    for (int i = 0; i < c.applications; ++i) {
        executor.submit([&, pid = 700 + i] { return readApplication(desktop->accessibility(), pid); },
            [&](int read) {
                titles += read;
                ++arrived;
                lastArrival = clock.uptime();
            });
    }
    while (arrived < c.applications && clock.nextDueTime())
        clock.advance(*clock.nextDueTime() - clock.uptime());

    ASSERT_EQ(arrived, c.applications);
    EXPECT_EQ(*lastArrival - started, c.finished);
    EXPECT_EQ(titles, 2 * (c.applications - c.hung));
    EXPECT_EQ(executor.peakConcurrency(), c.peak);
    EXPECT_EQ(desktop->accessibilityTimeOnThisThread(), 0ms) << "waits inside lanes are not the thread's";
}

INSTANTIATE_TEST_SUITE_P(Cases, SimTimedExecutorWaves,
    ::testing::Values(
        // Three hung applications among twenty, eight at a time: one time-out, not three.
        WaveCase { "threeHungOfTwentyEightWide", 20, 3, 8, 0ms, 160ms, 3 },
        WaveCase { "threeHungOfTwentyOneAtATime", 20, 3, 1, 0ms, 480ms, 1 },
        // Every application hung: one time-out per wave of eight (8 + 8 + 4).
        WaveCase { "allHungThreeWaves", 20, 20, 8, 0ms, 480ms, 8 },
        // Answering applications: three requests of 10 ms each, overlapping across workers.
        WaveCase { "slowButAnsweringEightWide", 16, 0, 8, 10ms, 60ms, 8 }),
    byLabel);

TEST(SimTimedExecutor, WorkSubmittedFromInsideALaneStartsAtThatLanesTime)
{
    ManualScheduler clock;
    auto desktop = applicationsDesktop(clock, 2, 2, 0ms);
    SimTimedExecutor executor(clock, 4);
    std::optional<milliseconds> innerStarted;
    executor.execute([&] {
        readApplication(desktop->accessibility(), 700); // 160 ms: its window list times out
        executor.execute([&] { innerStarted = executor.scheduler().uptime(); });
    });
    clock.advance(159ms);
    EXPECT_FALSE(innerStarted);
    clock.advance(1ms);
    EXPECT_EQ(innerStarted, 160ms);
    EXPECT_EQ(executor.runs(), (QList<SimTimedExecutor::Run> { { 0ms, 160ms }, { 160ms, 160ms } }));
}

TEST(SimTimedExecutor, WorkerThreadsCarryTheirOwnLanes)
{
    ManualScheduler clock;
    auto desktop = applicationsDesktop(clock, 2, 2, 0ms);
    SimTimedExecutor executor(clock, 2, SimTimedExecutor::Threading::workerThread);
    QList<milliseconds> arrivals;
    for (qint32 pid : { 700, 701 })
        executor.submit([&, pid] { return readApplication(desktop->accessibility(), pid); },
            [&](int) { arrivals << clock.uptime(); });
    clock.advance(200ms);
    EXPECT_EQ(arrivals, (QList<milliseconds> { 160ms, 160ms }));
    EXPECT_EQ(executor.pendingCount(), 0);
}

TEST(SimTimedExecutor, DestroyingItDropsWorkNotStarted)
{
    ManualScheduler clock;
    int ran = 0;
    {
        SimTimedExecutor executor(clock, 1);
        executor.execute([&] { ++ran; });
    }
    clock.runPending();
    EXPECT_EQ(ran, 0);
}

} // namespace
