/*
 * Runs WindowEnumeratorService against a simulated desktop whose accessibility replies cost
 * virtual time through a timed executor. It checks what the service lists when applications hang,
 * stall, answer late, lose windows mid-read or return attributes of another type. enumerate starts
 * one asynchronous enumeration, runs the virtual clock until the callback fires, and returns the
 * windows with the elapsed time. Windows the window server lists stay in the result even when
 * their application cannot be read, while windows known only to accessibility depend on reading
 * them. The tests also pin the 160 ms per-application time-out, the cap on applications read at
 * once, cancellation, delivery on the calling thread and the synchronous form.
 */
#include "backends/sim/SimTimedExecutor.h"
#include "core/async/CancellationSource.h"
#include "core/services/WindowEnumeratorService.h"
#include "core/tests/services/LabelledCase.h"
#include "core/tests/services/ServiceDesktop.h"
#include "platform/AccessibilityNames.h"

#include <QMutex>
#include <QSet>
#include <gtest/gtest.h>
#include <thread>

using namespace swivra;

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using Request = WindowEnumeratorService::Request;

namespace {

using LabelledCase::PrintTo;

// Applications get pids from here upward, one per index.
constexpr qint32 firstPID = 600;

// A desktop of applications with one window each, read through a timed executor of `workers`
// workers so that accessibility waits pass in virtual time.
class FaultFixture : public ::testing::Test
{
protected:
    SimDesktop &desktop() { return *world.desktop; }

    // Adds a running application with pid 600 + index and one window numbered 1000 + index,
    // shifted 20 points right per index; with listedByServer false the window is known only
    // through accessibility.
    qint32 addApplicationWithWindow(
        int index, const QString &title = QStringLiteral("Window"), bool listedByServer = true)
    {
        const qint32 pid = firstPID + index;
        desktop().addApplication({ .pid = pid,
            .localizedName = QStringLiteral("App %1").arg(index),
            .bundleIdentifier = QStringLiteral("com.example.app%1").arg(index) });
        desktop().addWindow({ .windowNumber = quint32(1000 + index),
            .ownerPID = pid,
            .title = title,
            .frame = QRectF(20 * index, 40, 600, 400),
            .isListedByWindowServer = listedByServer });
        return pid;
    }

    struct Outcome
    {
        QList<TabWindowItem> windows;
        // Virtual time from the start to the delivery.
        milliseconds took { 0 };
    };

    // The empty braces are a cancellation token that is never cancelled; if the run ends without a
    // delivery, the Outcome returned is empty with zero time.
    Outcome enumerate(WindowEnumeratorService &enumerator, const Request &request = {})
    {
        const milliseconds start = world.now();
        std::optional<Outcome> outcome;
        enumerator.enumerateWindowsAsync(request, {}, [&](QList<TabWindowItem> windows) {
            outcome = Outcome { windows, world.now() - start };
        });
        // Reads complete in virtual time, so the clock must be run for the callback to fire.
        world.runUntil([&outcome] { return outcome.has_value(); });
        return outcome.value_or(Outcome {});
    }

    ServiceDesktop world;
    // Twenty workers, more than the applications read at once, so the cap checked below comes from
    // the service and not from the executor.
    SimTimedExecutor executor { world.clock, 20 };
    // Declared after world and executor, which it uses, so both exist when it is built.
    WindowEnumeratorService service { desktop(), world.clock, executor };
};

TEST_F(FaultFixture, HungApplicationsCostOneTimeOutPerWaveNotTheirSum)
{
    // Twenty applications, each request answered after 5 ms; three never answer at all.
    const QSet<int> hung { 2, 9, 17 };
    for (int i = 0; i < 20; ++i) {
        const qint32 pid = addApplicationWithWindow(i);
        desktop().updateApplication(pid, [&](SimApplication &app) {
            app.accessibilityLatency = 5ms;
            // The hung applications never answer, so each of them runs into a time-out.
            app.answersAccessibility = !hung.contains(i);
        });
    }

    const Outcome outcome = enumerate(service);

    EXPECT_EQ(outcome.windows.size(), 20) << "every window-server window stays listed";
    int read = 0;
    for (const TabWindowItem &window : outcome.windows)
        read += window.axWindowIndex.has_value() ? 1 : 0;
    EXPECT_EQ(read, 17) << "the windows of answering applications carry their accessibility index";

    // A healthy application takes 7 requests of 5 ms (the list and six reads of its window); a
    // hung one one time-out of 160 ms, after which it is not asked again. With at most eight read
    // at once, the three time-outs overlap what the others do.
    EXPECT_LE(executor.peakConcurrency(), WindowEnumeratorService::maxConcurrentApplications);
    // Worked out: 17 × 7 × 5 ms = 595 ms and 3 × 160 ms = 480 ms make the 1075 ms checked below,
    // yet the whole run must end between 160 ms and 320 ms.
    EXPECT_GE(outcome.took, 160ms);
    EXPECT_LT(outcome.took, 2 * 160ms) << "took " << outcome.took.count() << " ms";
    milliseconds sum { 0 };
    for (const SimTimedExecutor::Run &run : executor.runs())
        sum += run.finish - run.start;
    EXPECT_GE(sum, 3 * 160ms + 17 * 35ms) << "read one after another, the same work would take this long";
}

TEST_F(FaultFixture, AnApplicationAnsweringAfterItsTimeOutContributesWhatItAnswered)
{
    // Its window is known only through accessibility and each reply takes 300 ms, past the 160 ms
    // time-out, so it contributes no window.
    const qint32 slow = addApplicationWithWindow(0, QStringLiteral("late"), false);
    desktop().updateApplication(slow, [](SimApplication &app) { app.accessibilityLatency = 300ms; });
    // An application that lists its windows but stops answering on the second one.
    const qint32 stalling = addApplicationWithWindow(1, QStringLiteral("first"), false);
    // The second window fails its subrole read with cannotComplete; the third is never asked
    // about.
    desktop().addWindow({ .windowNumber = 1101,
        .ownerPID = stalling,
        .title = QStringLiteral("second"),
        .frame = QRectF(10, 40, 600, 400),
        .isListedByWindowServer = false,
        .accessibilityStaging
        = { .failures = { { QString(AccessibilityAttribute::subrole), AccessibilityStatus::cannotComplete } } } });
    desktop().addWindow({ .windowNumber = 1102,
        .ownerPID = stalling,
        .title = QStringLiteral("third"),
        .frame = QRectF(10, 40, 600, 400),
        .isListedByWindowServer = false });
    desktop().clearAccessibilityRequests();

    const Outcome outcome = enumerate(service);

    ASSERT_EQ(outcome.windows.size(), 1);
    EXPECT_EQ(outcome.windows[0].title, QStringLiteral("first"));
    EXPECT_EQ(outcome.took, 160ms) << "the slow application is given up after one time-out";
    int afterStall = 0;
    bool stalled = false;
    // Counts the requests made to the stalling application after its first cannotComplete; the
    // counter is bumped before the flag is set, so the failing request itself is not counted.
    for (const SimAccessibilityRequest &request : desktop().accessibilityRequests()) {
        if (request.pid != stalling)
            continue;
        afterStall += stalled ? 1 : 0;
        stalled = stalled || request.status == AccessibilityStatus::cannotComplete;
    }
    EXPECT_TRUE(stalled);
    EXPECT_EQ(afterStall, 0) << "nothing more is asked of an application that stopped answering";
}

TEST_F(FaultFixture, AWindowThatVanishesBeforeItIsReadIsLeftOut)
{
    const qint32 pid = addApplicationWithWindow(0, QStringLiteral("stays"));
    desktop().addWindow({ .windowNumber = 2001,
        .ownerPID = pid,
        .title = QStringLiteral("goes"),
        .frame = QRectF(30, 40, 600, 400),
        .isListedByWindowServer = false });
    desktop().addWindow({ .windowNumber = 2002,
        .ownerPID = pid,
        .title = QStringLiteral("also stays"),
        .frame = QRectF(60, 40, 600, 400),
        .isListedByWindowServer = false });
    // The window closes right after its application listed it.
    std::weak_ptr<SimDesktop> weak = world.desktop;
    // The hook runs on each accessibility request and removes window 2001 once the windows list is
    // read; it holds the desktop only weakly, so it adds no ownership of it.
    desktop().setAccessibilityHook([weak](const SimAccessibilityRequest &request) {
        if (request.name == AccessibilityAttribute::windows)
            if (auto alive = weak.lock())
                alive->removeWindow(2001);
    });

    const QList<TabWindowItem> windows = enumerate(service).windows;
    desktop().setAccessibilityHook({});

    QStringList titles;
    for (const TabWindowItem &window : windows)
        titles << window.title;
    // Sorted because the order in which the service lists windows is not what this test checks.
    titles.sort();
    EXPECT_EQ(titles, (QStringList { QStringLiteral("also stays"), QStringLiteral("stays") }));
}

TEST_F(FaultFixture, HostileTitlesAreKeptWhole)
{
    // Its owner is the application created in this same statement, pid 600, which the second
    // window also names through firstPID.
    SimWindow broken {
        .windowNumber = 3001, .ownerPID = addApplicationWithWindow(0), .frame = QRectF(0, 40, 600, 400)
    };
    // The title is set as raw bytes; the expected text checked below is what the service must
    // report for them, with no part dropped.
    broken.setTitleBytes(QByteArray("Caf\xc3\xa9 \xff\xfe draft"));
    desktop().addWindow(broken);
    // A title of 4 × 1024 × 1024 = 4194304 characters, which must come back at full length.
    const QString huge(4 * 1024 * 1024, QChar(u'x'));
    desktop().addWindow({ .windowNumber = 3002,
        .ownerPID = firstPID,
        .title = huge,
        .frame = QRectF(0, 40, 600, 400),
        .isListedByWindowServer = false });

    const QList<TabWindowItem> windows = enumerate(service).windows;

    // The window of application 600 plus the two added here.
    ASSERT_EQ(windows.size(), 3);
    const auto hasTitle = [&windows](const QString &title) {
        return std::any_of(windows.cbegin(), windows.cend(), [&](const TabWindowItem &w) { return w.title == title; });
    };
    EXPECT_TRUE(hasTitle(QStringLiteral("Café \uFFFD\uFFFD draft")));
    EXPECT_TRUE(hasTitle(huge));
}

// One attribute of a window known only to accessibility is replaced by a value of another type;
// the row says whether the window is still listed, and with which minimized flag and bounds.
struct WrongTypeCase
{
    const char *label;
    QLatin1StringView attribute;
    AccessibilityValue value;
    // The window is listed, and with which minimized flag and bounds.
    bool listed;
    bool minimized;
    QRectF bounds;
};

class WrongTypeTest : public FaultFixture, public ::testing::WithParamInterface<WrongTypeCase>
{
};

TEST_P(WrongTypeTest, AttributesOfAnotherTypeReadAsUnreadable)
{
    const WrongTypeCase &c = GetParam();
    const qint32 pid = firstPID;
    desktop().addApplication(
        { .pid = pid, .localizedName = QStringLiteral("App"), .bundleIdentifier = QStringLiteral("com.example.app") });
    SimWindow window { .windowNumber = 4001,
        .ownerPID = pid,
        .title = QStringLiteral("Window"),
        .frame = QRectF(10, 40, 600, 400),
        .isListedByWindowServer = false };
    // The override replaces the attribute, so reading it returns c.value.
    window.accessibilityStaging.overrides.insert(QString(c.attribute), c.value);
    desktop().addWindow(window);

    const QList<TabWindowItem> windows = enumerate(service).windows;

    ASSERT_EQ(windows.size(), c.listed ? 1 : 0);
    if (c.listed) {
        EXPECT_EQ(windows[0].isMinimized, c.minimized);
        EXPECT_EQ(windows[0].bounds, c.bounds);
        EXPECT_EQ(windows[0].title, QStringLiteral("Window"));
    }
}

const QRectF frame(10, 40, 600, 400);

// A role of the wrong type is ignored, but a different role string drops the window; a wrong-typed
// subrole keeps it; a string minimized reads as false while the number 1.0 reads as true; a
// position or size of the wrong type drops the window.
INSTANTIATE_TEST_SUITE_P(Attributes, WrongTypeTest,
    ::testing::Values(
        WrongTypeCase { "roleAsNumber", AccessibilityAttribute::role, AccessibilityValue(1.0), true, false, frame },
        WrongTypeCase { "roleOtherString", AccessibilityAttribute::role, AccessibilityValue(QStringLiteral("AXSheet")),
            false, false, {} },
        WrongTypeCase {
            "subroleAsBoolean", AccessibilityAttribute::subrole, AccessibilityValue(true), true, false, frame },
        WrongTypeCase { "minimizedAsString", AccessibilityAttribute::minimized,
            AccessibilityValue(QStringLiteral("yes")), true, false, frame },
        WrongTypeCase {
            "minimizedAsNumber", AccessibilityAttribute::minimized, AccessibilityValue(1.0), true, true, frame },
        WrongTypeCase {
            "positionAsSize", AccessibilityAttribute::position, AccessibilityValue(QSizeF(10, 40)), false, false, {} },
        WrongTypeCase {
            "sizeAsRect", AccessibilityAttribute::size, AccessibilityValue(QRectF(0, 0, 600, 400)), false, false, {} }),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(FaultFixture, AWindowListOfAnotherTypeListsNothing)
{
    // The window is known only to accessibility, so a windows attribute holding a string instead
    // of a list leaves nothing to list.
    const qint32 pid = addApplicationWithWindow(0, QStringLiteral("only known to accessibility"), false);
    desktop().updateApplication(pid, [](SimApplication &app) {
        app.accessibilityStaging.overrides.insert(
            QString(AccessibilityAttribute::windows), AccessibilityValue(QStringLiteral("not a list")));
    });
    EXPECT_TRUE(enumerate(service).windows.isEmpty());
}

TEST_F(FaultFixture, CancellingStartsNoFurtherReadsAndDropsTheResult)
{
    for (int i = 0; i < 20; ++i) {
        const qint32 pid = addApplicationWithWindow(i);
        desktop().updateApplication(pid, [](SimApplication &app) { app.accessibilityLatency = 10ms; });
    }
    desktop().clearAccessibilityRequests();
    CancellationSource source;
    bool delivered = false;
    // Twenty applications at 10 ms per request, started with a token that can be cancelled.
    service.enumerateWindowsAsync({}, source.token(), [&delivered](QList<TabWindowItem>) { delivered = true; });
    world.clock.advance(5ms); // the first eight reads are under way
    source.cancel();
    // Running everything left after the cancel shows that no read beyond the first wave starts and
    // that the callback never runs.
    world.runAll();

    EXPECT_FALSE(delivered);
    QSet<qint32> asked;
    for (const SimAccessibilityRequest &request : desktop().accessibilityRequests())
        asked.insert(request.pid);
    // Only as many distinct applications were asked as the service reads at once.
    EXPECT_EQ(asked.size(), WindowEnumeratorService::maxConcurrentApplications);
}

TEST_F(FaultFixture, ReadsRunOffTheMainThreadAndTheResultOnIt)
{
    // Eight workers on real threads; the hook below records the thread of each accessibility
    // request.
    SimTimedExecutor threaded { world.clock, 8, SimTimedExecutor::Threading::workerThread };
    WindowEnumeratorService onThreads { desktop(), world.clock, threaded };
    for (int i = 0; i < 3; ++i)
        addApplicationWithWindow(i);
    QMutex lock;
    QSet<std::thread::id> readers;
    desktop().setAccessibilityHook([&](const SimAccessibilityRequest &) {
        // The lock guards the set, since requests can arrive from several worker threads at once.
        QMutexLocker locker(&lock);
        readers.insert(std::this_thread::get_id());
    });
    std::optional<std::thread::id> deliveredOn;
    onThreads.enumerateWindowsAsync({}, {}, [&](QList<TabWindowItem>) { deliveredOn = std::this_thread::get_id(); });
    world.runUntil([&] { return deliveredOn.has_value(); });
    desktop().setAccessibilityHook({});

    // The callback runs on the test's own thread, while none of the reads did.
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
    EXPECT_FALSE(readers.isEmpty());
    EXPECT_FALSE(readers.contains(std::this_thread::get_id()));
}

TEST_F(FaultFixture, NothingIsDeliveredOnceTheServiceIsGone)
{
    for (int i = 0; i < 10; ++i) {
        const qint32 pid = addApplicationWithWindow(i);
        desktop().updateApplication(pid, [](SimApplication &app) { app.accessibilityLatency = 10ms; });
    }
    bool delivered = false;
    {
        // Uses the fixture's executor, which outlives this service, so its reads are still pending
        // when the service is destroyed.
        WindowEnumeratorService shortLived { desktop(), world.clock, executor };
        shortLived.enumerateWindowsAsync({}, {}, [&delivered](QList<TabWindowItem>) { delivered = true; });
        world.clock.advance(5ms);
    }
    // Running all remaining work after the service is gone must not reach the callback.
    world.runAll();
    EXPECT_FALSE(delivered);
}

TEST_F(FaultFixture, TheSynchronousFormReadsOneApplicationAfterAnother)
{
    for (int i = 0; i < 3; ++i)
        addApplicationWithWindow(i, QStringLiteral("only known to accessibility %1").arg(i), false);
    // Application 601 never answers.
    desktop().updateApplication(firstPID + 1, [](SimApplication &app) { app.answersAccessibility = false; });
    desktop().resetAccessibilityTime();

    // The synchronous form reads on the calling thread, so all of its accessibility time is
    // charged to this thread.
    const QList<TabWindowItem> windows = service.enumerateWindows({});

    ASSERT_EQ(windows.size(), 2);
    // The two answering applications add no time, so the total is exactly one 160 ms time-out.
    EXPECT_EQ(desktop().accessibilityTimeOnThisThread(), 160ms) << "one time-out for the hung application";
}

} // namespace
