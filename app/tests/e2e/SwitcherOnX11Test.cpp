// The switcher on a real X11 desktop: XTest key presses go through the X server, the backend's
// grabs and the view model, and the window manager does what the switcher asks.
#include "app/overlays/AltTabOverlayController.h"
#include "app/tests/e2e/X11TestDesktop.h"
#include "app/viewmodel/StudioServices.h"
#include "app/viewmodel/StudioSwitcher.h"
#include "app/viewmodel/TabStudioViewModel.h"
#include "app/viewmodel/TabWindowListModel.h"

#include <gtest/gtest.h>

using namespace swivra;

namespace {

class NoPanel final : public AltTabOverlayController
{
public:
    void show(bool) override { shown = true; }
    void updateLayoutIfVisible() override { }
    bool hasPanel() const override { return shown; }
    void orderOutPanel() override { }
    bool shown = false;
};

class SwitcherOnX11 : public ::testing::Test, protected swivra::testing::X11TestDesktop
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(connect());
        for (const char *name : { "Alpha", "Beta", "Gamma" })
            windows.append(launch(QString::fromLatin1(name)));
        ASSERT_TRUE(settle([&] { return active() == windows.last(); }));
    }

    void TearDown() override { model.reset(); }

    TabStudioViewModel &start()
    {
        TabStudioDependencies dependencies = viewModelDependencies();
        dependencies.makeSwitcherOverlay = [](const SwitcherOverlayParts &) { return std::make_unique<NoPanel>(); };
        model = std::make_unique<TabStudioViewModel>(std::move(dependencies));
        return *model;
    }

    QStringList switcherTitles() const
    {
        QStringList titles;
        for (const TabWindowItem &item : model->switcher().switcherWindows())
            titles << item.title;
        return titles;
    }

    std::unique_ptr<TabStudioViewModel> model;
    QList<xcb_window_t> windows;
};

} // namespace

TEST_F(SwitcherOnX11, AltTabOpensTheSwitcherAndReleasingAltActivatesTheChosenWindow)
{
    TabStudioViewModel &vm = start();
    StudioSwitcher &switcher = vm.switcher();
    holdAltAndTab();
    ASSERT_TRUE(settle([&] { return switcher.isSwitcherVisible() && switcherTitles().size() >= 3; }));
    EXPECT_EQ(switcherTitles().mid(0, 3),
        (QStringList { QStringLiteral("Gamma"), QStringLiteral("Beta"), QStringLiteral("Alpha") }))
        << "recent use: the active window first";
    EXPECT_EQ(switcher.selectedSwitcherIndex(), 1);
    key(tab, true);
    key(tab, false);
    ASSERT_TRUE(settle([&] { return switcher.selectedSwitcherIndex() == 2; }));
    EXPECT_EQ(active(), windows[2]) << "the switcher never takes the focus while Alt is held";
    key(alt, false);
    ASSERT_TRUE(settle([&] { return active() == windows[0]; })) << "Alpha is chosen";
    EXPECT_FALSE(switcher.isSwitcherVisible());
}

TEST_F(SwitcherOnX11, AFastTapSwitchesToThePreviousWindow)
{
    TabStudioViewModel &vm = start();
    holdAltAndTab();
    key(alt, false);
    ASSERT_TRUE(settle([&] { return active() == windows[1]; })) << "Beta, the previously used window";
    EXPECT_FALSE(vm.switcher().isSwitcherVisible());
}

TEST_F(SwitcherOnX11, MMinimizesAndChoosingItAgainRestoresIt)
{
    TabStudioViewModel &vm = start();
    StudioSwitcher &switcher = vm.switcher();
    holdAltAndTab();
    ASSERT_TRUE(settle([&] { return switcher.isSwitcherVisible() && switcher.selectedSwitcherIndex() == 1; }));
    key(mKey, true);
    key(mKey, false);
    ASSERT_TRUE(settle([&] { return desktop->session().state()->record(windows[1])->hidden; })) << "Beta minimized";
    key(alt, false);

    // Beta is still listed (minimized); step to it and commit.
    ASSERT_TRUE(settle([&] { return !switcher.isSwitcherVisible(); }));
    holdAltAndTab();
    ASSERT_TRUE(
        settle([&] { return switcher.isSwitcherVisible() && switcherTitles().contains(QStringLiteral("Beta")); }));
    const int beta = int(switcherTitles().indexOf(QStringLiteral("Beta")));
    switcher.setSelectedSwitcherIndex(beta);
    key(alt, false);
    ASSERT_TRUE(settle([&] { return active() == windows[1]; }));
    EXPECT_FALSE(desktop->session().state()->record(windows[1])->hidden);
}

TEST_F(SwitcherOnX11, WClosesThroughTheWindowManagerAndQQuits)
{
    TabStudioViewModel &vm = start();
    StudioSwitcher &switcher = vm.switcher();
    constexpr uint8_t wKey = 25, qKey = 24;
    holdAltAndTab();
    ASSERT_TRUE(settle([&] { return switcher.isSwitcherVisible() && switcher.selectedSwitcherIndex() == 1; }));
    key(wKey, true);
    key(wKey, false);
    ASSERT_TRUE(settle([&] { return processes[1]->state() == QProcess::NotRunning; })) << "Beta closed its window";
    ASSERT_TRUE(settle([&] { return !switcherTitles().contains(QStringLiteral("Beta")); }));
    EXPECT_TRUE(switcher.isSwitcherVisible());

    const int alpha = int(switcherTitles().indexOf(QStringLiteral("Alpha")));
    ASSERT_GE(alpha, 0);
    switcher.setSelectedSwitcherIndex(alpha);
    key(qKey, true);
    key(qKey, false);
    ASSERT_TRUE(settle([&] { return processes[0]->state() == QProcess::NotRunning; })) << "Alpha quit";
    key(alt, false);
}

TEST_F(SwitcherOnX11, AWindowDestroyedWhileTheSwitcherIsOpenLeavesItWorking)
{
    TabStudioViewModel &vm = start();
    StudioSwitcher &switcher = vm.switcher();
    holdAltAndTab();
    ASSERT_TRUE(settle([&] { return switcher.isSwitcherVisible() && switcher.selectedSwitcherIndex() == 1; }));
    processes[1]->kill(); // Beta, the selected one, dies
    ASSERT_TRUE(settle([&] { return desktop->session().state()->record(windows[1]) == nullptr; }));
    key(tab, true);
    key(tab, false);
    key(alt, false);
    ASSERT_TRUE(settle([&] { return !switcher.isSwitcherVisible(); }));
    ASSERT_TRUE(settle([&] { return active() == windows[0] || active() == windows[2]; }))
        << "a window that still exists is active";
}

// Another program owns Alt+Tab: the tap cannot be made and the Option-Tab hot key cannot be had
// either (on X both are the same grab), so the view model says the tap is blocked for the settings
// to show, and Alt+Tab stays the other program's.
TEST_F(SwitcherOnX11, WhenAnotherProgramOwnsAltTabTheViewModelSaysSo)
{
    xcb_connection_t *other = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    for (const uint16_t locks : { uint16_t(0), uint16_t(XCB_MOD_MASK_LOCK), uint16_t(XCB_MOD_MASK_2),
             uint16_t(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2) }) {
        xcb_grab_key(other, 1, root, XCB_MOD_MASK_1 | locks, tab, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_grab_key(
            other, 1, root, XCB_MOD_MASK_1 | XCB_MOD_MASK_SHIFT | locks, tab, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    }
    std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));

    TabStudioViewModel &vm = start();
    ASSERT_TRUE(settle([&] { return vm.services().tapCreationBlockedDespiteAX(); })) << "the settings can say why";
    EXPECT_FALSE(vm.services().isAltTabTapActive());
    EXPECT_FALSE(vm.services().isCarbonAltTabFallbackActive()) << "the hot key could not take it either";

    // Alt+Tab now belongs to the other program: nothing opens.
    holdAltAndTab();
    key(alt, false);
    EXPECT_FALSE(settle([&] { return vm.switcher().isSwitcherVisible(); }, std::chrono::milliseconds(500)));

    // Alt+Super+W still opens the switcher, to browse; pressed again it closes.
    constexpr uint8_t super = 133, w = 25;
    const auto altSuperW = [&] {
        key(alt, true);
        key(super, true);
        key(w, true);
        key(w, false);
        key(super, false);
        key(alt, false);
    };
    altSuperW();
    ASSERT_TRUE(settle([&] { return vm.switcher().isSwitcherVisible(); }));
    EXPECT_GE(vm.switcher().switcherWindows().size(), 3);
    altSuperW();
    EXPECT_TRUE(settle([&] { return !vm.switcher().isSwitcherVisible(); }));
    xcb_disconnect(other);
}

// Another program owns only Alt+Shift+Tab: the tap (which needs both) is refused, and the
// Option-Tab hot key takes Alt+Tab in its place. Holding Alt and pressing Tab opens the switcher
// through it, Tab steps, and releasing Alt switches. Once the other program lets go, the retry
// makes the tap, the hot keys go, and Alt+Tab keeps working through the tap.
TEST_F(SwitcherOnX11, WhenTheTapIsRefusedTheOptionTabHotkeyTakesOver)
{
    xcb_connection_t *other = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    const uint16_t altShift = XCB_MOD_MASK_1 | XCB_MOD_MASK_SHIFT;
    xcb_grab_key(other, 1, root, altShift, tab, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));

    TabStudioViewModel &vm = start();
    StudioServices &services = vm.services();
    StudioSwitcher &switcher = vm.switcher();
    EXPECT_FALSE(services.isAltTabTapActive());
    EXPECT_TRUE(services.tapCreationBlockedDespiteAX());
    EXPECT_TRUE(services.isCarbonAltTabFallbackActive()) << "the Option-Tab hot key holds Alt+Tab";
    EXPECT_TRUE(services.isOptionTabAvailable());
    // What the permission watch does while the tap is blocked: try again. The refused tap must
    // not take the hot key's grab with it.
    services.applyServiceStates();
    ASSERT_TRUE(services.isCarbonAltTabFallbackActive());

    holdAltAndTab();
    ASSERT_TRUE(settle([&] { return switcher.isSwitcherVisible() && switcherTitles().size() >= 3; }));
    EXPECT_EQ(switcherTitles().mid(0, 3),
        (QStringList { QStringLiteral("Gamma"), QStringLiteral("Beta"), QStringLiteral("Alpha") }));
    EXPECT_EQ(switcher.selectedSwitcherIndex(), 1);
    key(tab, true);
    key(tab, false);
    ASSERT_TRUE(settle([&] { return switcher.selectedSwitcherIndex() == 2; })) << "Tab steps through the hot key";
    key(alt, false);
    ASSERT_TRUE(settle([&] { return !switcher.isSwitcherVisible() && active() == windows[0]; }))
        << "releasing Alt switches to Alpha (the release is polled without the tap)";

    // The other program lets go: the watch makes the tap within its period, and the hot keys go.
    xcb_ungrab_key(other, tab, root, altShift);
    std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    ASSERT_TRUE(settle([&] { return services.isAltTabTapActive(); }, std::chrono::seconds(5)));
    EXPECT_FALSE(services.isCarbonAltTabFallbackActive());
    EXPECT_FALSE(services.tapCreationBlockedDespiteAX());

    holdAltAndTab();
    ASSERT_TRUE(settle([&] { return switcher.isSwitcherVisible(); }))
        << "the hot keys that went left the tap's grab in place";
    key(alt, false);
    EXPECT_TRUE(settle([&] { return !switcher.isSwitcherVisible() && active() == windows[2]; }));
    xcb_disconnect(other);
}
