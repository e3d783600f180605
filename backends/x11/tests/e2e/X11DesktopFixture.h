/*
 * Shares a live X11 desktop among the end-to-end tests and drives helper client processes and
 * synthetic input against it. SetUp builds a scheduler, connects the desktop with in-memory
 * defaults and a temporary data folder, and opens a second XCB connection for input; TearDown
 * releases held keys, kills clients and drops the desktop before the scheduler it was built on.
 * launch() reads the client's "ready" line to learn its window ids, then waits through settle()
 * until every id appears in entry(). settle() syncs the session before each condition check, so
 * conditions see fresh server state.
 */
#pragma once

#include "backends/x11/X11Desktop.h"
#include "backends/x11/X11Session.h"
#include "core/async/QtScheduler.h"
#include "kit/foundation/MemoryUserDefaults.h"
#include "platform/WindowServer.h"
#include "testing/EventLoopWait.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <xcb/xtest.h>

using namespace swivra;

// The X11 desktop under test on the virtual display the wrapper started (Xvfb, openbox, tint2),
// with helpers to start our test client and to press keys through XTest.
class X11DesktopTest : public ::testing::Test
{
protected:
    // Clients are kept behind unique_ptr so references handed out by launch() stay valid as the
    // list grows.
    struct Client
    {
        std::unique_ptr<QProcess> process;
        // Window ids in the order the client reported them on its ready line.
        QList<xcb_window_t> windows;
        qint32 pid = 0;
    };

    void SetUp() override
    {
        // Without DISPLAY no server is available, so the test stops at once with a hint on how to
        // run it.
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "run under scripts/run-desktop.sh";
        scheduler = std::make_unique<QtScheduler>();
        X11Desktop::Options options;
        options.userDefaults = std::make_shared<MemoryUserDefaults>();
        // A fresh temporary folder per test keeps desktop entries and autostart files from leaking
        // between tests.
        options.dataDirectories = { dataDir.path() };
        options.autostartFolder = dataDir.path() + QStringLiteral("/autostart");
        desktop = X11Desktop::connect(*scheduler, options);
        ASSERT_TRUE(desktop);
        // A separate connection so faked input and pointer warps do not share a request stream
        // with the desktop's own session.
        input = xcb_connect(nullptr, nullptr);
        ASSERT_FALSE(xcb_connection_has_error(input));
    }

    void TearDown() override
    {
        // Keys still held would stay pressed on the shared server and disturb the next test.
        releaseAllKeys();
        for (auto &client : clients) {
            client->process->kill();
            // Waits up to two seconds for each killed client so it is gone before the desktop
            // disconnects.
            client->process->waitForFinished(2000);
        }
        clients.clear();
        // The desktop was connected with a reference to the scheduler, so it must go first.
        desktop.reset();
        scheduler.reset();
        if (input)
            xcb_disconnect(input);
    }

    // Starts the test client and waits until its windows are mapped and listed.
    Client &launch(const QStringList &arguments)
    {
        auto client = std::make_unique<Client>();
        client->process = std::make_unique<QProcess>();
        // Only stderr is forwarded to the test output; stdout stays piped so the ready line can be
        // read.
        client->process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        client->process->start(QStringLiteral(SWIVRA_X11_TEST_CLIENT), arguments);
        EXPECT_TRUE(client->process->waitForStarted(5000));
        client->pid = qint32(client->process->processId());
        QByteArray line;
        // Output can arrive in pieces, so chunks polled every 50 ms are gathered until a newline
        // appears, with up to 60 seconds for the client to start.
        waitUntil(
            [&] {
                client->process->waitForReadyRead(50);
                line += client->process->readAll();
                return line.contains('\n');
            },
            std::chrono::seconds(60));
        // The line must read "ready" followed by decimal window ids separated by spaces; a bad
        // line is reported but the window ids still parsed.
        const QList<QByteArray> words = line.trimmed().split(' ');
        EXPECT_EQ(words.value(0), QByteArray("ready")) << line.constData();
        for (qsizetype i = 1; i < words.size(); ++i)
            client->windows.append(xcb_window_t(words[i].toUInt()));
        clients.push_back(std::move(client));
        Client &made = *clients.back();
        // A window counts as listed only when the window list has an entry for it.
        EXPECT_TRUE(settle([&] {
            for (xcb_window_t w : made.windows)
                if (!entry(w))
                    return false;
            return true;
        })) << "the client's windows are listed";
        return made;
    }

    // Runs the event loop (and lets the session read the server) until `condition` holds.
    bool settle(const std::function<bool()> &condition, std::chrono::milliseconds cap = std::chrono::seconds(10))
    {
        return waitUntil(
            [&] {
                // Each poll lets the session read pending server events, so the condition sees the
                // latest state.
                desktop->session().sync();
                return condition();
            },
            cap);
    }

    // Takes a new snapshot on every call and scans it linearly, so it reflects the server at that
    // moment; a failed list and an unknown window both give nullopt.
    std::optional<WindowServerEntry> entry(xcb_window_t window) const
    {
        const auto list = desktop->windowServer().copyWindowList(WindowServer::ListOption::allWindows);
        if (!list)
            return std::nullopt;
        for (const WindowServerEntry &each : *list)
            if (each.windowNumber == window)
                return each;
        return std::nullopt;
    }

    xcb_window_t activeWindow() const { return desktop->session().state()->activeWindow; }

    void key(uint8_t keyCode, bool press)
    {
        // XTest injects the key as if typed; time and root position are left to the server.
        xcb_test_fake_input(
            input, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keyCode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(input);
        // The round trip makes sure the server has processed the event before the caller goes on.
        xcb_aux_sync();
        // Held codes are tracked so TearDown can release whatever a test left pressed; std::erase
        // drops every copy of the code.
        if (press)
            held.push_back(keyCode);
        else
            std::erase(held, keyCode);
    }
    void stroke(uint8_t keyCode)
    {
        key(keyCode, true);
        key(keyCode, false);
    }
    void releaseAllKeys()
    {
        // Copied first because key() removes entries from held while the loop runs.
        const std::vector<uint8_t> down = held;
        for (uint8_t code : down)
            key(code, false);
    }
    // GetInputFocus is used only as a round trip: its reply arrives after the server has handled
    // every earlier request, and it is freed unread.
    void xcb_aux_sync() { std::free(xcb_get_input_focus_reply(input, xcb_get_input_focus(input), nullptr)); }

    // X key codes on the virtual display, each kernel key number plus 8.
    static constexpr uint8_t altKey = 64, tabKey = 23, shiftKey = 50, escapeKey = 9, wKey = 25, superKey = 133;

    QTemporaryDir dataDir;
    std::unique_ptr<QtScheduler> scheduler;
    std::shared_ptr<X11Desktop> desktop;
    xcb_connection_t *input = nullptr;
    std::vector<std::unique_ptr<Client>> clients;
    std::vector<uint8_t> held;
};
