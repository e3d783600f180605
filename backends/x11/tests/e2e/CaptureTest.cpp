/*
 * End-to-end checks of window capture on the virtual X desktop. Each test launches test clients
 * and asks the screen capture service for pictures of their windows. It then uses settle to wait
 * until the completions have landed in a Captures collector, keyed by request id. The tests cover
 * scaling with transparent bands, a picture kept after minimizing, failed captures that still
 * complete without an image, and twenty captures at once followed by a listing of shareable
 * content.
 */
#include "X11DesktopFixture.h"
#include "backends/x11/X11Accessibility.h"
#include "backends/x11/X11ScreenCapture.h"
#include "platform/Accessibility.h"
#include "platform/AccessibilityNames.h"
#include "platform/ScreenCapture.h"

#include <QMutex>

namespace {

// Collects completions, which arrive on the capture thread.
struct Captures
{
    // Guards images, because completions are inserted from the capture thread while the test
    // thread polls count and takes results.
    QMutex lock;
    QHash<quint32, std::optional<QImage>> images;

    // Builds a completion handler that files its result under id. A nullopt result is inserted
    // too, so count also counts failures. The handler holds this, so the Captures must outlive
    // every capture still pending.
    std::function<void(std::optional<QImage>)> into(quint32 id)
    {
        return [this, id](std::optional<QImage> image) {
            QMutexLocker locker(&lock);
            images.insert(id, std::move(image));
        };
    }
    qsizetype count()
    {
        QMutexLocker locker(&lock);
        return images.size();
    }
    std::optional<QImage> take(quint32 id)
    {
        QMutexLocker locker(&lock);
        // take removes the entry. An id that never completed also yields nullopt, the same as a
        // failed capture, so the tests wait on count before taking.
        return images.take(id);
    }
};

ShareableWindow shareable(xcb_window_t window)
{
    // Only the window id and the trailing true are set; every other field is left at its default.
    return ShareableWindow { window, {}, {}, {}, true };
}

} // namespace

TEST_F(X11DesktopTest, CapturesTheClientAreaScaledToFit)
{
    Client &client = launch(
        { QStringLiteral("--color"), QStringLiteral("3060a0"), QStringLiteral("--size"), QStringLiteral("400x300") });
    const auto capabilities = desktop->x11ScreenCapture().capabilities();
    EXPECT_TRUE(capabilities.composite && capabilities.render && capabilities.shm);

    Captures captures;
    desktop->screenCapture().captureWindow(shareable(client.windows[0]), QSize(200, 200), captures.into(1));
    ASSERT_TRUE(settle([&] { return captures.count() == 1; }));
    const auto image = captures.take(1);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(200, 200));
    // 400 x 300 fits as 200 x 150, centred: 25 transparent rows above and below.
    EXPECT_EQ(qAlpha(image->pixel(100, 10)), 0);
    EXPECT_EQ(QColor(image->pixel(100, 100)), QColor(0x30, 0x60, 0xa0)) << "the client's own pixels, no frame";
    EXPECT_EQ(QColor(image->pixel(1, 26)), QColor(0x30, 0x60, 0xa0)) << "no decoration at the edge";
}

TEST_F(X11DesktopTest, AMinimizedWindowKeepsItsLastPicture)
{
    Client &client = launch({ QStringLiteral("--color"), QStringLiteral("a04030") });
    Captures captures;
    // The capture thread has seen the window mapped once it answers a capture of it.
    desktop->screenCapture().captureWindow(shareable(client.windows[0]), QSize(10, 10), captures.into(0));
    ASSERT_TRUE(settle([&] { return captures.count() == 1; }));
    ASSERT_TRUE(captures.take(0));
    Accessibility &ax = desktop->accessibility();
    const AccessibilityElement window = X11Accessibility::windowElement(client.pid, client.windows[0]);
    // Minimizes the window through accessibility, then waits until the window list reports it off
    // screen before capturing again.
    ax.setAttributeValue(window, AccessibilityAttribute::minimized, true);
    ASSERT_TRUE(settle([&] { return entry(client.windows[0])->isOnScreen == false; }));

    desktop->screenCapture().captureWindow(shareable(client.windows[0]), QSize(100, 75), captures.into(1));
    ASSERT_TRUE(settle([&] { return captures.count() == 1; }));
    const auto image = captures.take(1);
    ASSERT_TRUE(image) << "named when it was mapped, kept through the minimize";
    // 100 x 75 keeps the 4:3 shape of the client's default 400 x 300 window, so the picture fills
    // the whole size and (50, 37) lies at its middle.
    EXPECT_EQ(QColor(image->pixel(50, 37)), QColor(0xa0, 0x40, 0x30));
}

TEST_F(X11DesktopTest, NoImageForWhatCannotBeCaptured)
{
    Client &client = launch({});
    const xcb_window_t window = client.windows[0];
    Captures captures;
    // Three captures that must each complete without an image: an empty target size, a window id
    // no client has made, and (below) a window whose client was killed.
    desktop->screenCapture().captureWindow(shareable(window), QSize(), captures.into(1));
    desktop->screenCapture().captureWindow(shareable(0x7fffff), QSize(100, 100), captures.into(2));
    client.process->kill();
    client.process->waitForFinished();
    // Waits until the window has left the session's list, so the third capture asks about a window
    // already known to be gone.
    ASSERT_TRUE(settle([&] { return !entry(window); }));
    desktop->screenCapture().captureWindow(shareable(window), QSize(100, 100), captures.into(3));
    ASSERT_TRUE(settle([&] { return captures.count() == 3; }));
    for (quint32 id : { 1u, 2u, 3u })
        EXPECT_FALSE(captures.take(id).has_value()) << id;
}

TEST_F(X11DesktopTest, TwentyWindowsAreCapturedInOneGo)
{
    Client &client = launch({ QStringLiteral("--windows"), QStringLiteral("20"), QStringLiteral("--size"),
        QStringLiteral("320x200"), QStringLiteral("--color"), QStringLiteral("207020") });
    ASSERT_EQ(client.windows.size(), 20);
    Captures captures;
    for (xcb_window_t window : client.windows)
        desktop->screenCapture().captureWindow(shareable(window), QSize(280, 175), captures.into(window));
    ASSERT_TRUE(settle([&] { return captures.count() == 20; }));
    for (xcb_window_t window : client.windows) {
        const auto image = captures.take(window);
        ASSERT_TRUE(image) << window;
        // 280 x 175 is 320 x 200 scaled by 7/8, so the client fills the whole picture and (140,
        // 87) lies near its centre.
        EXPECT_EQ(QColor(image->pixel(140, 87)), QColor(0x20, 0x70, 0x20));
    }

    std::optional<QList<ShareableWindow>> content;
    // The handler is read right after the call with no settle, so the test expects
    // fetchShareableContent to call it before it returns.
    desktop->screenCapture().fetchShareableContent({ true, true }, [&](auto windows) { content = windows; });
    ASSERT_TRUE(content);
    EXPECT_GE(content->size(), 20);
}
