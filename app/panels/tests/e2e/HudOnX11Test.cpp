// The switcher HUD's real panel on a real X11 desktop (Xvfb, openbox, tint2): XTest Alt+Tab goes
// through the X server, the backend's grabs and the view model, and the panel shows over the
// focused application without taking the focus.

#include "app/panels/QuickAltTabOverlayController.h"
#include "app/panels/QuickDockPreviewController.h"
#include "app/panels/StudioPanels.h"
#include "app/tests/e2e/X11TestDesktop.h"
#include "app/viewmodel/StudioSwitcher.h"
#include "app/viewmodel/TabStudioViewModel.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(SwivraPlugin)

using namespace swivra;

namespace {

class HudOnX11 : public ::testing::Test, protected swivra::testing::X11TestDesktop
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(connect());
        // For measuring by hand: SWIVRA_E2E_EXTRA_WINDOWS more windows behind the three.
        if (const int extra = qEnvironmentVariableIntValue("SWIVRA_E2E_EXTRA_WINDOWS"); extra > 0) {
            // A thousand windows take the window manager of a busy machine many seconds.
            const std::chrono::minutes cap(10);
            const qint64 startedAt = QDateTime::currentMSecsSinceEpoch();
            launch(QStringLiteral("Filler"), { QStringLiteral("--windows"), QString::number(extra) }, cap);
            // Every one mapped and managed before the sessions (a new window takes the focus).
            ASSERT_TRUE(settle([&] { return desktop->session().state()->frontToBack.size() >= extra; }, cap));
            const qint64 listedAt = QDateTime::currentMSecsSinceEpoch();
            std::printf("%d windows: the client started at %lld, all listed by us at %lld (+%lld ms)\n", extra,
                qlonglong(startedAt), qlonglong(listedAt), qlonglong(listedAt - startedAt));
        }
        for (const char *name : { "Alpha", "Beta", "Gamma" })
            windows.append(launch(QString::fromLatin1(name)));
        ASSERT_TRUE(settle([&] { return active() == windows.last(); }));
        panels = std::make_unique<StudioPanels>(engine, desktop->displays());
        TabStudioDependencies dependencies = viewModelDependencies();
        dependencies.makeSwitcherOverlay
            = [this](const SwitcherOverlayParts &parts) { return panels->makeSwitcherOverlay(parts); };
        dependencies.makeDockPreviewOverlay
            = [this](const DockPreviewOverlayParts &parts) { return panels->makeDockPreviewOverlay(parts); };
        model = std::make_unique<TabStudioViewModel>(std::move(dependencies));
        // The panel has rendered once, off screen, before the first session.
        ASSERT_TRUE(waitUntil([&] { return hud().panel().hasRendered(); }));
    }

    void TearDown() override
    {
        model.reset();
        panels.reset();
    }

    QuickAltTabOverlayController &hud() { return *panels->switcherOverlay(); }

    QQmlEngine engine;
    std::unique_ptr<StudioPanels> panels;
    std::unique_ptr<TabStudioViewModel> model;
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
