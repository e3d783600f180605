// The switcher on a real X11 desktop: XTest key presses go through the X server, the backend's
// grabs and the view model, and the window manager does what the switcher asks.
#include "app/overlays/AltTabOverlayController.h"
#include "app/viewmodel/StudioSwitcher.h"
#include "app/viewmodel/TabStudioViewModel.h"
#include "app/viewmodel/TabWindowListModel.h"
#include "backends/x11/X11Desktop.h"
#include "backends/x11/X11Session.h"
#include "core/async/QtScheduler.h"
#include "core/async/SerialExecutor.h"
#include "core/async/ThreadPoolExecutor.h"
#include "kit/foundation/MemoryUserDefaults.h"
#include "kit/localization/QuorLanguage.h"
#include "kit/logging/QuorAppLogger.h"
#include "testing/EventLoopWait.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <xcb/xtest.h>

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

class SwitcherOnX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"));
        QuorLanguage::setCurrent(QuorLanguage::en);
        X11Desktop::Options options;
        options.userDefaults = std::make_shared<MemoryUserDefaults>();
        options.dataDirectories = { folder.path() };
        desktop = X11Desktop::connect(scheduler, options);
        ASSERT_TRUE(desktop);
        input = xcb_connect(nullptr, nullptr);
        for (const char *name : { "Alpha", "Beta", "Gamma" })
            windows.append(launch(QString::fromLatin1(name)));
        ASSERT_TRUE(settle([&] { return active() == windows.last(); }));
    }

    void TearDown() override
    {
        model.reset();
        for (auto &process : processes) {
            process->kill();
            process->waitForFinished(2000);
        }
        desktop.reset();
        xcb_disconnect(input);
    }

    TabStudioViewModel &start()
    {
        TabStudioDependencies dependencies {
            .platform = *desktop,
            .scheduler = scheduler,
            .accessibilityExecutor = accessibilityExecutor,
            .thumbnailExecutor = thumbnailExecutor,
            .utilityExecutor = utilityExecutor,
            .configStore = TabConfigStore(folder.path()),
            .logger = std::make_shared<QuorAppLogger>(QuorAppLogger::Options {
                .appName = QStringLiteral("Swivra"), .directory = folder.filePath(QStringLiteral("logs")) }),
            .makeSwitcherOverlay = [](const SwitcherOverlayParts &) { return std::make_unique<NoPanel>(); },
            .makeDockPreviewOverlay = {},
        };
        model = std::make_unique<TabStudioViewModel>(std::move(dependencies));
        return *model;
    }

    xcb_window_t launch(const QString &name)
    {
        auto process = std::make_unique<QProcess>();
        process->start(
            QCoreApplication::applicationDirPath() + QStringLiteral("/../backends/x11/swivra_x11_test_client"),
            { QStringLiteral("--title"), name, QStringLiteral("--class"), name });
        EXPECT_TRUE(process->waitForStarted(5000));
        QByteArray line;
        waitUntil([&] {
            process->waitForReadyRead(50);
            line += process->readAll();
            return line.contains('\n');
        });
        const xcb_window_t window = line.trimmed().split(' ').value(1).toUInt();
        processes.push_back(std::move(process));
        settle([&] { return desktop->session().state()->record(window) != nullptr; });
        return window;
    }

    bool settle(const std::function<bool()> &condition, std::chrono::milliseconds cap = std::chrono::seconds(20))
    {
        return waitUntil(
            [&] {
                desktop->session().sync();
                return condition();
            },
            cap);
    }
    xcb_window_t active() const { return desktop->session().state()->activeWindow; }
    void key(uint8_t code, bool press)
    {
        xcb_test_fake_input(input, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        std::free(xcb_get_input_focus_reply(input, xcb_get_input_focus(input), nullptr));
    }
    QStringList switcherTitles() const
    {
        QStringList titles;
        for (const TabWindowItem &item : model->switcher().switcherWindows())
            titles << item.title;
        return titles;
    }

    static constexpr uint8_t alt = 64, tab = 23, mKey = 58;

    QTemporaryDir folder;
    QtScheduler scheduler;
    ThreadPoolExecutor accessibilityExecutor { scheduler, 8 };
    SerialExecutor thumbnailExecutor { scheduler };
    SerialExecutor utilityExecutor { scheduler };
    std::shared_ptr<X11Desktop> desktop;
    std::unique_ptr<TabStudioViewModel> model;
    xcb_connection_t *input = nullptr;
    std::vector<std::unique_ptr<QProcess>> processes;
    QList<xcb_window_t> windows;
};

} // namespace

TEST_F(SwitcherOnX11, AltTabOpensTheSwitcherAndReleasingAltActivatesTheChosenWindow)
{
    TabStudioViewModel &vm = start();
    StudioSwitcher &switcher = vm.switcher();
    key(alt, true);
    key(tab, true);
    key(tab, false);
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
    key(alt, true);
    key(tab, true);
    key(tab, false);
    key(alt, false);
    ASSERT_TRUE(settle([&] { return active() == windows[1]; })) << "Beta, the previously used window";
    EXPECT_FALSE(vm.switcher().isSwitcherVisible());
}

TEST_F(SwitcherOnX11, MMinimizesAndChoosingItAgainRestoresIt)
{
    TabStudioViewModel &vm = start();
    StudioSwitcher &switcher = vm.switcher();
    key(alt, true);
    key(tab, true);
    key(tab, false);
    ASSERT_TRUE(settle([&] { return switcher.isSwitcherVisible() && switcher.selectedSwitcherIndex() == 1; }));
    key(mKey, true);
    key(mKey, false);
    ASSERT_TRUE(settle([&] { return desktop->session().state()->record(windows[1])->hidden; })) << "Beta minimized";
    key(alt, false);

    // Beta is still listed (minimized); step to it and commit.
    ASSERT_TRUE(settle([&] { return !switcher.isSwitcherVisible(); }));
    key(alt, true);
    key(tab, true);
    key(tab, false);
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
    key(alt, true);
    key(tab, true);
    key(tab, false);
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
    key(alt, true);
    key(tab, true);
    key(tab, false);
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
    key(alt, true);
    key(tab, true);
    key(tab, false);
    key(alt, false);
    EXPECT_FALSE(settle([&] { return vm.switcher().isSwitcherVisible(); }, std::chrono::milliseconds(500)));
    xcb_disconnect(other);
}
