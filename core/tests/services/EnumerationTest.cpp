/*
 * Exercises WindowEnumeratorService against a simulated desktop driven by a manual clock. The
 * tests cover which window-server entries are listed, how the desktop's facts pick the
 * applications left out, and what the server records carry. They also cover the bottom-edge
 * minimized rule, the display a window falls on, how server and accessibility sightings merge,
 * recency order, the pid filter, and what comes back when the desktop cannot be read. Each test
 * either calls the synchronous server-only form, captures the raw context, or runs the
 * asynchronous form to its end through the fixture's enumerate helper. Table cases carry a label
 * that becomes the generated test's name.
 */
#include "backends/sim/SimTimedExecutor.h"
#include "core/services/WindowEnumeratorService.h"
#include "core/tests/services/LabelledCase.h"
#include "core/tests/services/ServiceDesktop.h"
#include "platform/AccessibilityNames.h"

#include <QSet>
#include <gtest/gtest.h>
#include <thread>

using namespace swivra;

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using Request = WindowEnumeratorService::Request;

namespace {

using LabelledCase::PrintTo;

// The fixture's application is registered under this pid and made frontmost, so expected record
// ids such as "ax-501-0-…" are built from it.
constexpr qint32 editorPID = 501;
constexpr qint32 mailPID = 502;

class EnumerationFixture : public ::testing::Test
{
protected:
    // Every test starts with one running, frontmost application that has no windows; tests add
    // windows and further applications on top.
    EnumerationFixture()
    {
        desktop().addApplication({ .pid = editorPID,
            .localizedName = QStringLiteral("Editor"),
            .bundleIdentifier = QStringLiteral("com.example.editor") });
        desktop().setFrontmostApplication(editorPID);
    }

    SimDesktop &desktop() { return *world.desktop; }

    // Runs the full enumeration to its end on the manual clock.
    QList<TabWindowItem> enumerate(const Request &request = {}, CancellationToken token = {})
    {
        // Stays empty until the service calls back, so an enumeration that never finishes is told
        // apart from one that found nothing.
        std::optional<QList<TabWindowItem>> result;
        // The callback copies the list into the local, which is why the lambda captures by
        // reference and runUntil must not return before the callback has run.
        service.enumerateWindowsAsync(request, token, [&result](QList<TabWindowItem> windows) { result = windows; });
        // runUntil stops either when the result is set or when the clock has nothing left due; in
        // the second case value_or below turns a missing result into an empty list.
        world.runUntil([&result] { return result.has_value(); });
        return result.value_or(QList<TabWindowItem> {});
    }

    // Returns a pointer into the given list, so it is only valid while that list lives; the first
    // window with the exact title wins, and nullptr means none matched.
    static const TabWindowItem *find(const QList<TabWindowItem> &windows, const QString &title)
    {
        for (const TabWindowItem &window : windows) {
            if (window.title == title)
                return &window;
        }
        return nullptr;
    }

    // Declared before executor and service: members are built in declaration order, and both of
    // those read the clock and desktop that world owns.
    ServiceDesktop world;
    // More workers than the service may use, so that its own bound is what limits it.
    SimTimedExecutor executor { world.clock, 20 };
    // Built from the facts the desktop holds when the fixture is constructed; a test that changes
    // the facts has to build its own service to see them.
    WindowEnumeratorService service { desktop(), world.clock, executor };
};

// One window-server entry or its application changed, and whether the window is listed.
struct ServerCase
{
    // Names the generated test through the suite's name generator and, through PrintTo, in failure
    // output.
    const char *label;
    // A null hook leaves the window as the test builds it: a 800 × 600 ordinary window numbered
    // 7000.
    void (*stageWindow)(SimWindow &);
    // A null hook leaves the subject application as built, pid 700 with bundle
    // com.example.subject.
    void (*stageApp)(SimApplication &);
    // A null hook leaves the request default-constructed.
    void (*stageRequest)(Request &);
    // Whether window 7000 appears in the server-only enumeration.
    bool listed;
};

class ServerPassTest : public EnumerationFixture, public ::testing::WithParamInterface<ServerCase>
{
};

TEST_P(ServerPassTest, ListsOnlyOrdinaryWindowsOfCandidateApplications)
{
    // Each case starts from the same ordinary window and application and changes one thing, so a
    // failure points at a single rule.
    const ServerCase &c = GetParam();
    SimApplication app { .pid = 700,
        .localizedName = QStringLiteral("Subject"),
        .bundleIdentifier = QStringLiteral("com.example.subject") };
    if (c.stageApp)
        c.stageApp(app);
    desktop().addApplication(app);
    SimWindow window {
        .windowNumber = 7000, .ownerPID = 700, .title = QStringLiteral("Document"), .frame = QRectF(100, 100, 800, 600)
    };
    if (c.stageWindow)
        c.stageWindow(window);
    desktop().addWindow(window);
    Request request;
    if (c.stageRequest)
        c.stageRequest(request);

    // The synchronous form reads only the window-server list, so these cases test the server
    // filter without any accessibility data being merged in.
    const QList<TabWindowItem> windows = service.enumerateWindowsFastCGOnly(request);
    // Only the presence of window number 7000 is checked, so other windows in the list cannot
    // affect the result.
    const bool listed = std::any_of(
        windows.cbegin(), windows.cend(), [](const TabWindowItem &item) { return item.windowNumber == 7000; });
    EXPECT_EQ(listed, c.listed);
}

// Size, layer, alpha, panel titles, bundle and process exclusions are each checked at their
// boundary. A 59-wide or 43-high frame drops out while 60 × 44 stays. Alpha 0.01 drops out while
// 0.02 stays. Panel titles match only in their exact case, and request exclusions match in any
// case.
INSTANTIATE_TEST_SUITE_P(Entries, ServerPassTest,
    ::testing::Values(ServerCase { "ordinary", nullptr, nullptr, nullptr, true },
        ServerCase { "width59", [](SimWindow &w) { w.frame.setWidth(59); }, nullptr, nullptr, false },
        ServerCase { "exactly60by44",
            [](SimWindow &w) {
                // The smallest listed size: one point less on either side, as in width59 and
                // height43, drops the window.
                w.frame.setSize({ 60, 44 });
            },
            nullptr, nullptr, true },
        ServerCase { "height43", [](SimWindow &w) { w.frame.setHeight(43); }, nullptr, nullptr, false },
        ServerCase { "layer3", [](SimWindow &w) { w.layer = 3; }, nullptr, nullptr, false },
        ServerCase { "layerNotReported",
            [](SimWindow &w) {
                // Layer 3 drops a window when the server reports it; with the field omitted, the
                // same value no longer excludes it.
                w.layer = 3;
                w.omittedServerFields = SimWindow::ServerField::layer;
            },
            nullptr, nullptr, true },
        ServerCase { "alphaAtTheFloor", [](SimWindow &w) { w.alpha = 0.01; }, nullptr, nullptr, false },
        ServerCase { "alphaAboveTheFloor", [](SimWindow &w) { w.alpha = 0.02; }, nullptr, nullptr, true },
        ServerCase { "alphaNotReported",
            [](SimWindow &w) {
                // An alpha of zero would drop the window, but an omitted field is not held against
                // it, unlike omitted bounds or window number.
                w.alpha = 0;
                w.omittedServerFields = SimWindow::ServerField::alpha;
            },
            nullptr, nullptr, true },
        ServerCase { "boundsNotReported", [](SimWindow &w) { w.omittedServerFields = SimWindow::ServerField::bounds; },
            nullptr, nullptr, false },
        ServerCase { "numberNotReported",
            [](SimWindow &w) { w.omittedServerFields = SimWindow::ServerField::windowNumber; }, nullptr, nullptr,
            false },
        ServerCase { "switcherPanel", [](SimWindow &w) { w.title = QStringLiteral("Swivra Switcher"); }, nullptr,
            nullptr, false },
        ServerCase { "switcherOverlay", [](SimWindow &w) { w.title = QStringLiteral("Swivra Switcher Overlay"); },
            nullptr, nullptr, false },
        ServerCase { "dockPreview", [](SimWindow &w) { w.title = QStringLiteral("Swivra Dock Preview"); }, nullptr,
            nullptr, false },
        ServerCase { "panelTitleInOtherCase", [](SimWindow &w) { w.title = QStringLiteral("swivra switcher"); },
            nullptr, nullptr, true },
        ServerCase { "dockBundle", nullptr,
            [](SimApplication &a) { a.bundleIdentifier = QStringLiteral("com.apple.dock"); }, nullptr, false },
        ServerCase { "systemBundleComparedExactly", nullptr,
            [](SimApplication &a) { a.bundleIdentifier = QStringLiteral("com.apple.DOCK"); }, nullptr, true },
        ServerCase { "accessoryApplication", nullptr,
            [](SimApplication &a) { a.activationPolicy = RunningApplication::ActivationPolicy::accessory; }, nullptr,
            false },
        ServerCase { "excludedInOtherCase", nullptr, nullptr,
            [](Request &r) { r.excludedBundleIDs = { QStringLiteral("COM.Example.Subject") }; }, false },
        ServerCase { "otherExclusion", nullptr, nullptr,
            [](Request &r) { r.excludedBundleIDs = { QStringLiteral("com.example.other") }; }, true },
        ServerCase { "ownBundleExcluded", nullptr,
            [](SimApplication &a) { a.bundleIdentifier = SimDesktop::defaultOwnBundleIdentifier; }, nullptr, false },
        ServerCase { "ownBundleKeptOnRequest", nullptr,
            [](SimApplication &a) { a.bundleIdentifier = SimDesktop::defaultOwnBundleIdentifier; },
            [](Request &r) { r.excludeOwnApp = false; }, true },
        ServerCase { "ownProcessExcluded", nullptr, [](SimApplication &a) { a.pid = SimDesktop::defaultOwnPID; },
            nullptr, false }),
    [](const auto &info) { return std::string(info.param.label); });

// Which applications count as the desktop's own comes from its facts, read when the service is
// made; this process's identifier there stands in when the workspace reports none.
TEST_F(EnumerationFixture, TheDesktopsFactsDecideWhichApplicationsAreLeftOut)
{
    // Each case gets its own application with pid 700 plus its index and one ordinary window, so
    // the result can be checked per pid.
    struct Case
    {
        const char *label;
        QString bundleIdentifier;
        bool listed;
    };
    const Case cases[] = {
        { "declaredDock", QStringLiteral("org.example.panel"), false },
        { "declaredSystemApplication", QStringLiteral("org.example.tray"), false },
        { "ownIdentifierFromTheFacts", QStringLiteral("org.example.switcher"), false },
        { "anotherDesktopsDock", QStringLiteral("com.apple.dock"), true },
        { "noBundleIdentifier", QString(), true },
    };
    // The facts name a dock, a system application and the switcher's own bundle, none of which is
    // the identifier the ServerCase table uses for the dock.
    DesktopFacts facts;
    facts.dockBundleIdentifier = QStringLiteral("org.example.panel");
    facts.systemBundleIdentifiers = { QStringLiteral("org.example.tray") };
    facts.ownBundleIdentifier = QStringLiteral("org.example.switcher");
    desktop().setFacts(facts);
    // The workspace now reports no bundle identifier for the own process, so the own identifier
    // can only come from the facts.
    desktop().setOwnApplication(SimDesktop::defaultOwnPID, QString());
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const qint32 pid = 700 + i;
        desktop().addApplication({ .pid = pid,
            .localizedName = QString::fromLatin1(cases[i].label),
            .bundleIdentifier = cases[i].bundleIdentifier });
        desktop().addWindow(
            { .ownerPID = pid, .title = QStringLiteral("Document"), .frame = QRectF(100, 100, 800, 600) });
    }

    // A new service, because the fixture's was built before the facts were set and would not see
    // them.
    WindowEnumeratorService onThisDesktop { desktop(), world.clock, executor };
    const QList<TabWindowItem> windows = onThisDesktop.enumerateWindowsFastCGOnly({});
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const bool listed = std::any_of(
            windows.cbegin(), windows.cend(), [pid = 700 + i](const TabWindowItem &item) { return item.pid == pid; });
        EXPECT_EQ(listed, cases[i].listed) << cases[i].label;
    }

    // A desktop that declares no identifier of ours leaves out only our own process.
    desktop().setFacts(DesktopFacts {});
    // Built after the facts were cleared, so none of the five identifiers is declared and all five
    // applications are listed.
    WindowEnumeratorService withoutFacts { desktop(), world.clock, executor };
    const QList<TabWindowItem> all = withoutFacts.enumerateWindowsFastCGOnly({});
    EXPECT_EQ(all.size(), qsizetype(std::size(cases)));
}

TEST_F(EnumerationFixture, ServerRecordsCarryTheApplicationAndTheServerOrder)
{
    // No localized name, so the record must fall back to the bundle identifier; it is hidden and
    // not frontmost.
    desktop().addApplication({ .pid = mailPID,
        .localizedName = QString(),
        .bundleIdentifier = QStringLiteral("com.example.mail"),
        .isHidden = true });
    desktop().addWindow({ .windowNumber = 11,
        .ownerPID = editorPID,
        .title = QStringLiteral("front"),
        .frame = QRectF(10, 20, 300, 200) });
    desktop().addWindow({ .windowNumber = 12,
        .ownerPID = mailPID,
        .title = QStringLiteral("back"),
        .frame = QRectF(40, 50, 300, 200) });

    // Captures the raw server pass, before any accessibility merge, so the records show their
    // server-only form.
    const EnumerationContext context = service.captureCGContext({}, true, std::nullopt);

    ASSERT_EQ(context.windows.size(), 2);
    const TabWindowItem &front = context.windows[0];
    // Server records are identified as "cg-" plus the window number; they carry no accessibility
    // index until merged.
    EXPECT_EQ(front.id, QStringLiteral("cg-11"));
    EXPECT_EQ(front.appName, QStringLiteral("Editor"));
    EXPECT_EQ(front.bundleID, QStringLiteral("com.example.editor"));
    EXPECT_TRUE(front.isActiveApp);
    // With no recency state, lastFocusedOrder follows the server order: window 11 was added first,
    // so it is 0, and window 12 is 1.
    EXPECT_EQ(front.lastFocusedOrder, 0);
    EXPECT_EQ(front.axWindowIndex, std::nullopt);
    const TabWindowItem &back = context.windows[1];
    EXPECT_EQ(back.appName, QStringLiteral("com.example.mail")) << "an application without a name goes by its bundle";
    EXPECT_TRUE(back.isHidden);
    EXPECT_FALSE(back.isActiveApp);
    EXPECT_EQ(back.lastFocusedOrder, 1);
    // 900 is the height of ServiceDesktop's single 1440 × 900 primary display.
    EXPECT_EQ(context.primaryHeight, 900);
    // Both running applications appear in the snapshot, including the hidden one.
    ASSERT_EQ(context.apps.size(), 2);
    EXPECT_EQ(context.apps[0],
        (RunningAppSnapshot {
            editorPID, QStringLiteral("Editor"), QStringLiteral("com.example.editor"), false, true }));
}

struct MinimizedCase
{
    const char *label;
    QString title;
    double y;
    bool onActiveSpace;
    bool appHidden;
    bool minimized;
};

class BottomEdgeRuleTest : public EnumerationFixture, public ::testing::WithParamInterface<MinimizedCase>
{
};

TEST_P(BottomEdgeRuleTest, OffScreenWindowsAtTheBottomCountAsMinimized)
{
    const MinimizedCase &c = GetParam();
    // Hiding the application overrides the rule, so such a window is never counted as minimized.
    if (c.appHidden)
        desktop().hideApplication(editorPID);
    desktop().addWindow({ .windowNumber = 21,
        .ownerPID = editorPID,
        .title = c.title,
        .frame = QRectF(100, c.y, 600, 400),
        .isOnActiveSpace = c.onActiveSpace });
    // The window's y decides the case: frame (100, y, 600, 400) on a display 900 high.
    const QList<TabWindowItem> windows = service.enumerateWindowsFastCGOnly({});
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0].isMinimized, c.minimized);
}

// The primary display is 900 points high: the rule starts at y = 880.
INSTANTIATE_TEST_SUITE_P(Windows, BottomEdgeRuleTest,
    ::testing::Values(MinimizedCase { "offScreenAtTheBottom", QStringLiteral("Report"), 890, false, false, true },
        MinimizedCase { "offScreenAtTheBottomWithoutTitle", QString(), 890, false, false, false },
        MinimizedCase { "offScreenAtTheRuleLine", QStringLiteral("Report"), 880, false, false, true },
        MinimizedCase { "offScreenAboveTheRuleLine", QStringLiteral("Report"), 879, false, false, false },
        MinimizedCase { "onScreenAtTheBottom", QStringLiteral("Report"), 890, true, false, false },
        MinimizedCase { "hiddenApplication", QStringLiteral("Report"), 890, true, true, false }),
    [](const auto &info) { return std::string(info.param.label); });

struct ScreenCase
{
    const char *label;
    QRectF frame;
    int screenIndex;
};

class ScreenOfWindowTest : public EnumerationFixture, public ::testing::WithParamInterface<ScreenCase>
{
};

// Two displays are added beside the 1440 × 900 primary, so indices 1 and 2 follow the order they
// were added in.
TEST_P(ScreenOfWindowTest, CentreDecidesThroughTheFlip)
{
    const ScreenCase &c = GetParam();
    // Bottom-left frame; flipped against the primary height of 900, its top is 900 − (0 + 1080) =
    // −180 and its bottom is 900.
    desktop().addScreen(QRectF(-1920, 0, 1920, 1080)); // left of the primary
    // Flipped, its top is 900 − (−1080 + 1080) = 900 and its bottom is 1980.
    desktop().addScreen(QRectF(0, -1080, 1920, 1080)); // below it
    desktop().addWindow({ .windowNumber = 31, .ownerPID = editorPID, .title = QStringLiteral("w"), .frame = c.frame });
    const QList<TabWindowItem> windows = service.enumerateWindowsFastCGOnly({});
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0].screenIndex, c.screenIndex);
}

// Top-left space: the primary spans y 0…900, the left display y −180…900, the lower one y 900…1980.
INSTANTIATE_TEST_SUITE_P(Frames, ScreenOfWindowTest,
    ::testing::Values(ScreenCase { "primary", QRectF(100, 100, 800, 600), 0 },
        ScreenCase { "leftDisplay", QRectF(-1800, 100, 1200, 700), 1 },
        ScreenCase { "displayBelow", QRectF(100, 1000, 800, 600), 2 },
        ScreenCase { "centreOnNoDisplay", QRectF(3000, 100, 800, 600), 0 }),
    [](const auto &info) { return std::string(info.param.label); });

// resolveScreenIndex takes the window frame, the primary height and the display list. The left
// display's case resolves to 1, while a zero-width frame or an empty list falls back to index 0.
TEST(ScreenOfWindow, NoScreensOrAnEmptyFrameMeanTheFirst)
{
    // The window (−1800, 100, 1200, 700) has its centre at (−1200, 450), inside the left display's
    // flipped span x −1920…0, y −180…900.
    const QList<ScreenSnapshot> screens { { 0, QRectF(0, 0, 1440, 900) }, { 1, QRectF(-1920, 0, 1920, 1080) } };
    EXPECT_EQ(WindowEnumeratorService::resolveScreenIndex(QRectF(-1800, 100, 1200, 700), 900, screens), 1);
    EXPECT_EQ(WindowEnumeratorService::resolveScreenIndex(QRectF(-1800, 100, 0, 700), 900, screens), 0);
    EXPECT_EQ(WindowEnumeratorService::resolveScreenIndex(QRectF(-1800, 100, 1200, 700), 900, {}), 0);
}

TEST_F(EnumerationFixture, BothSightingsOfAWindowFoldIntoTheServerRecord)
{
    desktop().addWindow({ .windowNumber = 41,
        .ownerPID = editorPID,
        .title = QStringLiteral("main.cpp"),
        .frame = QRectF(100, 80, 900, 700) });
    desktop().addWindow({ .windowNumber = 42,
        .ownerPID = editorPID,
        .title = QStringLiteral("notes.txt"),
        .frame = QRectF(300, 200, 500, 400) });

    // Runs the full asynchronous form, so each server record is matched with its accessibility
    // window.
    const QList<TabWindowItem> windows = enumerate();

    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows[0].id, QStringLiteral("cg-41"));
    // The merged record keeps its "cg-" id and gains the window's position in the application's
    // accessibility list.
    EXPECT_EQ(windows[0].axWindowIndex, 0);
    EXPECT_EQ(windows[1].id, QStringLiteral("cg-42"));
    EXPECT_EQ(windows[1].axWindowIndex, 1);
    EXPECT_EQ(windows[1].lastFocusedOrder, 1);
}

// The windows below all have isListedByWindowServer false, so only the accessibility pass can add
// them.
TEST_F(EnumerationFixture, WindowsOnlyTheAccessibilityTreeKnowsAreListedWhenTheyCount)
{
    // Minimized windows of any size count; small visible ones and system dialogs do not.
    desktop().addWindow({ .windowNumber = 51,
        .ownerPID = editorPID,
        .title = QStringLiteral("tiny minimized"),
        .frame = QRectF(100, 100, 30, 20),
        .isMinimized = true,
        .isListedByWindowServer = false });
    desktop().addWindow({ .windowNumber = 52,
        .ownerPID = editorPID,
        .title = QStringLiteral("tiny visible"),
        .frame = QRectF(100, 100, 30, 20),
        .isListedByWindowServer = false });
    desktop().addWindow({ .windowNumber = 53,
        .ownerPID = editorPID,
        .title = QStringLiteral("system dialog"),
        .frame = QRectF(100, 100, 400, 300),
        .subrole = QStringLiteral("AXSystemDialog"),
        .isListedByWindowServer = false });
    desktop().addWindow({ .windowNumber = 54,
        .ownerPID = editorPID,
        .title = QStringLiteral("no subrole"),
        .frame = QRectF(100, 100, 400, 300),
        .subrole = QString(),
        .isListedByWindowServer = false });
    desktop().addWindow({ .windowNumber = 55,
        .ownerPID = editorPID,
        .title = QStringLiteral("Swivra Dock Preview"),
        .frame = QRectF(100, 100, 400, 300),
        .subrole = QStringLiteral("AXFloatingWindow"),
        .isListedByWindowServer = false });

    // Of the five accessibility-only windows, only "no subrole" and "tiny minimized" survive.
    // Small visible windows, system dialogs and the dock-preview panel title are dropped.
    const QList<TabWindowItem> windows = enumerate();

    QStringList titles;
    for (const TabWindowItem &window : windows)
        titles << window.title;
    EXPECT_EQ(titles, (QStringList { QStringLiteral("no subrole"), QStringLiteral("tiny minimized") }))
        << "visible before minimized";
    const TabWindowItem *minimized = find(windows, QStringLiteral("tiny minimized"));
    ASSERT_TRUE(minimized);
    // Records with no server number get an "ax-" id built from the pid and the accessibility
    // index, 501 and 0 here, followed by a further part this test does not pin down.
    EXPECT_TRUE(minimized->id.startsWith(QStringLiteral("ax-501-0-")));
    EXPECT_EQ(minimized->windowNumber, 0u);
    EXPECT_TRUE(minimized->isMinimized);
    EXPECT_EQ(minimized->axWindowIndex, 0);
    // The frame comes from the accessibility position and size, since no server bounds exist for
    // this window.
    EXPECT_EQ(minimized->bounds, QRectF(100, 100, 30, 20));
}

TEST_F(EnumerationFixture, WithoutTrustOnlyTheServerListComesBack)
{
    desktop().addWindow({ .windowNumber = 61,
        .ownerPID = editorPID,
        .title = QStringLiteral("listed"),
        .frame = QRectF(100, 80, 900, 700) });
    desktop().addWindow({ .windowNumber = 62,
        .ownerPID = editorPID,
        .title = QStringLiteral("minimized elsewhere"),
        .frame = QRectF(100, 80, 900, 700),
        .isMinimized = true,
        .isListedByWindowServer = false });
    // With accessibility refused, the minimized window known only to the accessibility tree cannot
    // be found.
    desktop().setAccessibilityGranted(false);
    // Clears requests made while the fixture was set up, so the check below counts only those of
    // this enumeration.
    desktop().clearAccessibilityRequests();

    const QList<TabWindowItem> windows = enumerate();

    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0].id, QStringLiteral("cg-61"));
    EXPECT_EQ(windows[0].axWindowIndex, std::nullopt);
    // Without trust, the service must not query the accessibility tree at all.
    EXPECT_TRUE(desktop().accessibilityRequests().isEmpty());
}

TEST_F(EnumerationFixture, RecencyOrdersTheList)
{
    desktop().addApplication({ .pid = mailPID,
        .localizedName = QStringLiteral("Mail"),
        .bundleIdentifier = QStringLiteral("com.example.mail") });
    desktop().addWindow(
        { .windowNumber = 71, .ownerPID = editorPID, .title = QStringLiteral("a"), .frame = QRectF(0, 30, 500, 400) });
    desktop().addWindow(
        { .windowNumber = 72, .ownerPID = mailPID, .title = QStringLiteral("b"), .frame = QRectF(0, 30, 500, 400) });
    desktop().addWindow(
        { .windowNumber = 73, .ownerPID = editorPID, .title = QStringLiteral("c"), .frame = QRectF(0, 30, 500, 400) });
    // The recency state names window cg-73 first and the mail application. Expected order: cg-73,
    // then mail's cg-72, then the remaining cg-71 with order 2, regardless of server order.
    const Request request { .mruState = TabMRUState { { QStringLiteral("cg-73") }, { mailPID } } };

    // All three entry points must apply the same recency ordering.
    for (const QList<TabWindowItem> &windows :
        { enumerate(request), service.enumerateWindowsFastCGOnly(request), service.enumerateWindows(request) }) {
        ASSERT_EQ(windows.size(), 3);
        EXPECT_EQ(windows[0].id, QStringLiteral("cg-73"));
        EXPECT_EQ(windows[1].id, QStringLiteral("cg-72"));
        EXPECT_EQ(windows[2].id, QStringLiteral("cg-71"));
        EXPECT_EQ(windows[2].lastFocusedOrder, 2);
    }
}

TEST_F(EnumerationFixture, APidFilterNarrowsOnlyTheAsynchronousForm)
{
    desktop().addApplication({ .pid = mailPID,
        .localizedName = QStringLiteral("Mail"),
        .bundleIdentifier = QStringLiteral("com.example.mail") });
    desktop().addWindow(
        { .windowNumber = 81, .ownerPID = editorPID, .title = QStringLiteral("a"), .frame = QRectF(0, 30, 500, 400) });
    desktop().addWindow(
        { .windowNumber = 82, .ownerPID = mailPID, .title = QStringLiteral("b"), .frame = QRectF(0, 30, 500, 400) });
    // Drops requests from fixture setup so only those of the filtered enumeration are checked.
    desktop().clearAccessibilityRequests();

    const QList<TabWindowItem> filtered = enumerate({ .filterPID = mailPID });
    ASSERT_EQ(filtered.size(), 1);
    EXPECT_EQ(filtered[0].id, QStringLiteral("cg-82"));
    for (const SimAccessibilityRequest &request : desktop().accessibilityRequests())
        EXPECT_EQ(request.pid, mailPID) << "only the filtered application is read";
    // The synchronous server-only form ignores filterPID and returns both windows.
    EXPECT_EQ(service.enumerateWindowsFastCGOnly({ .filterPID = mailPID }).size(), 2);
}

TEST_F(EnumerationFixture, FrontmostApplicationAndPointerDisplay)
{
    desktop().addScreen(QRectF(-1920, 0, 1920, 1080));
    EXPECT_EQ(service.activeApplicationPID(), editorPID);
    // (−100, 500) lies on the display added left of the primary, which is index 1.
    desktop().movePointer(QPointF(-100, 500));
    EXPECT_EQ(service.activeScreenIndex(), 1);
    // Off every display the answer is the first index, 0, which is also the primary's index.
    desktop().movePointer(QPointF(1440, 500));
    EXPECT_EQ(service.activeScreenIndex(), 0) << "on no display: the first";
    // With no frontmost application the service reports none rather than a stale pid.
    desktop().setFrontmostApplication(std::nullopt);
    EXPECT_EQ(service.activeApplicationPID(), std::nullopt);
}

TEST_F(EnumerationFixture, AnUnreadableWindowListGivesAnEmptyList)
{
    desktop().addWindow(
        { .windowNumber = 91, .ownerPID = editorPID, .title = QStringLiteral("a"), .frame = QRectF(0, 30, 500, 400) });
    // With neither the server list nor the accessibility tree readable, both forms must return an
    // empty list.
    desktop().setWindowServerAvailable(false);
    desktop().setAccessibilityGranted(false);
    EXPECT_TRUE(enumerate().isEmpty());
    EXPECT_TRUE(service.enumerateWindowsFastCGOnly({}).isEmpty());
}

} // namespace
