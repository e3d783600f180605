/*
 * Exercises the switcher session of TabStudioViewModel: opening and stepping the selection, arrow
 * moves in each appearance style, the key table of the local key monitor, and the tap actions for
 * numbers, scope, closing, cancel and commit. It also checks that a background listing keeps the
 * selection, and covers the Carbon hot key path with its Option release poll, the full path
 * through the event tap ending in a delayed recent-use save, and the toggle shortcut by both
 * routes. Most tests use ThreeApps, so the list reads One, Two, Three with Alpha frontmost. Keys
 * either reach the session as tap actions or pass through handleSwitcherKeyDown when the desktop
 * refuses taps.
 */
#include "app/tests/viewmodel/ViewModelHarness.h"
#include "core/model/WindowCatalogEngine.h"
#include "platform/KeyCodes.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace swivra;

namespace {

// Three applications with one window each, the first frontmost: the list reads One, Two, Three.
struct ThreeApps
{
    // Adds three apps with one window each. Making Alpha frontmost puts its window first in the
    // switcher list.
    explicit ThreeApps(ViewModelHarness &h)
    {
        one = h.addApp(QStringLiteral("Alpha"), { QStringLiteral("One") }, 100);
        two = h.addApp(QStringLiteral("Beta"), { QStringLiteral("Two") }, 200);
        three = h.addApp(QStringLiteral("Gamma"), { QStringLiteral("Three") }, 300);
        h.desktop->setFrontmostApplication(one);
    }
    qint32 one = 0;
    qint32 two = 0;
    qint32 three = 0;
};

// Builds a key-down event for handleSwitcherKeyDown, with no modifiers unless flags are given.
KeyEvent key(KeyCode code, ModifierFlags flags = 0)
{
    return { .type = KeyEventType::keyDown, .keyCode = code, .modifierFlags = flags };
}

} // namespace

// A step of 0 opens a browsing session with search; any other step opens an Option-held session
// and moves from index 0 by that step.
struct OpeningCase
{
    const char *label;
    int windowCount;
    int step;
    int expectedIndex;
};

class SwitcherOpening : public testing::TestWithParam<OpeningCase>
{
};

TEST_P(SwitcherOpening, SelectsByTheFirstStep)
{
    const OpeningCase c = GetParam();
    ViewModelHarness h;
    QStringList names;
    for (int i = 0; i < c.windowCount; ++i)
        names.append(QStringLiteral("W%1").arg(i));
    h.addApp(QStringLiteral("Alpha"), names);
    TabStudioViewModel &vm = h.start();

    // Option counts as held exactly when the step is not zero.
    vm.switcher().openSwitcher(c.step != 0, c.step);
    EXPECT_TRUE(vm.switcher().isSwitcherVisible());
    EXPECT_EQ(vm.switcher().selectedSwitcherIndex(), c.expectedIndex);
    EXPECT_EQ(vm.switcher().isSwitcherOptionHeld(), c.step != 0);
    EXPECT_EQ(vm.switcher().isSwitcherSearchVisible(), c.step == 0);
}

// Forward of three gives 1; backward of three wraps from 0 to 2; with one window either step stays
// at 0; browsing starts at 0.
INSTANTIATE_TEST_SUITE_P(Steps, SwitcherOpening,
    testing::Values(OpeningCase { "forwardOfThree", 3, 1, 1 }, OpeningCase { "backwardOfThree", 3, -1, 2 },
        OpeningCase { "forwardOfOne", 1, 1, 0 }, OpeningCase { "backwardOfOne", 1, -1, 0 },
        OpeningCase { "browsing", 3, 0, 0 }),
    [](const auto &info) { return std::string(info.param.label); });

// With the tap active, the first stepSwitcherForward both opens the session and selects Two. Later
// steps wrap around, and commitSelection focuses the selection and records it at the front of
// recent use.
TEST(SwitcherSession, OptionTabSelectsThePreviousWindowAndReleaseFocusesIt)
{
    ViewModelHarness h;
    ThreeApps apps(h);
    TabStudioViewModel &vm = h.start();

    vm.switcher().stepSwitcherForward();
    ASSERT_EQ(titles(vm.switcher().switcherWindows()),
        (QStringList { QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three") }));
    EXPECT_EQ(vm.switcher().selectedSwitcherWindow()->title, QStringLiteral("Two"));
    ASSERT_EQ(h.switcherOverlay->shows, QList<bool> { false }); // the tap delivers the keys

    QList<int> visited;
    // Four more forward steps from 1 wrap modulo 3: 2, 0, 1, 2. One step back from 2 then gives 1.
    for (int i = 0; i < 4; ++i) {
        vm.switcher().stepSwitcherForward();
        visited.append(vm.switcher().selectedSwitcherIndex());
    }
    EXPECT_EQ(visited, (QList<int> { 2, 0, 1, 2 }));
    vm.switcher().stepSwitcherBackward();
    EXPECT_EQ(vm.switcher().selectedSwitcherIndex(), 1);

    vm.switcher().handleTapAction(AltTabTapAction::Case::commitSelection);
    h.settle();
    EXPECT_FALSE(vm.switcher().isSwitcherVisible());
    EXPECT_EQ(h.switcherOverlay->orderOuts, 1);
    EXPECT_EQ(h.desktop->frontmostPID(), apps.two);
    // Recent-use IDs are formed as cg- followed by the window number the harness recorded for each
    // added window.
    EXPECT_EQ(vm.shared().mruState().windowIDs.first(), QStringLiteral("cg-%1").arg(h.windowNumbers[1]));
}

// A start index, one arrow move (dx, dy) and the expected index, for a given appearance style.
struct MoveCase
{
    const char *label;
    SwitcherAppearanceStyle style;
    int from;
    int dx;
    int dy;
    int expected;
};

class SwitcherMoves : public testing::TestWithParam<MoveCase>
{
};

// Ten windows, with the grid set to 4 per row for every style so vertical moves have a known
// stride.
TEST_P(SwitcherMoves, FollowTheLayoutOfTheStyle)
{
    const MoveCase c = GetParam();
    ViewModelHarness h;
    QStringList names;
    for (int i = 0; i < 10; ++i)
        names.append(QStringLiteral("W%1").arg(i));
    h.addApp(QStringLiteral("Alpha"), names);
    TabStudioViewModel &vm = h.start();
    vm.services().updateConfig([&c](SwivraConfig &config) {
        config.appearanceStyle = c.style;
        config.maxThumbnailsPerRow = 4;
    });
    vm.switcher().openSwitcher(false, 0);
    vm.switcher().setSelectedSwitcherIndex(c.from);
    vm.switcher().moveSwitcherSelection(c.dx, c.dy);
    EXPECT_EQ(vm.switcher().selectedSwitcherIndex(), c.expected);
}

// In the grid, vertical moves step by 4 modulo 10: 1 down is 5, 8 down is 12 mod 10 = 2, and 0 up
// is 6. Strip and dock ignore vertical moves. The compact list moves by one, so up from 0 wraps to
// 9. Horizontal moves step by one with wrapping in every style.
INSTANTIATE_TEST_SUITE_P(Styles, SwitcherMoves,
    testing::Values(MoveCase { "gridDownFrom1", SwitcherAppearanceStyle::thumbnailGrid, 1, 0, 1, 5 },
        MoveCase { "gridDownFrom8Wraps", SwitcherAppearanceStyle::thumbnailGrid, 8, 0, 1, 2 },
        MoveCase { "gridUpFrom0Wraps", SwitcherAppearanceStyle::thumbnailGrid, 0, 0, -1, 6 },
        MoveCase { "stripUpStays", SwitcherAppearanceStyle::titleStrip, 3, 0, -1, 3 },
        MoveCase { "stripDownStays", SwitcherAppearanceStyle::titleStrip, 3, 0, 1, 3 },
        MoveCase { "dockDownStays", SwitcherAppearanceStyle::iconDock, 4, 0, 1, 4 },
        MoveCase { "listUpFrom0", SwitcherAppearanceStyle::compactList, 0, 0, -1, 9 },
        MoveCase { "leftFrom0Wraps", SwitcherAppearanceStyle::titleStrip, 0, -1, 0, 9 },
        MoveCase { "rightFromLastWraps", SwitcherAppearanceStyle::thumbnailGrid, 9, 1, 0, 0 }),
    [](const auto &info) { return std::string(info.param.label); });

// One key in an open session: whether Option is held, the key and its modifiers, the disposition
// handleSwitcherKeyDown returns, and the state left afterwards.
struct KeyCase
{
    const char *label;
    bool held;
    KeyCode code;
    ModifierFlags flags;
    KeyEventDisposition disposition;
    // What is left after the key: visible, windows listed.
    bool visibleAfter;
    int windowsAfter;
};

class SwitcherKeys : public testing::TestWithParam<KeyCase>
{
};

// Taps are refused, so the session installs a local key monitor, which must exist exactly while
// the HUD stays visible.
TEST_P(SwitcherKeys, FollowTheKeyTableOfTheSession)
{
    const KeyCase c = GetParam();
    ViewModelHarness h;
    ThreeApps apps(h);
    h.desktop->setEventTapsRefused(true);
    TabStudioViewModel &vm = h.start();
    vm.switcher().openSwitcher(c.held, c.held ? 1 : 0);
    ASSERT_TRUE(vm.switcher().hasLocalKeyMonitor());

    EXPECT_EQ(vm.switcher().handleSwitcherKeyDown(key(c.code, c.flags)), c.disposition);
    EXPECT_EQ(vm.switcher().isSwitcherVisible(), c.visibleAfter);
    EXPECT_EQ(vm.switcher().switcherWindows().size(), c.windowsAfter);
    EXPECT_EQ(vm.switcher().hasLocalKeyMonitor(), c.visibleAfter);
}

// Named flag values, so the table rows below stay short.
constexpr ModifierFlags command = ModifierFlag::command;
constexpr ModifierFlags optionFlag = ModifierFlag::option;
using enum KeyEventDisposition;

// Plain letters and digits pass in a browsing session so they reach the search field, while the
// same keys with Command or Option act. W closes the selected window (3 to 2) whenever it is
// swallowed. Option-digit and Return, Enter or Escape end the session. Digit 5 is out of range for
// three windows, so it is swallowed and nothing changes. Option-grave is swallowed and leaves one
// window listed.
INSTANTIATE_TEST_SUITE_P(Table, SwitcherKeys,
    testing::Values(KeyCase { "heldW", true, KeyCodes::w, 0, swallow, true, 2 },
        KeyCase { "browsingPlainW", false, KeyCodes::w, 0, pass, true, 3 },
        KeyCase { "browsingCommandW", false, KeyCodes::w, command, swallow, true, 2 },
        KeyCase { "browsingPlainDigit", false, KeyCodes::digit2, 0, pass, true, 3 },
        KeyCase { "browsingOptionDigit", false, KeyCodes::digit2, optionFlag, swallow, false, 3 },
        KeyCase { "heldDigitOutOfRange", true, KeyCodes::digit5, 0, swallow, true, 3 },
        KeyCase { "heldReturn", true, KeyCodes::returnKey, 0, swallow, false, 3 },
        KeyCase { "browsingEnter", false, KeyCodes::keypadEnter, 0, swallow, false, 3 },
        KeyCase { "browsingEscape", false, KeyCodes::escape, 0, swallow, false, 3 },
        KeyCase { "browsingPlainGrave", false, KeyCodes::grave, 0, pass, true, 3 },
        KeyCase { "browsingPlainM", false, KeyCodes::m, 0, pass, true, 3 },
        KeyCase { "heldArrow", true, KeyCodes::leftArrow, 0, swallow, true, 3 },
        KeyCase { "heldOtherKey", true, KeyCodes::a, 0, pass, true, 3 },
        KeyCase { "browsingOptionW", false, KeyCodes::w, optionFlag, swallow, true, 2 },
        KeyCase { "browsingOptionGrave", false, KeyCodes::grave, optionFlag, swallow, true, 1 },
        // The toggle shortcut belongs to its hot key, also when it reaches the monitor.
        KeyCase { "browsingToggleShortcutPasses", false, KeyCodes::w, command | optionFlag, pass, true, 3 },
        KeyCase { "heldToggleShortcutPasses", true, KeyCodes::w, command | optionFlag, pass, true, 3 }),
    [](const auto &info) { return std::string(info.param.label); });

// Numbers are 1-based against the listed windows. 5 is out of range for three, so the selection
// stays at Two. 3 focuses Three and closes the HUD.
TEST(SwitcherSession, NumberKeysInRangeFocusAndCloseTheHUD)
{
    ViewModelHarness h;
    ThreeApps apps(h);
    TabStudioViewModel &vm = h.start();
    vm.switcher().stepSwitcherForward();
    vm.switcher().handleTapAction(AltTabTapAction::selectNumber(5));
    EXPECT_TRUE(vm.switcher().isSwitcherVisible());
    EXPECT_EQ(vm.switcher().selectedSwitcherIndex(), 1);

    vm.switcher().handleTapAction(AltTabTapAction::selectNumber(3));
    h.settle();
    EXPECT_FALSE(vm.switcher().isSwitcherVisible());
    EXPECT_EQ(h.desktop->frontmostPID(), apps.three);
}

// Starting from allWindows, toggling cycles activeAppOnly, activeScreenOnly, allWindows; from
// includeMinimized, one cycle leads to activeAppOnly. The active app for that scope is the one
// frontmost before the session opened.
TEST(SwitcherSession, ScopeCyclesAndActiveAppStaysTheOneBeforeOpening)
{
    ViewModelHarness h;
    ThreeApps apps(h);
    TabStudioViewModel &vm = h.start();
    vm.switcher().openSwitcher(false, 0);

    QList<WindowScopeFilter> scopes;
    for (int i = 0; i < 3; ++i) {
        vm.switcher().handleTapAction(AltTabTapAction::Case::toggleActiveAppScope);
        scopes.append(vm.switcher().switcherScope());
    }
    EXPECT_EQ(scopes,
        (QList<WindowScopeFilter> {
            WindowScopeFilter::activeAppOnly, WindowScopeFilter::activeScreenOnly, WindowScopeFilter::allWindows }));
    vm.switcher().setSwitcherScope(WindowScopeFilter::includeMinimized);
    vm.switcher().cycleSwitcherScope();
    EXPECT_EQ(vm.switcher().switcherScope(), WindowScopeFilter::activeAppOnly);

    // The HUD took the focus meanwhile: the scope still means the application the user came from.
    h.desktop->activateApplication(apps.three);
    h.settle();
    // Gamma is frontmost now, yet only Alpha's window One is listed.
    vm.switcher().rebuildSwitcherWindows(false);
    EXPECT_EQ(titles(vm.switcher().switcherWindows()), QStringList { QStringLiteral("One") });
}

// toggleSwitcherHUD opens a browsing session with key focus, shown by shows { true }. The
// lowercase query thr matches the title Three.
TEST(SwitcherSession, ABrowsingQueryFiltersTheList)
{
    ViewModelHarness h;
    ThreeApps apps(h);
    TabStudioViewModel &vm = h.start();
    vm.switcher().toggleSwitcherHUD();
    EXPECT_EQ(h.switcherOverlay->shows, QList<bool> { true });
    vm.switcher().setSwitcherSearchQuery(QStringLiteral("thr"));
    EXPECT_EQ(titles(vm.switcher().switcherWindows()), QStringList { QStringLiteral("Three") });
    vm.switcher().toggleSwitcherHUD();
    EXPECT_FALSE(vm.switcher().isSwitcherVisible());
    // The next session starts unfiltered.
    vm.switcher().toggleSwitcherHUD();
    EXPECT_EQ(vm.switcher().switcherSearchQuery(), QString());
    EXPECT_EQ(vm.switcher().switcherWindows().size(), 3);
}

// The selection follows the window rather than the index: once Three moves to the front of recent
// use, the index becomes 0. When the selected window disappears, the index is clamped to the last
// remaining entry.
TEST(SwitcherSession, ABackgroundRefreshKeepsTheSelectedWindow)
{
    ViewModelHarness h;
    ThreeApps apps(h);
    TabStudioViewModel &vm = h.start();
    vm.switcher().stepSwitcherForward();
    vm.switcher().stepSwitcherForward();
    ASSERT_EQ(vm.switcher().selectedSwitcherWindow()->title, QStringLiteral("Three"));

    // Three moves to the front of recent use: the next list puts it first.
    vm.shared().recordMRU(vm.switcher().selectedSwitcherWindow()->id, apps.three);
    vm.shared().refreshWindows(false);
    h.settle();
    ASSERT_EQ(vm.switcher().switcherWindows().first().title, QStringLiteral("Three"));
    EXPECT_EQ(vm.switcher().selectedSwitcherIndex(), 0);

    // The selected window vanishes: the index is clamped.
    vm.switcher().setSelectedSwitcherIndex(2);
    const QString last = vm.switcher().selectedSwitcherWindow()->title;
    // Whichever of One or Two ended up at index 2 is removed, using the window number recorded
    // when it was added.
    h.desktop->removeWindow(h.windowNumbers[last == QStringLiteral("One") ? 0 : 1]);
    vm.shared().refreshWindows(false);
    h.settle();
    EXPECT_EQ(vm.switcher().switcherWindows().size(), 2);
    EXPECT_EQ(vm.switcher().selectedSwitcherIndex(), 1);
    EXPECT_TRUE(vm.switcher().isSwitcherVisible());
}

// Cancelling keeps Alpha frontmost and records nothing, so even after the 1500 ms save delay no
// recent-use file exists.
TEST(SwitcherSession, EscapeFocusesNothingAndLeavesRecentUseAlone)
{
    ViewModelHarness h;
    ThreeApps apps(h);
    TabStudioViewModel &vm = h.start();
    const TabMRUState before = vm.shared().mruState();
    vm.switcher().stepSwitcherForward();
    vm.switcher().handleTapAction(AltTabTapAction::Case::cancel);
    h.advance(3000);
    EXPECT_FALSE(vm.switcher().isSwitcherVisible());
    EXPECT_EQ(h.desktop->frontmostPID(), apps.one);
    EXPECT_EQ(vm.shared().mruState(), before);
    EXPECT_FALSE(QFile::exists(h.store().mruFile()));
}

// Closing Three at index 2 leaves two windows, with the index clamped to 1, and raises a toast.
// Closing the last two empties the list and orders the overlay out exactly once.
TEST(SwitcherSession, ClosingWindowsKeepsTheHUDUntilTheLastIsGone)
{
    ViewModelHarness h;
    ThreeApps apps(h);
    TabStudioViewModel &vm = h.start();
    vm.switcher().stepSwitcherBackward();
    ASSERT_EQ(vm.switcher().selectedSwitcherIndex(), 2);

    vm.switcher().handleTapAction(AltTabTapAction::Case::closeSelected);
    EXPECT_TRUE(vm.switcher().isSwitcherVisible());
    EXPECT_EQ(titles(vm.switcher().switcherWindows()), (QStringList { QStringLiteral("One"), QStringLiteral("Two") }));
    EXPECT_EQ(vm.switcher().selectedSwitcherIndex(), 1);
    EXPECT_EQ(vm.toasts().toastMessage(), QStringLiteral("Closed Three"));

    vm.switcher().handleTapAction(AltTabTapAction::Case::closeSelected);
    vm.switcher().handleTapAction(AltTabTapAction::Case::closeSelected);
    EXPECT_TRUE(vm.switcher().switcherWindows().isEmpty());
    EXPECT_FALSE(vm.switcher().isSwitcherVisible());
    EXPECT_EQ(h.switcherOverlay->orderOuts, 1);
    EXPECT_FALSE(h.switcherOverlay->visible);
}

// With no windows, stepping never shows the overlay and raises an error toast instead.
TEST(SwitcherSession, NoWindowsShowsAnErrorAndNoHUD)
{
    ViewModelHarness h;
    TabStudioViewModel &vm = h.start();
    vm.switcher().stepSwitcherForward();
    EXPECT_FALSE(vm.switcher().isSwitcherVisible());
    EXPECT_TRUE(h.switcherOverlay->shows.isEmpty());
    EXPECT_EQ(vm.toasts().toastMessage(), QStringLiteral("No open windows to switch"));
    EXPECT_TRUE(vm.toasts().toastIsError());
}

// Opening the switcher must clear the dock preview's target and windows and hide its overlay.
TEST(SwitcherSession, OpeningTheHUDHidesTheDockPreview)
{
    ViewModelHarness h;
    ThreeApps apps(h);
    TabStudioViewModel &vm = h.start();
    vm.dockPreview().simulateDockPreviewTest();
    ASSERT_TRUE(vm.dockPreview().activeDockTarget().has_value());
    vm.switcher().stepSwitcherForward();
    EXPECT_FALSE(vm.dockPreview().activeDockTarget().has_value());
    EXPECT_TRUE(vm.dockPreview().dockPreviewWindows().isEmpty());
    EXPECT_FALSE(h.dockOverlay->visible);
}

// The Carbon fallback opens the HUD with key focus and starts polling for the Option release every
// 35 ms. Right after 350 ms a tick has just passed, so 34 ms more holds no tick and a further 35
// ms must contain one, which commits Two.
TEST(SwitcherSession, WithoutTheTapTheCarbonHotkeyOpensAndReleasingOptionCommits)
{
    ViewModelHarness h;
    ThreeApps apps(h);
    h.desktop->setEventTapsRefused(true);
    TabStudioViewModel &vm = h.start();
    ASSERT_TRUE(vm.services().isCarbonAltTabFallbackActive());

    h.desktop->setModifierFlags(ModifierFlag::option);
    h.desktop->pressKey(KeyCodes::tab);
    h.settle();
    ASSERT_TRUE(vm.switcher().isSwitcherVisible());
    EXPECT_EQ(h.switcherOverlay->shows, QList<bool> { true });
    EXPECT_TRUE(vm.switcher().isOptionReleasePollRunning());
    h.advance(35 * 10);
    EXPECT_TRUE(vm.switcher().isSwitcherVisible());

    h.desktop->setModifierFlags(0);
    h.advance(34);
    EXPECT_TRUE(vm.switcher().isSwitcherVisible());
    h.advance(35);
    h.settle();
    EXPECT_FALSE(vm.switcher().isSwitcherVisible());
    EXPECT_FALSE(vm.switcher().isOptionReleasePollRunning());
    EXPECT_FALSE(vm.switcher().hasLocalKeyMonitor());
    EXPECT_EQ(h.desktop->frontmostPID(), apps.two);
}

// Through the tap, Option-Tab opens at Two and a second Tab moves to Three. Releasing Option
// commits with no timer involved, because the tap sees the modifier change. Recent use is written
// only once the 1500 ms save delay has passed.
TEST(SwitcherEndToEnd, KeysThroughTheTapSwitchAndTheOrderIsSaved)
{
    ViewModelHarness h;
    ThreeApps apps(h);
    TabStudioViewModel &vm = h.start();
    ASSERT_TRUE(vm.services().isAltTabTapActive());

    h.desktop->setModifierFlags(ModifierFlag::option);
    h.desktop->pressKey(KeyCodes::tab);
    h.settle();
    ASSERT_TRUE(vm.switcher().isSwitcherVisible());
    h.desktop->pressKey(KeyCodes::tab);
    h.settle();
    EXPECT_EQ(vm.switcher().selectedSwitcherWindow()->title, QStringLiteral("Three"));
    h.desktop->setModifierFlags(0);
    h.settle();

    EXPECT_FALSE(vm.switcher().isSwitcherVisible());
    EXPECT_EQ(h.desktop->frontmostPID(), apps.three);
    const QString threeID = QStringLiteral("cg-%1").arg(h.windowNumbers[2]);
    EXPECT_FALSE(QFile::exists(h.store().mruFile()));
    h.advance(1500);
    h.settle();
    const TabMRUState saved = h.store().loadMRU();
    ASSERT_FALSE(saved.windowIDs.isEmpty());
    EXPECT_EQ(saved.windowIDs.first(), threeID);
    EXPECT_EQ(saved.appPIDs.first(), apps.three);
}

// The toggle shortcut by both routes a key can take: through the keyboard tap, and through the
// hot key and local key monitor when no tap runs.
class SwitcherToggleShortcut : public testing::TestWithParam<bool>
{
};

// The first press opens a browsing session at index 0. The second closes it without focusing
// another window, closing one or raising a toast. A later Command-W without Option still closes
// the selected window.
TEST_P(SwitcherToggleShortcut, OptionCommandWTogglesABrowsingSessionAndNeverClosesAWindow)
{
    const bool tapRunning = GetParam();
    ViewModelHarness h;
    ThreeApps apps(h);
    h.desktop->setEventTapsRefused(!tapRunning);
    TabStudioViewModel &vm = h.start();
    ASSERT_EQ(vm.services().isAltTabTapActive(), tapRunning);
    // Presses W with Command and Option, then clears the modifiers so no key seems held into the
    // next step.
    const auto pressToggle = [&h] {
        h.desktop->setModifierFlags(ModifierFlag::command | ModifierFlag::option);
        h.desktop->pressKey(KeyCodes::w);
        h.desktop->setModifierFlags(0);
        h.settle();
    };

    pressToggle();
    ASSERT_TRUE(vm.switcher().isSwitcherVisible());
    EXPECT_TRUE(vm.switcher().isSwitcherSearchVisible());
    EXPECT_EQ(vm.switcher().selectedSwitcherIndex(), 0);

    pressToggle();
    EXPECT_FALSE(vm.switcher().isSwitcherVisible());
    EXPECT_EQ(h.desktop->frontmostPID(), apps.one);
    h.advance(1000);
    h.settle();
    EXPECT_EQ(vm.shared().windows().size(), 3) << "the selected window was closed";
    EXPECT_EQ(vm.toasts().toastMessage(), std::nullopt);

    // Command-W without Option still closes the selected window in a browsing session.
    pressToggle();
    ASSERT_TRUE(vm.switcher().isSwitcherVisible());
    h.desktop->setModifierFlags(ModifierFlag::command);
    if (tapRunning) {
        h.desktop->pressKey(KeyCodes::w);
    } else {
        // The HUD's panel has the keyboard while no tap runs.
        EXPECT_EQ(
            vm.switcher().handleSwitcherKeyDown(key(KeyCodes::w, ModifierFlag::command)), KeyEventDisposition::swallow);
    }
    h.desktop->setModifierFlags(0);
    h.settle();
    EXPECT_EQ(vm.toasts().toastMessage(), QStringLiteral("Closed One"));
    EXPECT_TRUE(vm.switcher().isSwitcherVisible());
}

// true leaves taps allowed so keys come through the tap; false refuses them so the hot key and
// local monitor handle them.
INSTANTIATE_TEST_SUITE_P(Routes, SwitcherToggleShortcut, testing::Values(true, false),
    [](const auto &info) { return std::string(info.param ? "withTheTap" : "withoutTheTap"); });
