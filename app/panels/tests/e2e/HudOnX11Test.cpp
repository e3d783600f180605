// The switcher HUD's real panel on a real X11 desktop (Xvfb, openbox, tint2): XTest Alt+Tab goes
// through the X server, the backend's grabs and the view model, and the panel shows over the
// focused application without taking the focus.

#include "app/panels/QuickAltTabOverlayController.h"
#include "app/panels/QuickDockPreviewController.h"
#include "app/panels/StudioPanels.h"
#include "app/viewmodel/StudioSwitcher.h"
#include "app/viewmodel/TabStudioViewModel.h"
#include "backends/x11/X11Desktop.h"
#include "backends/x11/X11Session.h"
#include "core/async/QtScheduler.h"
#include "core/async/SerialExecutor.h"
#include "core/async/ThreadPoolExecutor.h"
#include "kit/foundation/MemoryUserDefaults.h"
#include "kit/localization/QuorLanguage.h"
#include "kit/logging/QuorAppLogger.h"
#include "testing/EventLoopWait.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <xcb/xtest.h>

Q_IMPORT_QML_PLUGIN(SwivraPlugin)

using namespace swivra;

namespace {

class HudOnX11 : public ::testing::Test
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
        // For measuring by hand: SWIVRA_E2E_EXTRA_WINDOWS more windows behind the three.
        if (const int extra = qEnvironmentVariableIntValue("SWIVRA_E2E_EXTRA_WINDOWS"); extra > 0) {
            launch(QStringLiteral("Filler"), { QStringLiteral("--windows"), QString::number(extra) });
            // Every one mapped and managed before the sessions (a new window takes the focus).
            ASSERT_TRUE(settle([&] { return desktop->session().state()->frontToBack.size() >= extra; }));
        }
        for (const char *name : { "Alpha", "Beta", "Gamma" })
            windows.append(launch(QString::fromLatin1(name)));
        ASSERT_TRUE(settle([&] { return active() == windows.last(); }));
        panels = std::make_unique<StudioPanels>(engine, desktop->displays());
        model = std::make_unique<TabStudioViewModel>(TabStudioDependencies {
            .platform = *desktop,
            .scheduler = scheduler,
            .accessibilityExecutor = accessibilityExecutor,
            .thumbnailExecutor = thumbnailExecutor,
            .utilityExecutor = utilityExecutor,
            .configStore = TabConfigStore(folder.path()),
            .logger = std::make_shared<QuorAppLogger>(QuorAppLogger::Options {
                .appName = QStringLiteral("Swivra"), .directory = folder.filePath(QStringLiteral("logs")) }),
            .makeSwitcherOverlay
            = [this](const SwitcherOverlayParts &parts) { return panels->makeSwitcherOverlay(parts); },
            .makeDockPreviewOverlay
            = [this](const DockPreviewOverlayParts &parts) { return panels->makeDockPreviewOverlay(parts); },
        });
        // The panel has rendered once, off screen, before the first session.
        ASSERT_TRUE(waitUntil([&] { return hud().panel().hasRendered(); }));
    }

    void TearDown() override
    {
        model.reset();
        panels.reset();
        for (auto &process : processes) {
            process->kill();
            process->waitForFinished(2000);
        }
        desktop.reset();
        if (input)
            xcb_disconnect(input);
    }

    QuickAltTabOverlayController &hud() { return *panels->switcherOverlay(); }

    xcb_window_t launch(const QString &name, const QStringList &more = {})
    {
        auto process = std::make_unique<QProcess>();
        process->start(
            QCoreApplication::applicationDirPath() + QStringLiteral("/../backends/x11/swivra_x11_test_client"),
            QStringList { QStringLiteral("--title"), name, QStringLiteral("--class"), name } + more);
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

    bool settle(const std::function<bool()> &condition)
    {
        return waitUntil([&] {
            desktop->session().sync();
            return condition();
        });
    }
    xcb_window_t active() const { return desktop->session().state()->activeWindow; }
    // The window that has the X input focus now.
    xcb_window_t focused() const
    {
        xcb_get_input_focus_reply_t *reply = xcb_get_input_focus_reply(input, xcb_get_input_focus(input), nullptr);
        const xcb_window_t window = reply ? reply->focus : XCB_WINDOW_NONE;
        std::free(reply);
        return window;
    }
    void key(uint8_t code, bool press)
    {
        xcb_test_fake_input(input, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        std::free(xcb_get_input_focus_reply(input, xcb_get_input_focus(input), nullptr));
    }

    static constexpr uint8_t alt = 64, tab = 23;

    QTemporaryDir folder;
    QtScheduler scheduler;
    ThreadPoolExecutor accessibilityExecutor { scheduler, 8 };
    SerialExecutor thumbnailExecutor { scheduler };
    SerialExecutor utilityExecutor { scheduler };
    QQmlEngine engine;
    std::shared_ptr<X11Desktop> desktop;
    std::unique_ptr<StudioPanels> panels;
    std::unique_ptr<TabStudioViewModel> model;
    xcb_connection_t *input = nullptr;
    std::vector<std::unique_ptr<QProcess>> processes;
    QList<xcb_window_t> windows;
};

} // namespace

// Twenty Alt+Tab sessions in a row (SWIVRA_E2E_SESSIONS to measure more): each shows the panel with
// every window while the application the user works in keeps the focus, and releasing Alt brings
// the previous window forward. The time from the injected Tab to the panel's first frame is printed
// for the record.
TEST_F(HudOnX11, TheHudShowsOverTheFocusedWindowWithoutTakingTheFocus)
{
    StudioSwitcher &switcher = model->switcher();
    QuorOverlayPanel &panel = hud().panel();
    qint64 swappedAt = 0;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&panel, &QQuickWindow::frameSwapped, &panel, [&] {
        if (!swappedAt)
            swappedAt = clock.nsecsElapsed();
    });
    std::vector<double> firstFrameMs;
    const int sessions = std::max(20, qEnvironmentVariableIntValue("SWIVRA_E2E_SESSIONS"));
    for (int session = 0; session < sessions; ++session) {
        const xcb_window_t before = active();
        const xcb_window_t focusBefore = focused();
        key(alt, true);
        swappedAt = 0;
        const qint64 pressedAt = clock.nsecsElapsed();
        key(tab, true);
        key(tab, false);
        ASSERT_TRUE(waitUntil([&] { return switcher.isSwitcherVisible() && panel.isShown() && swappedAt != 0; }))
            << "session " << session;
        firstFrameMs.push_back(double(swappedAt - pressedAt) / 1e6);
        EXPECT_GE(switcher.switcherWindows().size(), 3);
        // While Alt is held the focused application keeps the keyboard and stays active.
        EXPECT_EQ(active(), before) << "session " << session;
        EXPECT_NE(focused(), xcb_window_t(panel.winId())) << "session " << session;
        EXPECT_EQ(focused(), focusBefore) << "session " << session;
        const std::optional<TabWindowItem> chosen = switcher.selectedSwitcherWindow();
        ASSERT_TRUE(chosen);
        key(alt, false);
        // The chosen window comes forward (and the next session starts from it).
        ASSERT_TRUE(settle([&] { return !switcher.isSwitcherVisible() && active() == chosen->windowNumber; }))
            << "session " << session;
        EXPECT_FALSE(panel.isVisible());
    }
    std::sort(firstFrameMs.begin(), firstFrameMs.end());
    const auto at = [&](double p) { return firstFrameMs[size_t(p * double(firstFrameMs.size() - 1) + 0.5)]; };
    std::printf("Alt+Tab → first HUD frame, %lld windows, %zu sessions: median %.2f ms, p95 %.2f ms, p99 %.2f ms, "
                "max %.2f ms\n",
        qlonglong(switcher.switcherWindows().size()), firstFrameMs.size(), at(0.5), at(0.95), at(0.99),
        firstFrameMs.back());
}

// Resting the pointer on a window's button in the taskbar (tint2 says where it drew it) opens the
// Dock strip with that application's window beside it; it never takes the focus either.
TEST_F(HudOnX11, RestingOnATaskbarButtonOpensTheStrip)
{
    std::optional<QRect> button;
    ASSERT_TRUE(settle([&] {
        const auto *record = desktop->session().state()->record(windows[0]);
        button = record ? record->iconGeometry : std::nullopt;
        return button.has_value() && !button->isEmpty();
    })) << "tint2 names where it drew the window's button";
    const xcb_window_t focusBefore = focused();
    const QPoint middle = button->center();
    xcb_test_fake_input(
        input, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, XCB_NONE, int16_t(middle.x() - 3), int16_t(middle.y()), 0);
    xcb_test_fake_input(
        input, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, XCB_NONE, int16_t(middle.x()), int16_t(middle.y()), 0);
    std::free(xcb_get_input_focus_reply(input, xcb_get_input_focus(input), nullptr));
    QuickDockPreviewController &strip = *panels->dockPreviewOverlay();
    ASSERT_TRUE(waitUntil([&] { return strip.isPanelVisible(); })) << "the strip opens after the hover delay";
    EXPECT_EQ(focused(), focusBefore);
    // Beside the button, on the screen.
    const QRect frame = strip.panel().contentGeometry();
    EXPECT_GT(frame.width(), 0);
    EXPECT_LE(std::abs(frame.center().x() - middle.x()), frame.width() / 2 + 14);
}

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    // The real display: the panels are X windows here.
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
