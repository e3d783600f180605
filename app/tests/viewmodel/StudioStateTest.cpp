/*
 * Drives TabStudioViewModel against the simulated desktop of ViewModelHarness and checks the
 * behaviour seen from outside: what startup loads and starts, how config updates are clamped and
 * saved, how services switch between the event tap and fallback hot keys as permissions change,
 * and how toasts time out. It also covers recent-use recording and its delayed saving, window and
 * app listing, icons, the reopen notification and thumbnails. Each test sets up the desktop and
 * store before h.start(), then moves the fake clock with h.advance() and lets queued work finish
 * with h.settle(). Timing checks rely on that clock, so a test's milliseconds add up across its
 * calls.
 */
#include "app/tests/viewmodel/ViewModelHarness.h"
#include "core/services/AltTabEventTapService.h"
#include "core/services/DockHoverService.h"
#include "kit/foundation/QuorNotificationCenter.h"
#include "platform/KeyCodes.h"
#include "testing/SignalCounter.h"

#include <QFile>
#include <QMetaProperty>
#include <gtest/gtest.h>

using namespace swivra;

namespace {

// Compared word for word with the toast that appears once the permission watch sees accessibility
// granted, so any change to that text must be made here too.
const QString grantedToast = QStringLiteral("Accessibility active — global ⌥Tab & Dock preview are live!");

// Option-Command-W alone, or with the two fallback combinations.
constexpr int toggleHotkeyOnly = 1;
// Each count is compared with registeredHotkeyCount() on the simulated desktop, which counts every
// combination the view model has registered.
constexpr int withFallbackHotkeys = 3;

} // namespace

// Everything arranged before start() must show up at once, with no time advanced: stored config
// and recent use, login item, listed windows and the log line. Accessibility and event taps are
// left at the harness defaults, which grant them, so the tap runs and no fallback or watch is
// needed.
TEST(StudioStartup, LoadsStoredStateStartsServicesAndListsWindows)
{
    ViewModelHarness h;
    SwivraConfig stored;
    stored.maxThumbnailsPerRow = 5;
    // 5 lies inside the 2..6 range that UpdateConfigClamps pins down, so it must come back
    // unchanged.
    ASSERT_TRUE(h.store().saveConfig(stored));
    ASSERT_TRUE(h.store().saveMRU({ .windowIDs = { QStringLiteral("cg-9") }, .appPIDs = { 7 } }));
    // Launch at login is read from the desktop's login item, not from the stored config.
    h.desktop->setLoginItemStatus(LoginItem::Status::enabled);
    const qint32 mail = h.addApp(QStringLiteral("Mail"), { QStringLiteral("Inbox"), QStringLiteral("Draft") });
    h.desktop->setFrontmostApplication(mail);

    TabStudioViewModel &vm = h.start();

    EXPECT_EQ(vm.shared().config().maxThumbnailsPerRow, 5);
    EXPECT_EQ(vm.shared().mruState().windowIDs, QStringList { QStringLiteral("cg-9") });
    EXPECT_TRUE(vm.services().launchAtLogin());
    EXPECT_TRUE(vm.services().hasAccessibilityPermission());
    EXPECT_TRUE(vm.services().isAltTabTapActive());
    EXPECT_TRUE(vm.services().isDockHoverActive());
    EXPECT_FALSE(vm.services().isCarbonAltTabFallbackActive());
    EXPECT_TRUE(vm.services().isOptionTabAvailable());
    EXPECT_FALSE(vm.services().isPermissionWatchRunning());
    // With the tap running, only the toggle hot key is registered and none of the fallback
    // combinations.
    EXPECT_EQ(h.desktop->registeredHotkeyCount(), toggleHotkeyOnly);
    // Titles come back in the order the app's windows were added: Inbox, then Draft.
    EXPECT_EQ(titles(vm.shared().windows()), (QStringList { QStringLiteral("Inbox"), QStringLiteral("Draft") }));
    EXPECT_EQ(vm.explorer().totalWindowCount(), 2);
    EXPECT_EQ(vm.explorer().activeAppCount(), 1);
    ASSERT_EQ(vm.explorer().runningApps().size(), 1);
    EXPECT_EQ(vm.explorer().runningApps().first().bundleID, QStringLiteral("com.example.mail"));

    // The initialization line must be the first of up to ten recent entries at debug level, and it
    // reports both services as started.
    const QList<QuorLogEntry> entries = h.logger->recentEntries(10, QuorLogLevel::debug);
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.first().message, QStringLiteral("Swivra initialized (⌥Tab tap: true, Dock hover: true)"));
    EXPECT_EQ(entries.first().category, QStringLiteral("lifecycle"));
}

// One input pair for dockHoverDelayMs and maxThumbnailsPerRow, with the values expected after
// updateConfig.
struct ClampCase
{
    const char *label;
    int hoverDelay;
    int perRow;
    int storedDelay;
    int storedPerRow;
};

class UpdateConfigClamps : public testing::TestWithParam<ClampCase>
{
};

// The clamped values must reach three places: the shared config, the store (a reload equals it)
// and the dock hover service's delay.
TEST_P(UpdateConfigClamps, StoresTheClampedValuesAndAppliesThem)
{
    const ClampCase c = GetParam();
    ViewModelHarness h;
    TabStudioViewModel &vm = h.start();
    vm.services().updateConfig([&c](SwivraConfig &config) {
        config.dockHoverDelayMs = c.hoverDelay;
        config.maxThumbnailsPerRow = c.perRow;
    });
    EXPECT_EQ(vm.shared().config().dockHoverDelayMs, c.storedDelay);
    EXPECT_EQ(vm.shared().config().maxThumbnailsPerRow, c.storedPerRow);
    EXPECT_EQ(h.store().loadConfig(), vm.shared().config());
    EXPECT_EQ(vm.dockHover().hoverDelayMs, c.storedDelay);
}

// The cases fix the limits: a delay of 10 becomes 80 and 5000 becomes 1200; a row of 1 becomes 2
// and 9 becomes 6; 300 and 3 pass unchanged. Each label becomes the test name suffix.
INSTANTIATE_TEST_SUITE_P(Limits, UpdateConfigClamps,
    testing::Values(ClampCase { "below", 10, 1, 80, 2 }, ClampCase { "above", 5000, 9, 1200, 6 },
        ClampCase { "inside", 300, 3, 300, 3 }),
    [](const auto &info) { return std::string(info.param.label); });

// With accessibility missing, neither the tap nor dock hover starts. The block is not reported as
// a refused tap, because accessibility explains it. The fallback combinations take over, and a
// watch polls the permission.
TEST(StudioServices, WithoutAccessibilityTheFallbackHotkeysTakeOverAndTheWatchRuns)
{
    ViewModelHarness h;
    h.desktop->setAccessibilityGranted(false);
    TabStudioViewModel &vm = h.start();

    EXPECT_FALSE(vm.services().isAltTabTapActive());
    EXPECT_EQ(h.desktop->eventTapCount(), 0);
    EXPECT_FALSE(vm.services().isDockHoverActive());
    EXPECT_FALSE(vm.services().tapCreationBlockedDespiteAX());
    EXPECT_EQ(h.desktop->registeredHotkeyCount(), withFallbackHotkeys);
    EXPECT_TRUE(vm.services().isCarbonAltTabFallbackActive());
    EXPECT_TRUE(vm.services().isOptionTabAvailable());
    EXPECT_TRUE(vm.services().isPermissionWatchRunning());

    // Still missing after several rounds: the watch goes on without noise.
    h.advance(1200 * 3);
    // Three 1200 ms rounds with the permission still missing keep the watch running and raise no
    // toast.
    EXPECT_TRUE(vm.services().isPermissionWatchRunning());
    EXPECT_FALSE(vm.toasts().toastMessage().has_value());

    const qint32 notes = h.addApp(QStringLiteral("Notes"), { QStringLiteral("Todo") });
    Q_UNUSED(notes);
    // Counting starts here, so the toast raised by the grant and its expiry are the only changes
    // seen.
    SignalCounter toasts(&vm.toasts(), &StudioToasts::toastMessageChanged);
    h.desktop->setAccessibilityGranted(true);
    // 3600 + 1199 = 4799 ms lies just before the fourth 1200 ms poll at 4800, so the tap must not
    // start yet; the next millisecond reaches it.
    h.advance(1199);
    EXPECT_FALSE(vm.services().isAltTabTapActive());
    h.advance(1);
    // The grant also triggers a window listing that runs as queued work, which settle() completes.
    h.settle();

    EXPECT_TRUE(vm.services().isAltTabTapActive());
    EXPECT_TRUE(vm.services().isDockHoverActive());
    // Once the tap runs, the two fallback combinations are unregistered again and only the toggle
    // hot key is left.
    EXPECT_EQ(h.desktop->registeredHotkeyCount(), toggleHotkeyOnly);
    EXPECT_FALSE(vm.services().isCarbonAltTabFallbackActive());
    EXPECT_EQ(vm.toasts().toastMessage(), grantedToast);
    EXPECT_FALSE(vm.toasts().toastIsError());
    EXPECT_FALSE(vm.services().isPermissionWatchRunning());
    EXPECT_TRUE(titles(vm.shared().windows()).contains(QStringLiteral("Todo")));
    h.advance(10000);
    // Two signals: one when the toast appears and one when its timer clears it, well inside the
    // 10000 ms.
    EXPECT_EQ(toasts.size(), 2); // shown once, then expired
}

// Accessibility is granted here but the desktop refuses taps. That case alone is reported as
// blocked, and the fallback and watch run just as without accessibility.
TEST(StudioServices, RefusedTapWithAccessibilityIsReportedAndFallsBack)
{
    ViewModelHarness h;
    h.desktop->setEventTapsRefused(true);
    TabStudioViewModel &vm = h.start();
    EXPECT_FALSE(vm.services().isAltTabTapActive());
    EXPECT_TRUE(vm.services().tapCreationBlockedDespiteAX());
    EXPECT_TRUE(vm.services().isCarbonAltTabFallbackActive());
    EXPECT_TRUE(vm.services().isPermissionWatchRunning());
}

// Both features are turned off in one update, which must unwind everything each of them started,
// including an open dock preview.
TEST(StudioServices, DisablingCaptureAndPreviewStopsTheirServices)
{
    ViewModelHarness h;
    h.desktop->setEventTapsRefused(true);
    h.addApp(QStringLiteral("Mail"), { QStringLiteral("Inbox") });
    TabStudioViewModel &vm = h.start();
    ASSERT_TRUE(vm.services().isCarbonAltTabFallbackActive());
    // Builds a dock preview target without a real hover, so there is something for the update to
    // clear.
    vm.dockPreview().simulateDockPreviewTest();
    ASSERT_TRUE(vm.dockPreview().activeDockTarget().has_value());

    vm.services().updateConfig([](SwivraConfig &config) {
        config.enableAltTabCapture = false;
        config.enableDockHoverPreview = false;
    });
    // Only the toggle hot key stays registered, and Option-Tab is no longer offered.
    EXPECT_EQ(h.desktop->registeredHotkeyCount(), toggleHotkeyOnly);
    EXPECT_FALSE(vm.services().isCarbonAltTabFallbackActive());
    EXPECT_FALSE(vm.services().isOptionTabAvailable());
    EXPECT_FALSE(vm.services().isDockHoverActive());
    EXPECT_FALSE(vm.dockHover().isMonitoring());
    EXPECT_FALSE(vm.dockPreview().activeDockTarget().has_value());
    // With capture off the blocked tap no longer needs watching, from the next permission check.
    vm.services().refreshPermissions(false);
    // The watch stops here because capture is now off, even though taps are still refused.
    EXPECT_FALSE(vm.services().isPermissionWatchRunning());

    // Taps are still refused, so turning capture back on must register the fallback at once.
    vm.services().updateConfig([](SwivraConfig &config) { config.enableAltTabCapture = true; });
    EXPECT_TRUE(vm.services().isCarbonAltTabFallbackActive());
}

// Option-Tab is reserved by someone else before start. The fallback counts as inactive, while
// Option-Shift-Tab still registers next to the toggle hot key, giving 2.
TEST(StudioServices, AFallbackCombinationOwnedElsewhereLeavesTheFallbackInactive)
{
    ViewModelHarness h;
    h.desktop->setEventTapsRefused(true);
    h.desktop->reserveHotkey(KeyCodes::tab, HotkeyHost::optionModifier);
    TabStudioViewModel &vm = h.start();
    EXPECT_FALSE(vm.services().isCarbonAltTabFallbackActive());
    EXPECT_FALSE(vm.services().isOptionTabAvailable());
    // Option-Shift-Tab holds; trying again does not register it twice.
    EXPECT_EQ(h.desktop->registeredHotkeyCount(), 2);
    // Applying the states again must not add a second registration for a combination already held.
    vm.services().applyServiceStates();
    EXPECT_EQ(h.desktop->registeredHotkeyCount(), 2);
    EXPECT_FALSE(vm.services().isCarbonAltTabFallbackActive());
}

// The first toast appears at 0 and the second at 2000. The second is still shown at 2000 + 2599
// and gone at 2000 + 2600, so replacing a toast restarts the 2600 ms timer instead of keeping the
// first one's deadline.
TEST(StudioToasts, ANewerToastReplacesTheOlderAndGetsItsFullTime)
{
    ViewModelHarness h;
    TabStudioViewModel &vm = h.start();
    vm.toasts().showToast(QStringLiteral("first"), true);
    h.advance(2000);
    vm.toasts().showToast(QStringLiteral("second"), false);
    EXPECT_EQ(vm.toasts().toastMessage(), QStringLiteral("second"));
    EXPECT_FALSE(vm.toasts().toastIsError());
    h.advance(2599);
    EXPECT_EQ(vm.toasts().toastMessage(), QStringLiteral("second"));
    h.advance(1);
    EXPECT_FALSE(vm.toasts().toastMessage().has_value());
}

// setLanguage on the shared part switches the process-wide QuorLanguage, and toast texts are
// looked up in it when they are raised.
TEST(StudioToasts, TextsFollowTheViewModelsLanguage)
{
    ViewModelHarness h;
    TabStudioViewModel &vm = h.start();
    vm.shared().setLanguage(QuorLanguage::tr);
    EXPECT_EQ(QuorLanguage::current(), QuorLanguage(QuorLanguage::tr));
    vm.services().resetConfigToDefaults();
    EXPECT_EQ(vm.toasts().toastMessage(), QStringLiteral("Ayarlar varsayılan değerlere sıfırlandı"));
    // The language is global, so it is reset to English for the tests that compare English texts.
    QuorLanguage::setCurrent(QuorLanguage::en);
}

// Recording moves an entry to the front and removes its older copy. An empty window ID touches
// only the app list. The window list is capped at 120 and the app list at 60.
TEST(StudioRecentUse, RecordingKeepsOneEntryAtTheFrontWithinTheCaps)
{
    ViewModelHarness h;
    TabStudioViewModel &vm = h.start();
    vm.shared().recordMRU(QStringLiteral("cg-1"), 10);
    vm.shared().recordMRU(QStringLiteral("cg-2"), 20);
    vm.shared().recordMRU(QStringLiteral("cg-1"), 10);
    EXPECT_EQ(vm.shared().mruState().windowIDs, (QStringList { QStringLiteral("cg-1"), QStringLiteral("cg-2") }));
    EXPECT_EQ(vm.shared().mruState().appPIDs, (QList<qint32> { 10, 20 }));

    // An empty ID leaves the two window IDs alone while PID 30 goes to the front of the app list.
    vm.shared().recordMRU(QString(), 30);
    EXPECT_EQ(vm.shared().mruState().windowIDs.size(), 2);
    EXPECT_EQ(vm.shared().mruState().appPIDs.first(), 30);

    // 2 + 121 distinct window IDs are cut to 120, with the newest, cg-220 (100 + 120), at the
    // front. 3 + 121 distinct PIDs are cut to 60.
    for (int i = 0; i < 121; ++i)
        vm.shared().recordMRU(QStringLiteral("cg-%1").arg(100 + i), 1000 + i);
    EXPECT_EQ(vm.shared().mruState().windowIDs.size(), 120);
    EXPECT_EQ(vm.shared().mruState().windowIDs.first(), QStringLiteral("cg-220"));
    EXPECT_EQ(vm.shared().mruState().appPIDs.size(), 60);
}

// Each recording restarts a 1500 ms save delay. The last one happens at 800 ms, and 200 + 1299
// later the delay is 1 ms short. The final millisecond starts the write, which finishes as queued
// work.
TEST(StudioRecentUse, ABurstMakesOneSaveAfterTheLastRecording)
{
    ViewModelHarness h;
    TabStudioViewModel &vm = h.start();
    const QString file = h.store().mruFile();
    for (int i = 0; i < 5; ++i) {
        vm.shared().recordMRU(QStringLiteral("cg-%1").arg(i), 100 + i);
        h.advance(200);
    }
    // The last recording was 200 ms ago.
    h.advance(1299);
    EXPECT_FALSE(QFile::exists(file));
    // The unsaved flag stays set until the write has actually finished, not just been scheduled.
    EXPECT_TRUE(vm.shared().hasUnsavedMRUChanges());
    h.advance(1);
    h.settle();
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_FALSE(vm.shared().hasUnsavedMRUChanges());
    EXPECT_EQ(h.store().loadMRU(), vm.shared().mruState());
}

// Termination 500 ms into the delay must write at once and cancel the timer. Removing the file and
// waiting past the delay proves that no second write follows.
TEST(StudioRecentUse, TerminationWritesAPendingSaveAtOnce)
{
    ViewModelHarness h;
    TabStudioViewModel &vm = h.start();
    vm.shared().recordMRU(QStringLiteral("cg-5"), 55);
    h.advance(500);
    h.desktop->terminateOwnApplication();
    h.settle();
    EXPECT_EQ(h.store().loadMRU().windowIDs, QStringList { QStringLiteral("cg-5") });
    EXPECT_FALSE(vm.shared().hasUnsavedMRUChanges());

    // Nothing is left to write later.
    QFile::remove(h.store().mruFile());
    h.advance(3000);
    EXPECT_FALSE(QFile::exists(h.store().mruFile()));
}

// holdUtilityWork queues background writes in heldUtilityExecutor instead of running them. The
// delayed write of the cg-1 state is queued first. The flush at termination writes the newer
// state, and the older write drained afterwards must not replace it.
TEST(StudioRecentUse, AnOlderBackgroundWriteNeverReplacesTheFlushedState)
{
    ViewModelHarness h;
    h.holdUtilityWork = true;
    TabStudioViewModel &vm = h.start();
    vm.shared().recordMRU(QStringLiteral("cg-1"), 10);
    h.advance(1500);
    ASSERT_EQ(h.heldUtilityExecutor.pendingCount(), 1);

    // Quitting while that write is still under way.
    vm.shared().recordMRU(QStringLiteral("cg-2"), 20);
    h.desktop->terminateOwnApplication();
    h.settle();
    h.heldUtilityExecutor.drain();
    h.settle();
    EXPECT_EQ(h.store().loadMRU(), vm.shared().mruState());
}

// Activating another app records only its PID; there is no window ID to record.
TEST(StudioRecentUse, AnotherApplicationBecomingActiveIsRecorded)
{
    ViewModelHarness h;
    const qint32 mail = h.addApp(QStringLiteral("Mail"), { QStringLiteral("Inbox") });
    TabStudioViewModel &vm = h.start();
    h.desktop->activateApplication(mail);
    h.settle();
    ASSERT_FALSE(vm.shared().mruState().appPIDs.isEmpty());
    EXPECT_EQ(vm.shared().mruState().appPIDs.first(), mail);
    EXPECT_TRUE(vm.shared().mruState().windowIDs.isEmpty());
}

// The 100 ms accessibility latency keeps the first listing, which still sees Late, in flight while
// a second one starts after Late is removed. No list published through windowsChanged may contain
// Late.
TEST(StudioRefresh, ASupersededEnumerationNeverReachesTheList)
{
    ViewModelHarness h;
    const qint32 mail = h.addApp(QStringLiteral("Mail"), { QStringLiteral("Inbox") });
    TabStudioViewModel &vm = h.start();
    h.desktop->updateApplication(
        mail, [](SimApplication &app) { app.accessibilityLatency = std::chrono::milliseconds(100); });

    QList<QStringList> published;
    // Keeps every list that gets published, so a list that appears only briefly is caught as well.
    QObject::connect(
        &vm.shared(), &StudioShared::windowsChanged, [&] { published.append(titles(vm.shared().windows())); });
    const quint32 late
        = h.desktop->addWindow({ .ownerPID = mail, .title = QStringLiteral("Late"), .frame = QRectF(0, 0, 500, 400) });
    vm.shared().refreshWindows(false);
    h.desktop->removeWindow(late);
    vm.shared().refreshWindows(false);
    h.advance(1000);

    for (const QStringList &list : published)
        EXPECT_FALSE(list.contains(QStringLiteral("Late"))) << list.join(u',').toStdString();
    EXPECT_EQ(titles(vm.shared().windows()), QStringList { QStringLiteral("Inbox") });
}

// Mail is added after start, so only the periodic loop can list it. 4000 ms with the studio window
// closed lists nothing, and the same wait with it open lists Inbox.
TEST(StudioRefresh, TheLoopRefreshesOnlyWhileAStudioWindowIsOpen)
{
    ViewModelHarness h;
    TabStudioViewModel &vm = h.start();
    h.addApp(QStringLiteral("Mail"), { QStringLiteral("Inbox") });
    h.advance(4000);
    h.settle();
    EXPECT_TRUE(vm.shared().windows().isEmpty());

    h.studioWindows.open = true;
    h.advance(4000);
    h.settle();
    EXPECT_EQ(titles(vm.shared().windows()), QStringList { QStringLiteral("Inbox") });
}

// Expected result: one entry per bundle ID (only Alpha for com.example.a), sorted by name so Alpha
// comes before zeta. The accessory-policy helper and the process using the simulated desktop's own
// PID and bundle ID are left out.
TEST(StudioRefresh, RunningAppsListOneEntryPerBundleWithoutThisApplication)
{
    ViewModelHarness h;
    h.desktop->addApplication(
        { .localizedName = QStringLiteral("zeta"), .bundleIdentifier = QStringLiteral("com.example.z") });
    h.desktop->addApplication(
        { .localizedName = QStringLiteral("Alpha"), .bundleIdentifier = QStringLiteral("com.example.a") });
    h.desktop->addApplication(
        { .localizedName = QStringLiteral("Alpha 2"), .bundleIdentifier = QStringLiteral("com.example.a") });
    h.desktop->addApplication({ .localizedName = QStringLiteral("Helper"),
        .bundleIdentifier = QStringLiteral("com.example.helper"),
        .activationPolicy = RunningApplication::ActivationPolicy::accessory });
    h.desktop->addApplication({ .pid = SimDesktop::defaultOwnPID,
        .localizedName = QStringLiteral("Swivra"),
        .bundleIdentifier = SimDesktop::defaultOwnBundleIdentifier });
    TabStudioViewModel &vm = h.start();

    QStringList names;
    for (const RunningAppOption &option : vm.explorer().runningApps())
        names.append(option.name);
    EXPECT_EQ(names, (QStringList { QStringLiteral("Alpha"), QStringLiteral("zeta") }));
}

// Icons are cached per PID: after the app is killed, the cached image comes back with the same
// cacheKey. An unknown PID gives a null image and adds no cache entry.
TEST(StudioIcons, RunningIconIsCachedAndAVanishedPidGetsTheGenericImage)
{
    ViewModelHarness h;
    const qint32 mail = h.addApp(QStringLiteral("Mail"), { QStringLiteral("Inbox") });
    TabStudioViewModel &vm = h.start();
    const QImage live = vm.shared().icon(mail, QString());
    EXPECT_FALSE(live.isNull());
    EXPECT_EQ(vm.shared().iconCacheSize(), 1);
    h.desktop->killApplication(mail);
    EXPECT_EQ(vm.shared().icon(mail, QString()).cacheKey(), live.cacheKey());

    EXPECT_TRUE(vm.shared().icon(424242, QString()).isNull());
    EXPECT_EQ(vm.shared().iconCacheSize(), 1);
}

// Binding a second opener replaces the first, so the reopen notification reaches only the latest.
// After the model is destroyed, posting must call nothing.
TEST(StudioWindowOpener, TheReopenRequestCallsTheLatestOpener)
{
    ViewModelHarness h;
    TabStudioViewModel &vm = h.start();
    int first = 0;
    int second = 0;
    vm.bindStudioWindowOpener([&] { ++first; });
    vm.bindStudioWindowOpener([&] { ++second; });
    QuorNotificationCenter::defaultCenter().post(TabStudioViewModel::quorReopenStudioWindow);
    h.settle();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    h.model.reset();
    QuorNotificationCenter::defaultCenter().post(TabStudioViewModel::quorReopenStudioWindow);
    h.settle();
    EXPECT_EQ(second, 1);
}

// Without screen recording, a listing makes no capture requests. Once the permission is granted
// and re-checked, a listing captures the first refreshPrefetchLimit windows in list order and none
// after them. A forced reload bumps the version, raises a toast and keeps the same count.
TEST(StudioThumbnails, ARefreshCapturesTheFirstWindowsOnlyWithScreenRecording)
{
    ViewModelHarness h;
    QStringList names;
    for (int i = 0; i < 30; ++i)
        names.append(QStringLiteral("W%1").arg(i));
    h.addApp(QStringLiteral("Alpha"), names);
    h.desktop->setScreenRecordingGranted(false);
    TabStudioViewModel &vm = h.start();
    h.advance(1000);
    EXPECT_TRUE(h.desktop->captureRequests().isEmpty());
    EXPECT_TRUE(vm.shared().thumbnails().isEmpty());

    h.desktop->setScreenRecordingGranted(true);
    vm.services().refreshPermissions(false);
    // The permission was re-read just above, so this listing sees screen recording as granted.
    vm.shared().refreshWindows(true);
    h.advance(1000);
    ASSERT_EQ(vm.shared().windows().size(), 30);
    EXPECT_EQ(vm.shared().thumbnails().size(), StudioShared::refreshPrefetchLimit);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(
            vm.shared().thumbnails().contains(vm.shared().windows()[i].id), i < StudioShared::refreshPrefetchLimit)
            << i;

    const int version = vm.shared().thumbnailsVersion();
    vm.shared().forceReloadThumbnails();
    h.advance(1000);
    EXPECT_GT(vm.shared().thumbnailsVersion(), version);
    EXPECT_EQ(vm.toasts().toastMessage(), QStringLiteral("Live thumbnails refreshed"));
    EXPECT_EQ(vm.shared().thumbnails().size(), StudioShared::refreshPrefetchLimit);
}

// Views reach each part only through a CONSTANT property of the root that returns the same object,
// and the root must be each part's parent. A property write through the part must change the live
// value and emit its signal exactly once.
TEST(StudioParts, EveryPartIsAConstantPropertyOfTheRootThatViewsCanBindThrough)
{
    ViewModelHarness h;
    h.addApp(QStringLiteral("Mail"), { QStringLiteral("Inbox"), QStringLiteral("Draft") });
    TabStudioViewModel &vm = h.start();
    const QList<std::pair<const char *, QObject *>> parts { { "shared", &vm.shared() }, { "switcher", &vm.switcher() },
        { "dockPreview", &vm.dockPreview() }, { "explorer", &vm.explorer() }, { "services", &vm.services() },
        { "toasts", &vm.toasts() }, { "windowActions", &vm.windowActions() } };
    const QMetaObject *meta = vm.metaObject();
    for (const auto &[name, part] : parts) {
        const int index = meta->indexOfProperty(name);
        ASSERT_GE(index, 0) << name;
        const QMetaProperty property = meta->property(index);
        EXPECT_TRUE(property.isConstant()) << name;
        EXPECT_EQ(property.read(&vm).value<QObject *>(), part) << name;
        EXPECT_EQ(part->parent(), &vm) << name << " must be owned by the root, never by the views";
    }

    // A binding through a part follows the live value and hears its change.
    QObject *switcher = vm.property("switcher").value<QObject *>();
    ASSERT_NE(switcher, nullptr);
    // Opening with Option held and a step of 1 selects index 1, which the property read must then
    // report.
    vm.switcher().openSwitcher(true, 1);
    EXPECT_EQ(switcher->property("selectedSwitcherIndex").toInt(), 1);
    SignalCounter selection(&vm.switcher(), &StudioSwitcher::selectedSwitcherIndexChanged);
    EXPECT_TRUE(switcher->setProperty("selectedSwitcherIndex", 0));
    EXPECT_EQ(vm.switcher().selectedSwitcherIndex(), 0);
    EXPECT_EQ(selection.size(), 1);

    // Each overlay was built from the part it shows.
    EXPECT_EQ(h.switcherOverlayPart, &vm.switcher());
    EXPECT_EQ(h.dockOverlayPart, &vm.dockPreview());
}
