#pragma once

#include "app/viewmodel/TabStudioDependencies.h"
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
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <xcb/xtest.h>

namespace swivra::testing {

// The X11 desktop the end-to-end tests drive: the backend connected to the display of the test's
// virtual desktop, our test client's windows, and a second connection that types through XTest and
// asks the server who has the focus. The view model's executors and clock are the real ones.
class X11TestDesktop
{
public:
    static constexpr uint8_t alt = 64, tab = 23, mKey = 58;

    // Connects; false (with the reason reported) when there is no display or no backend.
    bool connect()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) {
            ADD_FAILURE() << "no DISPLAY";
            return false;
        }
        QuorLanguage::setCurrent(QuorLanguage::en);
        X11Desktop::Options options;
        options.userDefaults = std::make_shared<MemoryUserDefaults>();
        options.dataDirectories = { folder.path() };
        desktop = X11Desktop::connect(scheduler, options);
        input = xcb_connect(nullptr, nullptr);
        return desktop != nullptr;
    }

    // Kills the clients and lets the backend go; whatever uses the backend goes first.
    ~X11TestDesktop()
    {
        for (auto &process : processes) {
            process->kill();
            process->waitForFinished(2000);
        }
        desktop.reset();
        if (input)
            xcb_disconnect(input);
    }

    // A window of our test client titled and classed `name`; `more` are further client options;
    // `cap` bounds each wait (for the client's windows to be mapped, and for the first to be listed).
    xcb_window_t launch(
        const QString &name, const QStringList &more = {}, std::chrono::milliseconds cap = std::chrono::seconds(20))
    {
        auto process = std::make_unique<QProcess>();
        process->start(
            QCoreApplication::applicationDirPath() + QStringLiteral("/../backends/x11/swivra_x11_test_client"),
            QStringList { QStringLiteral("--title"), name, QStringLiteral("--class"), name } + more);
        EXPECT_TRUE(process->waitForStarted(5000));
        QByteArray line;
        waitUntil(
            [&] {
                process->waitForReadyRead(50);
                line += process->readAll();
                return line.contains('\n');
            },
            cap);
        const xcb_window_t window = line.trimmed().split(' ').value(1).toUInt();
        processes.push_back(std::move(process));
        settle([&] { return desktop->session().state()->record(window) != nullptr; }, cap);
        return window;
    }

    // Waits (bounded) until `condition` holds on a fresh read of the desktop.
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
    // The window that has the X input focus now.
    xcb_window_t focused() const
    {
        xcb_get_input_focus_reply_t *reply = xcb_get_input_focus_reply(input, xcb_get_input_focus(input), nullptr);
        const xcb_window_t window = reply ? reply->focus : XCB_WINDOW_NONE;
        std::free(reply);
        return window;
    }
    // A key press or release through XTest, delivered before this returns.
    void key(uint8_t code, bool press)
    {
        xcb_test_fake_input(input, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        std::free(xcb_get_input_focus_reply(input, xcb_get_input_focus(input), nullptr));
    }

    // Holds Alt (it stays down) and presses Tab once.
    void holdAltAndTab()
    {
        key(alt, true);
        key(tab, true);
        key(tab, false);
    }

    std::shared_ptr<QuorAppLogger> logger()
    {
        return std::make_shared<QuorAppLogger>(QuorAppLogger::Options {
            .appName = QStringLiteral("Swivra"), .directory = folder.filePath(QStringLiteral("logs")) });
    }

    // A view model's dependencies over this desktop, its clock and executors; the overlays are
    // the caller's.
    TabStudioDependencies viewModelDependencies()
    {
        return {
            .platform = *desktop,
            .scheduler = scheduler,
            .accessibilityExecutor = accessibilityExecutor,
            .thumbnailExecutor = thumbnailExecutor,
            .utilityExecutor = utilityExecutor,
            .configStore = TabConfigStore(folder.path()),
            .logger = logger(),
        };
    }

    QTemporaryDir folder;
    QtScheduler scheduler;
    ThreadPoolExecutor accessibilityExecutor { scheduler, 8 };
    SerialExecutor thumbnailExecutor { scheduler };
    SerialExecutor utilityExecutor { scheduler };
    std::shared_ptr<X11Desktop> desktop;
    xcb_connection_t *input = nullptr;
    std::vector<std::unique_ptr<QProcess>> processes;
};

} // namespace swivra::testing
