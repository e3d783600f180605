/*
 * Tests the simulated desktop's screen capture: listing shareable windows under exclusion options,
 * drawing one window into an image of a requested size, the cases that yield no image, and
 * completions delayed by a capture latency. Two helpers wrap the callback-based fetch and capture
 * calls, check that the callback ran once before the call returned, and hand back its answer. Each
 * test builds a fresh SimTestWorld, changes windows, permissions or latency, then checks the
 * answers and the desktop's log of capture requests.
 */
#include "SimTestWorld.h"
#include "platform/ScreenCapture.h"

#include <gtest/gtest.h>

using namespace swivra;

using namespace std::chrono_literals;
using W = SimTestWorld;

namespace {

// With no latency set the callback runs inside fetchShareableContent; if it were deferred or never
// ran, calls stays 0, the test records a failure and an empty optional is returned.
std::optional<QList<ShareableWindow>> shareable(SimDesktop &desktop, ScreenCapture::ContentOptions options = {})
{
    std::optional<QList<ShareableWindow>> answer;
    int calls = 0;
    desktop.screenCapture().fetchShareableContent(options, [&](std::optional<QList<ShareableWindow>> content) {
        answer = std::move(content);
        ++calls;
    });
    EXPECT_EQ(calls, 1);
    return answer;
}

// Only the window ID is filled in the ShareableWindow passed on; its other fields keep their
// defaults. The same once-and-synchronous check as above applies.
std::optional<QImage> capture(SimDesktop &desktop, quint32 windowID, QSize size)
{
    std::optional<QImage> answer;
    int calls = 0;
    desktop.screenCapture().captureWindow(ShareableWindow { windowID }, size, [&](std::optional<QImage> image) {
        answer = std::move(image);
        ++calls;
    });
    EXPECT_EQ(calls, 1);
    return answer;
}

// Keeps the listing's order, so indexOf on the result matches positions in the original list.
QList<quint32> ids(const QList<ShareableWindow> &windows)
{
    QList<quint32> listed;
    for (const ShareableWindow &window : windows)
        listed << window.windowID;
    return listed;
}

TEST(SimScreenCapture, ListsTheServersWindowsWithTheChosenExclusions)
{
    W w;
    const qint32 finder = w.desktop->addApplication({ .localizedName = QStringLiteral("Finder") });
    // A screen-sized desktop-element window at a very low layer, owned by a newly added
    // application, used to check the desktop-window exclusion.
    const quint32 desktopPicture = w.desktop->addWindow(
        { .ownerPID = finder, .frame = QRectF(0, 0, 1440, 900), .layer = -2147483623, .isDesktopElement = true });
    // A window the window server does not list is left out even when no options are given.
    w.desktop->updateWindow(W::editorSecond, [](SimWindow &window) { window.isListedByWindowServer = false; });

    // Default options exclude neither desktop elements nor minimized windows.
    const QList<ShareableWindow> all = *shareable(*w.desktop);
    EXPECT_TRUE(ids(all).contains(desktopPicture));
    EXPECT_TRUE(ids(all).contains(W::mailMinimized));
    EXPECT_FALSE(ids(all).contains(W::editorSecond));
    const ShareableWindow inbox = all[ids(all).indexOf(W::mailMain)];
    // The whole record is compared: ID, frame, title, owner PID and the final boolean.
    EXPECT_EQ(inbox,
        (ShareableWindow { W::mailMain, QRectF(200, 120, 800, 600), QStringLiteral("Inbox"), W::mailPID, true }));

    // With both options set, the desktop element and the minimized window drop out while an
    // ordinary on-screen window stays.
    const QList<ShareableWindow> some
        = *shareable(*w.desktop, { .excludeDesktopWindows = true, .onScreenWindowsOnly = true });
    EXPECT_FALSE(ids(some).contains(desktopPicture));
    EXPECT_FALSE(ids(some).contains(W::mailMinimized));
    EXPECT_TRUE(ids(some).contains(W::mailMain));
}

TEST(SimScreenCapture, DrawsTheWindowAtTheRequestedSizeKeepingItsShape)
{
    W w;
    w.desktop->updateWindow(W::mailMain, [](SimWindow &window) {
        window.frame.setSize(QSizeF(800, 400));
        window.color = QColor(200, 40, 40);
    });
    // The 800x400 frame is fitted into 400x400 at scale 0.5, giving a 400x200 area centred
    // vertically over rows 100 to 300. Rows 5 and 395 fall outside it, and (200, 290) lies near
    // its bottom, below the title bar.
    const auto image = capture(*w.desktop, W::mailMain, QSize(400, 400));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(400, 400));
    EXPECT_EQ(image->pixelColor(5, 5).alpha(), 0) << "outside the fitted window it is transparent";
    EXPECT_EQ(image->pixelColor(5, 395).alpha(), 0);
    const QColor body = image->pixelColor(200, 290);
    EXPECT_EQ(body, QColor(200, 40, 40)) << "the window's own colour below the title bar";

    const auto small = capture(*w.desktop, W::editorMain, QSize(160, 100));
    EXPECT_EQ(small->size(), QSize(160, 100));
    // The two editor windows are expected to produce different pixels at the same size; the
    // message attributes this to their titles.
    const auto other = capture(*w.desktop, W::editorSecond, QSize(160, 100));
    EXPECT_NE(*small, *other) << "the title tells windows apart";
}

TEST(SimScreenCapture, AMegabyteTitleIsDrawnWithoutTrouble)
{
    W w;
    // A title of 2M characters; only the fact that an image comes back is checked.
    w.desktop->updateWindow(
        W::mailMain, [](SimWindow &window) { window.title = QString(2 * 1024 * 1024, QLatin1Char('x')); });
    EXPECT_TRUE(capture(*w.desktop, W::mailMain, QSize(560, 420)));
}

// One way for a capture to fail: label names the instance, stage changes the desktop before the
// request, and window and size form the request itself.
struct FailureCase
{
    const char *label;
    std::function<void(SimDesktop &)> stage;
    quint32 window;
    QSize size;
};

class SimCaptureFailures : public ::testing::TestWithParam<FailureCase>
{
};

// Besides no image, the desktop must still log the request and mark it unsuccessful.
TEST_P(SimCaptureFailures, AnswerAbsent)
{
    const FailureCase &c = GetParam();
    W w;
    c.stage(*w.desktop);
    EXPECT_FALSE(capture(*w.desktop, c.window, c.size));
    EXPECT_FALSE(w.desktop->captureRequests().last().succeeded);
}

// Cases: screen recording denied, window marked not capturable, window removed, an ID never added,
// and a zero-width size.
INSTANTIATE_TEST_SUITE_P(Cases, SimCaptureFailures,
    ::testing::Values(FailureCase { "withoutScreenRecording", [](SimDesktop &d) { d.setScreenRecordingGranted(false); },
                          W::mailMain, QSize(100, 100) },
        FailureCase { "notCapturable",
            [](SimDesktop &d) { d.updateWindow(W::mailMain, [](SimWindow &window) { window.isCapturable = false; }); },
            W::mailMain, QSize(100, 100) },
        FailureCase { "gone", [](SimDesktop &d) { d.removeWindow(W::mailMain); }, W::mailMain, QSize(100, 100) },
        FailureCase { "unknown", [](SimDesktop &) {}, 999999, QSize(100, 100) },
        FailureCase { "emptySize", [](SimDesktop &) {}, W::mailMain, QSize(0, 80) }),
    byLabel);

// Availability is restored before permission is revoked, so the second check fails on the
// permission alone.
TEST(SimScreenCapture, ContentCannotBeListedWithoutPermissionOrWhenStaged)
{
    W w;
    w.desktop->setShareableContentAvailable(false);
    EXPECT_FALSE(shareable(*w.desktop));
    w.desktop->setShareableContentAvailable(true);
    w.desktop->setScreenRecordingGranted(false);
    EXPECT_FALSE(shareable(*w.desktop));
}

// With a 40 ms latency both callbacks wait for the scheduler. The world's clock starts at 1000 ms
// of uptime, so both complete at 1040 ms.
TEST(SimScreenCapture, WithALatencyCompletionsArriveOnTheSchedulersClock)
{
    W w;
    w.desktop->setCaptureLatency(40ms);
    QList<std::chrono::milliseconds> finished;
    for (quint32 window : { W::mailMain, W::editorMain })
        w.desktop->screenCapture().captureWindow(
            ShareableWindow { window }, QSize(120, 80), [&](std::optional<QImage> image) {
                EXPECT_TRUE(image);
                finished << w.clock.uptime();
            });
    // Nothing completes synchronously once a latency is set.
    EXPECT_TRUE(finished.isEmpty());
    // At 39 ms both are still pending; the final 1 ms reaches the full latency and both fire in
    // the same advance.
    w.clock.advance(39ms);
    EXPECT_TRUE(finished.isEmpty());
    w.clock.advance(1ms);
    EXPECT_EQ(finished, (QList<std::chrono::milliseconds> { 1040ms, 1040ms }));
    const QList<SimCaptureRequest> requests = w.desktop->captureRequests();
    ASSERT_EQ(requests.size(), 2);
    // The logged request carries the submission time (1000 ms), not the completion time, together
    // with the success flag.
    EXPECT_EQ(requests[0], (SimCaptureRequest { W::mailMain, QSize(120, 80), 1000ms, true }));
}

} // namespace
