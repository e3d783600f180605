// The studio window with its real views over the view model on the simulated desktop: what the
// controls show and what pressing them changes.

#include "app/studio/tests/StudioWorld.h"
#include "app/viewmodel/StudioExplorer.h"
#include "app/viewmodel/StudioServices.h"
#include "app/viewmodel/StudioShared.h"
#include "app/viewmodel/StudioSwitcher.h"
#include "app/viewmodel/StudioToasts.h"
#include "backends/sim/SimDesktop.h"
#include "kit/foundation/QuorStandardDesktopServices.h"
#include "kit/localization/QuorLanguage.h"

#include <QUrlQuery>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Links the statically built QML plugin into the test binary so the engine can resolve the module
// the studio views import; without it MainTabStudioView fails to load and StudioWindow::build
// stops the process with qFatal.
Q_IMPORT_QML_PLUGIN(SwivraPlugin)

using namespace swivra;
using namespace swivra::testing;

namespace {

// Types through the window's key events, so the text lands in whichever item holds the active
// focus; callers focus the field first. Each character goes as its Latin-1 code, so the texts
// typed here are plain ASCII. The view settles once, after the last key.
void typeText(StudioWorld &s, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(s.window.get(), c.toLatin1());
    s.settle();
}

// Reads the configuration back from the harness's store rather than from the view model, so a
// check sees what was written to storage and not only what is held in memory.
SwivraConfig storedConfig(StudioWorld &s)
{
    return s.w.h.store().loadConfig();
}

TEST(StudioWindow, IsFramelessWithItsTitleAndSizes)
{
    StudioWorld s;
    s.start();
    EXPECT_EQ(s.window->title(), QStringLiteral("Swivra — by Calderra"));
    EXPECT_EQ(s.window->objectName(), QStringLiteral("studio"));
    EXPECT_TRUE(s.window->flags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(s.window->minimumSize(), QSize(1040, 680));
    EXPECT_TRUE(s.window->isStudioWindowOpen());
    // Closing only hides the window; the view stays until sceneReleaseDelay has passed, but
    // isStudioWindowOpen already reads false because the window is not visible.
    s.window->close();
    EXPECT_FALSE(s.window->isStudioWindowOpen());
    s.window->open();
    EXPECT_TRUE(s.window->isStudioWindowOpen());

    // Detached, the window lets the view model go first.
    s.window->detach();
    EXPECT_EQ(s.window->view(), nullptr);
    EXPECT_FALSE(s.window->isStudioWindowOpen());
    // The view model can go only now: detach() dropped the view and its actions, which both bind
    // to it, so nothing is left that calls into the destroyed model.
    s.w.h.model.reset();
    // Lets the posted deletions and pending work of the torn-down view run before the world is
    // destroyed.
    s.w.settleUi();
}

TEST(StudioWindow, TabSwitchShowsEachTabAndKeepsTheExplorerFilters)
{
    StudioWorld s;
    s.w.addApps(2);
    TabStudioViewModel &vm = s.start();
    vm.explorer().setExplorerSearchQuery(QStringLiteral("Document"));
    s.settle();
    // Each pair is a segment's objectName and the objectName of the tab view it shows. The
    // explorer comes last, so the loop ends on the tab the final checks expect.
    const std::pair<const char *, const char *> tabs[] = { { "tabSegment_switcherAndDock", "dockAndSwitcherView" },
        { "tabSegment_settings", "tabSettingsView" }, { "tabSegment_explorer", "liveWindowsExplorerView" } };
    for (const auto &[segment, view] : tabs) {
        s.click(segment);
        EXPECT_NE(one(s.view(), view), nullptr) << view;
        // Exactly one of the three tab views exists at a time: showing one tab removes the
        // previous tab's view.
        EXPECT_EQ(all(s.view(), "liveWindowsExplorerView").size() + all(s.view(), "dockAndSwitcherView").size()
                + all(s.view(), "tabSettingsView").size(),
            1);
    }
    EXPECT_EQ(vm.selectedTab(), TabStudioTab::explorer);
    // The search typed before the loop survives three tab switches because it is held by the
    // explorer in the view model, not by the view.
    EXPECT_EQ(vm.explorer().explorerSearchQuery(), QStringLiteral("Document"));
}

TEST(StudioWindow, ExplorerShowsOneCardPerFilteredWindowInEachScope)
{
    StudioWorld s;
    const qint32 editor = s.w.h.addApp(QStringLiteral("Editor"), { QStringLiteral("a"), QStringLiteral("b") });
    s.w.h.addApp(QStringLiteral("Mail"), { QStringLiteral("Inbox") });
    Q_UNUSED(editor);
    // Minimises the harness's first window before the view model starts, so the catalog it reads
    // already has one minimised window.
    s.w.h.desktop->setWindowMinimized(s.w.h.windowNumbers[0], true);
    TabStudioViewModel &vm = s.start();
    // Refreshes the shared catalog so the cards and the scope chips count against the desktop's
    // current state.
    vm.shared().refreshWindows(false);
    s.settle();

    // Two Editor windows and one Mail window; the default scope keeps the minimised one.
    EXPECT_EQ(all(s.view(), "explorerCard").size(), 3);
    // The minimised chip carries its count after a middle dot while at least one minimised window
    // exists.
    EXPECT_EQ(s.text("scopeChip_minimized").toStdString(), "Minimized · 1");

    s.click("scopeChip_minimized");
    EXPECT_TRUE(vm.explorer().explorerMinimizedOnly());
    // The list model the cards are built from follows the filter, so its count, the view model's
    // filtered list and the number of cards all agree.
    EXPECT_EQ(s.window->actions()->explorerWindows()->count(), 1);
    EXPECT_EQ(vm.explorer().filteredExplorerWindows().size(), 1);
    EXPECT_EQ(all(s.view(), "explorerCard").size(), 1);

    // Choosing a scope turns minimized-only off.
    s.click("scopeChip_screen");
    EXPECT_FALSE(vm.explorer().explorerMinimizedOnly());
    EXPECT_EQ(vm.explorer().explorerScope(), WindowScopeFilter::activeScreenOnly);

    // Two applications: a chip each; pressing the selected one again clears the filter.
    s.click("scopeChip_all");
    const QList<QQuickItem *> chips = all(s.view(), "appChip");
    ASSERT_EQ(chips.size(), 2);
    // The chips follow the catalog's application order, so the second chip is the second
    // application of the catalog.
    s.click(chips[1]);
    ASSERT_TRUE(vm.explorer().explorerSelectedAppBundleID().has_value());
    // Compared with the filtered list rather than a fixed number, because which application is
    // second depends on the catalog's order.
    EXPECT_EQ(all(s.view(), "explorerCard").size(), int(vm.explorer().filteredExplorerWindows().size()));
    s.click(all(s.view(), "appChip")[1]);
    EXPECT_FALSE(vm.explorer().explorerSelectedAppBundleID().has_value());
    EXPECT_EQ(all(s.view(), "explorerCard").size(), 3);
}

TEST(StudioWindow, MinimizedChipReadsPlainWithoutMinimizedWindowsAndChipsNeedTwoApps)
{
    StudioWorld s;
    s.w.addApps(2);
    s.start();
    // Without minimised windows the label drops the count suffix.
    EXPECT_EQ(s.text("scopeChip_minimized").toStdString(), "Minimized");
    EXPECT_EQ(one(s.view(), "appChips"), nullptr);
}

TEST(StudioWindow, EmptyResultOffersResetFilterWhichRestoresAllFourFilters)
{
    StudioWorld s;
    s.w.addApps(3);
    TabStudioViewModel &vm = s.start();
    StudioExplorer &explorer = vm.explorer();
    // Each of the four filters is moved off its default, and together they match no window, so the
    // explorer shows its empty state with the reset button.
    explorer.setExplorerScope(WindowScopeFilter::activeScreenOnly);
    explorer.setExplorerMinimizedOnly(true);
    explorer.setExplorerSelectedAppBundleID(QStringLiteral("com.example.none"));
    explorer.setExplorerSearchQuery(QStringLiteral("no such window"));
    s.settle();
    EXPECT_TRUE(all(s.view(), "explorerCard").isEmpty());
    ASSERT_NE(one(s.view(), "emptyState"), nullptr);

    // The reset button restores all four filters in one step, and the three cards come back.
    s.click("resetFilterButton");
    EXPECT_EQ(explorer.explorerSearchQuery(), QString());
    EXPECT_EQ(explorer.explorerScope(), WindowScopeFilter::allWindows);
    EXPECT_FALSE(explorer.explorerMinimizedOnly());
    EXPECT_FALSE(explorer.explorerSelectedAppBundleID().has_value());
    EXPECT_EQ(one(s.view(), "emptyState"), nullptr);
    EXPECT_EQ(all(s.view(), "explorerCard").size(), 3);
}

TEST(StudioWindow, HeaderFollowsTheKeyboardPath)
{
    struct Case
    {
        bool captureEnabled;
        const char *previewLabel;
    };
    for (const Case &c : { Case { true, "⌥Tab" }, Case { false, "⌥⌘W" } }) {
        StudioWorld s;
        s.w.addApps(2);
        TabStudioViewModel &vm = s.start();
        // Turning Alt-Tab capture on or off changes which shortcut the header advertises and the
        // colour of its status dot.
        vm.services().updateConfig([&](SwivraConfig &config) { config.enableAltTabCapture = c.captureEnabled; });
        s.settle();
        ASSERT_EQ(vm.services().isOptionTabAvailable(), c.captureEnabled);
        EXPECT_EQ(s.text("previewSwitcherButton").toStdString(), c.previewLabel);
        QQuickItem *dot = one(one(s.view(), "statusPill"), "statusDot");
        ASSERT_NE(dot, nullptr);
        // Compared by name(), the colour's #rrggbb form, so only the RGB channels matter.
        const QColor expected = c.captureEnabled ? QColor(0x3E, 0xE6, 0xA8) : QColor(0x38, 0xE8, 0xFF);
        EXPECT_EQ(dot->property("color").value<QColor>().name(), expected.name());
        EXPECT_EQ(one(s.view(), "statusCount")->property("text").toString(), QStringLiteral("2"));
    }
}

TEST(StudioWindow, PreviewButtonOpensAndHidesTheSwitcher)
{
    StudioWorld s;
    s.w.addApps(2);
    TabStudioViewModel &vm = s.start();
    // The switcher is hidden at start, so togglePreviewSwitcher opens it.
    s.click("previewSwitcherButton");
    EXPECT_TRUE(vm.switcher().isSwitcherVisible());
    // Hidden through the view model, not with the button, so the check sees the view model's own
    // state after a dismissal.
    vm.switcher().dismissSwitcherVisuals();
    s.settle();
    EXPECT_FALSE(vm.switcher().isSwitcherVisible());
}

TEST(StudioWindow, SwitchesWriteThroughToTheStoredConfiguration)
{
    // Each switch's objectName paired with the configuration field it writes, read and compared
    // through the member pointer.
    const std::pair<const char *, bool SwivraConfig::*> switches[] = {
        { "toggle_enableAltTabCapture", &SwivraConfig::enableAltTabCapture },
        { "toggle_showMinimizedWindows", &SwivraConfig::showMinimizedWindows },
        { "toggle_showHiddenApps", &SwivraConfig::showHiddenApps },
        { "toggle_showNumberShortcuts", &SwivraConfig::showNumberShortcuts },
        { "toggle_enableDockHoverPreview", &SwivraConfig::enableDockHoverPreview },
    };
    for (const auto &[name, field] : switches) {
        // A fresh world each time, so every switch starts from the stored default and no earlier
        // toggle carries over.
        StudioWorld s;
        // A taller window, so that controls lower in the tab lie inside the window where a click
        // can reach them.
        TabStudioViewModel &vm = s.start(QSize(1200, 1400));
        vm.setSelectedTab(TabStudioTab::switcherAndDock);
        s.settle();
        const bool before = vm.shared().config().*field;
        s.click(name);
        // Write-through: the value held in memory, the stored configuration and the toggle's
        // checked state all change with one click.
        EXPECT_EQ(vm.shared().config().*field, !before) << name;
        EXPECT_EQ(storedConfig(s).*field, !before) << name;
        EXPECT_EQ(one(s.view(), name)->property("checked").toBool(), !before) << name;
    }
}

TEST(StudioWindow, GridColumnsStepperStaysWithinTwoToSix)
{
    struct Case
    {
        int stored;
        const char *button;
        int expected;
    };
    // Each case is a stored value, a button and the expected result. At 6 the increment and at 2
    // the decrement leave the value unchanged, so the stepper stays within 2 to 6.
    const Case cases[] = {
        { 4, "stepper_increment", 5 },
        { 6, "stepper_increment", 6 },
        { 3, "stepper_decrement", 2 },
        { 2, "stepper_decrement", 2 },
    };
    for (const Case &c : cases) {
        StudioWorld s;
        TabStudioViewModel &vm = s.start(QSize(1200, 1400));
        // Written before the tab is shown, so the stepper starts from this value.
        vm.services().updateConfig([&](SwivraConfig &config) { config.maxThumbnailsPerRow = c.stored; });
        vm.setSelectedTab(TabStudioTab::switcherAndDock);
        s.settle();
        s.click(c.button);
        EXPECT_EQ(storedConfig(s).maxThumbnailsPerRow, c.expected) << c.stored << c.button;
        EXPECT_EQ(s.text("stepperValue"), QString::number(c.expected));
    }
}

TEST(StudioWindow, SettingWritesClampAndStoreTheWholeConfiguration)
{
    StudioWorld s;
    TabStudioViewModel &vm = s.start();
    // The actions are called directly here, as the controls would call them, to test their return
    // values and clamping.
    StudioViewActions &actions = *s.window->actions();
    // A hand-edited file: both out of range until the next write.
    SwivraConfig edited = vm.shared().config();
    edited.dockHoverDelayMs = 50;
    edited.maxThumbnailsPerRow = 9;
    // Set without clamping, so memory holds values no setter would write.
    vm.shared().setConfigValue(edited);
    // Any setting's write clamps the whole configuration before storing it: the delay goes from 50
    // up to 80 and the columns from 9 down to 6, alongside the style itself.
    EXPECT_TRUE(actions.setAppearanceStyle(QStringLiteral("compactList")));
    SwivraConfig stored = storedConfig(s);
    EXPECT_EQ(stored.appearanceStyle, SwitcherAppearanceStyle::compactList);
    EXPECT_EQ(stored.dockHoverDelayMs, 80);
    EXPECT_EQ(stored.maxThumbnailsPerRow, 6);

    // An unknown raw value, or a name that is none of the five switches, returns false.
    EXPECT_FALSE(actions.setAppearanceStyle(QStringLiteral("noSuchStyle")));
    EXPECT_FALSE(actions.setThumbnailQuality(QStringLiteral("noSuchQuality")));
    EXPECT_FALSE(actions.setSwitch(QStringLiteral("launchAtLogin"), true));
    // The rejected writes leave the store equal to the configuration held in memory.
    EXPECT_EQ(storedConfig(s), vm.shared().config());

    // Rounded, then clamped to 80 to 1200: 899.6 rounds to 900, 2000 comes down to 1200 and 10
    // goes up to 80.
    const std::pair<double, int> delays[] = { { 899.6, 900 }, { 80, 80 }, { 2000, 1200 }, { 10, 80 } };
    for (const auto &[value, expected] : delays) {
        actions.setDockHoverDelay(value);
        EXPECT_EQ(storedConfig(s).dockHoverDelayMs, expected) << value;
    }
}

TEST(StudioWindow, DelaySliderStoresItsEndAndShowsAStoredValueBeyondIt)
{
    StudioWorld s;
    TabStudioViewModel &vm = s.start(QSize(1200, 1400));
    // 1000 lies beyond the slider's 900 end; the label shows it and the store keeps it as long as
    // the slider is not pressed.
    vm.services().updateConfig([](SwivraConfig &config) { config.dockHoverDelayMs = 1000; });
    vm.setSelectedTab(TabStudioTab::switcherAndDock);
    s.settle();
    EXPECT_EQ(s.text("delayValue").toStdString(), "1000 ms");
    EXPECT_EQ(storedConfig(s).dockHoverDelayMs, 1000);

    // A press at the slider's right end stores the end; other places their nearest step.
    QQuickItem *slider = one(s.view(), "delaySlider");
    ASSERT_NE(slider, nullptr);
    const std::pair<double, int> presses[] = { { 1.0, 900 }, { 0.0, 80 }, { 0.5, 500 }, { 0.26, 300 } };
    for (const auto &[fraction, expected] : presses) {
        // Presses land 8 points in from each end of the slider, at its track's ends: fraction 0 at
        // x 8, fraction 1 at width minus 8, vertically in the middle.
        const double x = 8 + fraction * (slider->width() - 16);
        const QPoint at = slider->mapToScene(QPointF(x, slider->height() / 2)).toPoint();
        QTest::mouseClick(s.window.get(), Qt::LeftButton, {}, at);
        s.settle();
        EXPECT_EQ(storedConfig(s).dockHoverDelayMs, expected) << fraction;
        EXPECT_EQ(s.text("delayValue"), QStringLiteral("%1 ms").arg(expected));
    }
}

TEST(StudioWindow, InputMonitoringRowOnlyWhileTheTapIsBlocked)
{
    for (const bool refused : { false, true }) {
        StudioWorld s;
        // The simulated desktop refuses event taps, which the view model reports as tap creation
        // blocked despite accessibility access.
        s.w.h.desktop->setEventTapsRefused(refused);
        TabStudioViewModel &vm = s.start(QSize(1200, 1400));
        vm.setSelectedTab(TabStudioTab::settings);
        s.settle();
        ASSERT_EQ(vm.services().tapCreationBlockedDespiteAX(), refused);
        // The Input Monitoring row appears in Settings only while the tap is blocked.
        EXPECT_EQ(one(s.view(), "permission_inputMonitoring") != nullptr, refused);
        // The explorer's bar says the same.
        vm.setSelectedTab(TabStudioTab::explorer);
        s.settle();
        EXPECT_EQ(one(s.view(), "permissionBar") != nullptr, refused);
        // The bar's button names the pane the user must open.
        if (refused)
            EXPECT_EQ(s.text("permissionActionButton").toStdString(), "Input Monitoring");
    }
}

TEST(StudioWindow, QuickChipsShowTheExcludedStateIgnoringCaseAndToggleIt)
{
    StudioWorld s;
    s.w.addApps(1);
    s.w.h.addApp(QStringLiteral("Mail"), { QStringLiteral("Inbox") });
    TabStudioViewModel &vm = s.start(QSize(1200, 1400));
    // Stored in capitals, so the chip's excluded state has to ignore letter case.
    vm.services().updateConfig(
        [](SwivraConfig &config) { config.excludedBundleIDs = { QStringLiteral("COM.EXAMPLE.EDITOR") }; });
    vm.setSelectedTab(TabStudioTab::settings);
    s.settle();

    QList<QQuickItem *> chips = all(s.view(), "quickChip");
    ASSERT_EQ(chips.size(), 2);
    const auto chipNamed = [&](const QString &name) -> QQuickItem * {
        for (QQuickItem *chip : all(s.view(), "quickChip"))
            if (chip->property("name").toString() == name)
                return chip;
        return nullptr;
    };
    EXPECT_TRUE(chipNamed(QStringLiteral("Editor"))->property("excludedApp").toBool());
    EXPECT_FALSE(chipNamed(QStringLiteral("Mail"))->property("excludedApp").toBool());
    // Each stored identifier has its own excluded chip.
    EXPECT_EQ(all(s.view(), "excludedChip").size(), 1);

    // Removes the stored capitalised entry even though the application's identifier is written
    // differently.
    s.click(chipNamed(QStringLiteral("Editor")));
    EXPECT_TRUE(storedConfig(s).excludedBundleIDs.isEmpty());
    EXPECT_FALSE(chipNamed(QStringLiteral("Editor"))->property("excludedApp").toBool());
    EXPECT_TRUE(all(s.view(), "excludedChip").isEmpty());

    s.click(chipNamed(QStringLiteral("Mail")));
    // Adding stores the identifier of the application the chip stands for, in the form the catalog
    // gives it.
    EXPECT_EQ(storedConfig(s).excludedBundleIDs, QStringList { QStringLiteral("com.example.mail") });
}

TEST(StudioWindow, ExcludeButtonNeedsTextAndEmptiesTheField)
{
    StudioWorld s;
    TabStudioViewModel &vm = s.start(QSize(1200, 1400));
    vm.setSelectedTab(TabStudioTab::settings);
    s.settle();
    QQuickItem *button = one(s.view(), "excludeButton");
    ASSERT_NE(button, nullptr);
    QQuickItem *input = one(s.view(), "exclusionInput");
    input->forceActiveFocus();
    // Spaces alone disable the button, and pressing it stores nothing.
    typeText(s, QStringLiteral("   "));
    s.settle();
    EXPECT_FALSE(button->isEnabled());
    s.click(button);
    EXPECT_TRUE(storedConfig(s).excludedBundleIDs.isEmpty());

    typeText(s, QStringLiteral("org.example.app"));
    s.settle();
    EXPECT_TRUE(button->isEnabled());
    s.click(button);
    EXPECT_EQ(storedConfig(s).excludedBundleIDs, QStringList { QStringLiteral("org.example.app") });
    // After adding, the field is emptied for the next entry.
    EXPECT_EQ(input->property("text").toString(), QString());
}

TEST(StudioWindow, SettingsFormStartsEmptyEachTimeTheTabIsShown)
{
    StudioWorld s;
    TabStudioViewModel &vm = s.start(QSize(1200, 1400));
    vm.setSelectedTab(TabStudioTab::settings);
    s.settle();
    one(s.view(), "exclusionInput")->forceActiveFocus();
    typeText(s, QStringLiteral("half typed"));
    s.settle();
    vm.setSelectedTab(TabStudioTab::explorer);
    s.settle();
    vm.setSelectedTab(TabStudioTab::settings);
    s.settle();
    // The half-typed text is gone: the form starts empty each time the tab is shown, even though
    // the view model is the same.
    EXPECT_EQ(one(s.view(), "exclusionInput")->property("text").toString(), QString());
}

TEST(StudioWindow, LanguageChangeRetitlesTheViews)
{
    StudioWorld s;
    TabStudioViewModel &vm = s.start();
    // Changes both the view model's language code and the process-wide current language that the
    // views translate with.
    s.window->actions()->setLanguage(QStringLiteral("tr"));
    s.settle();
    EXPECT_EQ(vm.shared().languageCode(), QStringLiteral("tr"));
    EXPECT_EQ(QuorLanguage::current().rawValue(), QStringLiteral("tr"));
    EXPECT_EQ(one(one(s.view(), "tabSegment_settings"), "tabSegmentLabel")->property("text").toString(),
        QStringLiteral("Ayarlar"));
    // Section titles are capitalised by Turkish rules.
    vm.setSelectedTab(TabStudioTab::switcherAndDock);
    s.settle();
    // Turkish rules uppercase the dotted i to İ rather than I.
    EXPECT_EQ(s.text("sectionTitle"), QStringLiteral("DEĞİŞTİRİCİ GÖRÜNÜMÜ"));
    // An unknown code changes nothing.
    s.window->actions()->setLanguage(QStringLiteral("xx-nope"));
    EXPECT_EQ(vm.shared().languageCode(), QStringLiteral("tr"));
    // The process-wide language outlives this world, so it is set back for the tests that follow.
    QuorLanguage::setCurrent(QuorLanguage::en);
}

TEST(StudioWindow, ToastShowsItsTextAndLeavesAfterItsTime)
{
    StudioWorld s;
    TabStudioViewModel &vm = s.start();
    // The second argument marks the toast as an error, which the banner shows through isError.
    vm.toasts().showToast(QStringLiteral("Window closed"), true);
    s.settle();
    QQuickItem *banner = one(s.view(), "toastBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->property("message").toString(), QStringLiteral("Window closed"));
    EXPECT_TRUE(banner->property("isError").toBool());
    EXPECT_GT(banner->opacity(), 0.99);

    // The simulated clock moves 2.7 seconds, past the toast's time on screen, and the banner is
    // then removed.
    s.w.h.advance(2700);
    s.settle();
    EXPECT_EQ(one(s.view(), "toastBanner"), nullptr);
}

// A pasted exclusion of 10,000 characters is kept whole (it is what the user asked for), but its
// chip and the toast that confirms it stay within the window.
TEST(StudioWindow, AVeryLongExclusionIsKeptAndShownWithinBounds)
{
    StudioWorld s;
    TabStudioViewModel &vm = s.start(QSize(1200, 1400));
    vm.setSelectedTab(TabStudioTab::settings);
    s.settle();
    // Exactly 10,000 characters: the 12 of "com.example." and 9,988 x.
    const QString id = QStringLiteral("com.example.") + QString(10000 - 12, u'x');
    vm.services().addExcludedBundleID(id);
    s.settle();
    EXPECT_EQ(storedConfig(s).excludedBundleIDs, QStringList { id });

    QQuickItem *chips = one(s.view(), "excludedChips");
    ASSERT_NE(chips, nullptr);
    const QList<QQuickItem *> chip = all(s.view(), "excludedChip");
    ASSERT_EQ(chip.size(), 1);
    // The chip fits inside its container's width and stays one short row high, despite the long
    // text.
    EXPECT_LE(chip[0]->width(), chips->width());
    EXPECT_LT(chip[0]->height(), 40);

    QQuickItem *message = one(s.view(), "toastMessage");
    ASSERT_NE(message, nullptr);
    EXPECT_LE(message->width(), 520);
    EXPECT_LT(message->height(), 80) << "a few lines, not the whole identifier";
}

TEST(StudioWindow, CardActionsReachTheRightWindow)
{
    StudioWorld s;
    s.w.h.addApp(QStringLiteral("Editor"), { QStringLiteral("first"), QStringLiteral("second") });
    TabStudioViewModel &vm = s.start();
    const QList<TabWindowItem> shown = vm.explorer().filteredExplorerWindows();
    ASSERT_EQ(shown.size(), 2);
    // Positions index the filtered list the cards show, so row 1 reaches shown[1] and leaves
    // shown[0] alone.
    s.window->actions()->minimizeWindow(1);
    s.settle();
    EXPECT_TRUE(s.w.h.desktop->window(shown[1].windowNumber)->isMinimized);
    EXPECT_FALSE(s.w.h.desktop->window(shown[0].windowNumber)->isMinimized);
    // Positions outside the list do nothing.
    s.window->actions()->closeWindow(7);
    s.window->actions()->focusWindow(-1);
    s.settle();
    // Neither out-of-range call closed a window: both are still in the catalog.
    EXPECT_EQ(vm.shared().windows().size(), 2);
}

} // namespace

namespace {

// The version badge presents the version-and-logs sheet over a dimmed window; its close button
// and Escape dismiss it, in both cases through the view model.
TEST(StudioWindow, VersionBadgeOpensTheVersionAndLogsSheet)
{
    StudioWorld s;
    // At the minimum window size, where the sheet has the least room.
    TabStudioViewModel &vm = s.start(StudioWindow::minimumWindowSize);
    EXPECT_EQ(one(s.view(), "versionAndLogsView"), nullptr);

    const auto openSheet = [&] {
        s.click("versionBadge");
        EXPECT_TRUE(vm.isVersionLogsSheetPresented());
        QQuickItem *sheet = one(s.view(), "versionAndLogsView");
        EXPECT_TRUE(sheet);
        EXPECT_TRUE(one(s.view(), "versionLogsDimming"));
        return sheet;
    };

    QQuickItem *sheet = openSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(QSizeF(sheet->width(), sheet->height()), QSizeF(680, 540));
    EXPECT_EQ(s.text("versionLogsTitle"), QStringLiteral("Swivra · Version & Logs"));
    // Clicks beside the sheet do not reach the header below it.
    s.click("tabSegment_settings");
    EXPECT_EQ(vm.selectedTab(), TabStudioTab::explorer);
    s.click("versionLogsCloseButton");
    EXPECT_FALSE(vm.isVersionLogsSheetPresented());
    EXPECT_EQ(one(s.view(), "versionAndLogsView"), nullptr);

    // In Turkish, and closed with Escape.
    s.window->actions()->setLanguage(QStringLiteral("tr"));
    s.settle();
    ASSERT_TRUE(openSheet());
    EXPECT_EQ(s.text("versionLogsTitle"), QStringLiteral("Swivra · Sürüm & Loglar"));
    // The window has to be active for Escape to reach the sheet.
    s.window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.window.get()));
    QTest::keyClick(s.window.get(), Qt::Key_Escape);
    s.settle();
    EXPECT_FALSE(vm.isVersionLogsSheetPresented());
    EXPECT_EQ(one(s.view(), "versionAndLogsView"), nullptr);
    // Back to English for the tests that follow.
    s.window->actions()->setLanguage(QStringLiteral("en"));
}

} // namespace

namespace {

// The header's feedback button opens the web feedback page; on a desktop that cannot open it
// (no browser registered) the in-app form comes up over the dimmed window instead.
TEST(StudioWindow, FeedbackOpensThePageOrTheFormWhenNoBrowserCan)
{
    StudioWorld s;
    TabStudioViewModel &vm = s.start(StudioWindow::minimumWindowSize);
    SimDesktop &desktop = *s.w.h.desktop;
    // The aliasing shared_ptr points at the simulated desktop's services while sharing ownership
    // of the desktop. The services in place before are kept and put back at the end.
    const auto previous = QuorStandardDesktopServices::install(
        std::shared_ptr<DesktopServices>(s.w.h.desktop, &s.w.h.desktop->desktopServices()));

    // With https openable, the button opens the web page and no form comes up.
    desktop.setOpenableURLSchemes({ QStringLiteral("https") });
    s.click("feedbackButton");
    ASSERT_EQ(desktop.openedURLs().size(), 1);
    // The page's path carries the view model's language, and its query asks for the feature type.
    EXPECT_EQ(desktop.openedURLs()[0].path(), u"/en/feedback");
    EXPECT_TRUE(QUrlQuery(desktop.openedURLs()[0]).queryItemValue(QStringLiteral("type")) == u"feature");
    EXPECT_FALSE(s.window->actions()->isFeedbackSheetPresented());
    EXPECT_EQ(one(s.view(), "feedbackSheet"), nullptr);

    // With no scheme openable the page cannot be opened, so the in-app form is presented instead.
    desktop.setOpenableURLSchemes({});
    s.click("feedbackButton");
    EXPECT_TRUE(s.window->actions()->isFeedbackSheetPresented());
    QQuickItem *sheet = one(s.view(), "feedbackSheet");
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(one(s.view(), "feedbackDimming"));
    EXPECT_EQ(s.text("feedbackTitle"), u"We continuously improve our programs by listening to you");
    // The sheet leaves at least 24 points of the view's height free.
    EXPECT_LE(sheet->height(), s.view()->height() - 24);
    // Clicks beside the sheet do not reach the header below it.
    s.click("tabSegment_settings");
    EXPECT_EQ(vm.selectedTab(), TabStudioTab::explorer);
    s.click("feedbackCloseButton");
    EXPECT_FALSE(s.window->actions()->isFeedbackSheetPresented());
    EXPECT_EQ(one(s.view(), "feedbackSheet"), nullptr);

    // In the view model's language.
    s.window->actions()->setLanguage(QStringLiteral("tr"));
    s.settle();
    s.click("feedbackButton");
    EXPECT_EQ(s.text("feedbackTitle"), u"Sizi dinleyerek programlarımızı sürekli geliştiriyoruz");
    // Closed through the property's setter, as the view's close button would.
    s.window->actions()->setFeedbackSheetPresented(false);
    s.settle();
    s.window->actions()->setLanguage(QStringLiteral("en"));
    // Put back so that later tests see the services they had before.
    QuorStandardDesktopServices::install(previous);
}

// The Settings tab's language row: the system item keeps "system" as the stored choice while the
// view model shows the system's language; a language is stored as itself.
TEST(StudioWindow, SettingsLanguagePickerKeepsTheSystemChoice)
{
    StudioWorld s;
    TabStudioViewModel &vm = s.start();
    vm.setSelectedTab(TabStudioTab::settings);
    s.settle();
    QQuickItem *picker = one(s.view(), "languagePicker");
    ASSERT_TRUE(picker);
    QObject *menu = picker->findChild<QObject *>(QStringLiteral("languagePickerMenu"));
    ASSERT_TRUE(menu);
    // Opens the picker's menu, finds the item with the given objectName through the menu's itemAt,
    // fires its triggered signal and closes the menu, as a choice from the menu would.
    const auto choose = [&](const char *item) {
        s.click(one(picker, "languagePickerButton"));
        s.w.settleUi();
        ASSERT_TRUE(menu->property("visible").toBool());
        QObject *entry = nullptr;
        // Stops at the first item whose name matches.
        for (int i = 0; i < menu->property("count").toInt() && !entry; ++i) {
            QQuickItem *candidate = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, candidate), Q_ARG(int, i));
            if (candidate && candidate->objectName() == QLatin1String(item))
                entry = candidate;
        }
        ASSERT_TRUE(entry) << item;
        QMetaObject::invokeMethod(entry, "triggered");
        QMetaObject::invokeMethod(menu, "close");
        s.settle();
    };

    choose("languageItem_de");
    EXPECT_EQ(vm.shared().languageCode(), u"de");
    EXPECT_EQ(QuorLanguage::storedPreferenceCode(), u"de");

    // Choosing the system item stores "system" as the preference, while the view model's code is
    // the system's resolved language.
    choose("systemLanguageItem");
    EXPECT_EQ(vm.shared().languageCode(), QuorLanguage::systemResolved().rawValue());
    EXPECT_EQ(QuorLanguage::storedPreferenceCode(), u"system");
    EXPECT_TRUE(QuorLanguage::isFollowingSystem());
    // The button names the system language in its own script, followed by the arrow that marks the
    // menu.
    EXPECT_EQ(one(picker, "languagePickerButton")->property("text").toString(),
        u"System Language (" % QuorLanguage::systemResolved().nativeName() % u")  ▾");

    choose("languageItem_tr");
    EXPECT_EQ(vm.shared().languageCode(), u"tr");
    EXPECT_EQ(QuorLanguage::storedPreferenceCode(), u"tr");
    EXPECT_EQ(one(one(s.view(), "tabSegment_settings"), "tabSegmentLabel")->property("text").toString(), u"Ayarlar");
    // Back to English for the tests that follow.
    s.window->actions()->setLanguage(QStringLiteral("en"));
}

} // namespace
