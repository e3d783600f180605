/*
 * Tests the window thumbnail service against a simulated desktop: the service fetches the list of
 * capturable windows, captures a window at the pixel size its quality asks for, and keeps images
 * and the list for reuse. The fixture wraps the desktop's capture port in ObservedCapture to count
 * list fetches and, when asked, answer from another thread, and pumps a drainable serial executor
 * together with the simulated clock until a callback has answered. Cases cover reuse times (4 s
 * for images, 1.5 s for the list), failures that answer nothing, prefetch batching and
 * cancellation, the return of answers to the executor, and silence after the service is destroyed.
 */
#include "core/async/CancellationSource.h"
#include "core/services/WindowThumbnailService.h"
#include "core/tests/services/ServiceDesktop.h"
#include "platform/ScreenCapture.h"
#include "testing/DrainableExecutor.h"

#include <QSet>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace swivra;

using namespace std::chrono_literals;
using std::chrono::milliseconds;

namespace {

// The owner of the application and of every window addWindow creates.
constexpr qint32 editorPID = 501;

// The desktop's capture service as the service sees it, counting the content fetches and, when
// asked, answering captures from a thread of its own.
class ObservedCapture final : public ScreenCapture
{
public:
    // Keeps only a reference, so the wrapped port must outlive this object; in the fixture the
    // desktop belongs to world, declared earlier.
    explicit ObservedCapture(ScreenCapture &inner)
        : inner(inner)
    { }

    void fetchShareableContent(
        ContentOptions options, std::function<void(std::optional<QList<ShareableWindow>>)> completion) override
    {
        // Counted before forwarding, so a fetch that fails still counts, which the failed-fetch
        // test relies on.
        ++fetches;
        // Starts as { true, true }, so finding both flags false afterwards shows the service
        // passed options of its own.
        lastOptions = options;
        inner.fetchShareableContent(options, std::move(completion));
    }
    void captureWindow(
        const ShareableWindow &window, QSize pixelSize, std::function<void(std::optional<QImage>)> completion) override
    {
        if (!answerFromOtherThread) {
            inner.captureWindow(window, pixelSize, std::move(completion));
            return;
        }
        // The thread captures inner by reference and is joined before returning; when the inner
        // port answers at once, the completion runs on that other thread, and the service has to
        // carry the answer back to its executor.
        std::thread([&, window, pixelSize, completion = std::move(completion)] {
            inner.captureWindow(window, pixelSize, completion);
        }).join();
    }

    ScreenCapture &inner;
    std::atomic<int> fetches { 0 };
    ContentOptions lastOptions { true, true };
    bool answerFromOtherThread = false;
};

class ThumbnailFixture : public ::testing::Test
{
protected:
    // Registers the application every window added by addWindow belongs to.
    ThumbnailFixture()
    {
        desktop().addApplication({ .pid = editorPID,
            .localizedName = QStringLiteral("Editor"),
            .bundleIdentifier = QStringLiteral("com.example.editor") });
    }

    SimDesktop &desktop() { return *world.desktop; }

    // The returned item carries the same number, owner and bounds as the desktop window; the
    // default 2000 by 1000 frame gives 560 by 280 at balanced.
    TabWindowItem addWindow(quint32 number, QSizeF size = QSizeF(2000, 1000))
    {
        desktop().addWindow({ .windowNumber = number,
            .ownerPID = editorPID,
            .title = QStringLiteral("Window %1").arg(number),
            .frame = QRectF(QPointF(0, 30), size) });
        return TabWindowItem({ .windowNumber = number, .pid = editorPID, .bounds = QRectF(QPointF(0, 30), size) });
    }

    // Runs the serial executor and the main thread, moving the clock when both are idle, until
    // `done` or nothing is left.
    template<typename Done> void settle(Done done)
    {
        while (!done()) {
            // Both calls return how much work they ran; any work loops again before the clock
            // moves, so time only advances when everything is idle.
            if (serial.drain() + world.clock.runPending() > 0)
                continue;
            const auto next = world.clock.nextDueTime();
            if (!next)
                return;
            // Advancing exactly to the next due time fires timers in order without overshooting;
            // with no timer pending, settle returns even though done is false, which the tests use
            // with a predicate that never holds to run everything out.
            world.clock.advance(*next - world.clock.uptime());
        }
    }

    std::optional<QImage> capture(const TabWindowItem &item, ThumbnailQuality quality = ThumbnailQuality::balanced)
    {
        bool answered = false;
        std::optional<QImage> image;
        // Returns nullopt both when the service answers nothing and when it never answers; the
        // EXPECT_TRUE below tells these apart.
        service.captureThumbnail(item, quality, [&](std::optional<QImage> result) {
            answered = true;
            image = std::move(result);
        });
        settle([&answered] { return answered; });
        EXPECT_TRUE(answered);
        return image;
    }

    QHash<QString, QImage> prefetch(const QList<TabWindowItem> &items, int maxConcurrent, CancellationToken token = {})
    {
        std::optional<QHash<QString, QImage>> images;
        // An empty hash when the completion was never called.
        service.prefetchThumbnails(items, ThumbnailQuality::balanced, maxConcurrent, token,
            [&images](QHash<QString, QImage> result) { images = std::move(result); });
        settle([&images] { return images.has_value(); });
        return images.value_or(QHash<QString, QImage> {});
    }

    // Declaration order matters: serial, observed and service use world's clock and desktop, and
    // members are destroyed in reverse, so the service goes before what it refers to.
    ServiceDesktop world;
    DrainableExecutor serial { world.clock };
    ObservedCapture observed { desktop().screenCapture() };
    // 40 entries and 4 s, the limits the reuse tests rely on.
    WindowThumbnailService service { observed, desktop().permissions(), world.clock, serial, 40, 4 };
};

TEST_F(ThumbnailFixture, CapturesAtTheQualitysWidth)
{
    const TabWindowItem item = addWindow(4711);

    const auto balanced = capture(item, ThumbnailQuality::balanced);
    ASSERT_TRUE(balanced);
    EXPECT_EQ(balanced->size(), QSize(560, 280));
    const auto crisp = capture(item, ThumbnailQuality::crisp);
    ASSERT_TRUE(crisp);
    EXPECT_EQ(crisp->size(), QSize(840, 420));

    const QList<SimCaptureRequest> requests = desktop().captureRequests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].pixelSize, QSize(560, 280));
    EXPECT_EQ(requests[1].pixelSize, QSize(840, 420));
    EXPECT_FALSE(observed.lastOptions.excludeDesktopWindows);
    EXPECT_FALSE(observed.lastOptions.onScreenWindowsOnly);
    // One entry per quality, since the key includes it.
    EXPECT_EQ(service.cache().count(), 2);
}

TEST_F(ThumbnailFixture, WindowsKnownOnlyToAccessibilityAreNeverCaptured)
{
    addWindow(4711);
    // Without a window number the item has no cache key, and the service answers nothing before
    // even fetching the window list.
    const TabWindowItem axOnly({ .pid = editorPID, .title = QStringLiteral("Window 4711"), .axWindowIndex = 0 });
    EXPECT_EQ(capture(axOnly), std::nullopt);
    EXPECT_TRUE(prefetch({ axOnly }, 4).isEmpty());
    EXPECT_TRUE(desktop().captureRequests().isEmpty());
    EXPECT_EQ(observed.fetches, 0);
    EXPECT_EQ(service.cache().count(), 0);
}

TEST_F(ThumbnailFixture, AnImageIsReusedForFourSecondsFromItsCapture)
{
    const TabWindowItem item = addWindow(4711);
    ASSERT_TRUE(capture(item));
    // 3.9 s is within the 4 s life, so the second capture is served from the cache; after another
    // 200 ms the image has expired.
    world.clock.advance(3900ms);
    ASSERT_TRUE(capture(item));
    EXPECT_EQ(desktop().captureRequests().size(), 1);

    std::optional<QImage> cached;
    bool answered = false;
    service.cachedThumbnail(item, ThumbnailQuality::balanced, [&](std::optional<QImage> image) {
        answered = true;
        cached = image;
    });
    settle([&] { return answered; });
    EXPECT_TRUE(cached);

    world.clock.advance(200ms);
    answered = false;
    service.cachedThumbnail(item, ThumbnailQuality::balanced, [&](std::optional<QImage> image) {
        answered = true;
        cached = image;
    });
    settle([&] { return answered; });
    EXPECT_FALSE(cached) << "expired, and asking the cache never captures";
    EXPECT_EQ(desktop().captureRequests().size(), 1);

    ASSERT_TRUE(capture(item));
    EXPECT_EQ(desktop().captureRequests().size(), 2);
}

TEST_F(ThumbnailFixture, TheCapturableWindowListIsReusedForOneAndAHalfSeconds)
{
    const TabWindowItem first = addWindow(1);
    const TabWindowItem second = addWindow(2);
    const TabWindowItem third = addWindow(3);
    ASSERT_TRUE(capture(first));
    // At 1499 ms the list is reused, at 1500 ms it is fetched again.
    world.clock.advance(1499ms);
    ASSERT_TRUE(capture(second));
    EXPECT_EQ(observed.fetches, 1);
    world.clock.advance(1ms);
    ASSERT_TRUE(capture(third));
    EXPECT_EQ(observed.fetches, 2);

    service.invalidateAll();
    // Runs all pending work so the invalidation has finished before the next capture.
    settle([] { return false; });
    ASSERT_TRUE(capture(first));
    EXPECT_EQ(observed.fetches, 3) << "invalidating forgets the list";
    // Three earlier captures plus this one, taken again.
    EXPECT_EQ(desktop().captureRequests().size(), 4) << "and the images";
}

TEST_F(ThumbnailFixture, AFailedListFetchLeavesOnlyTheAgeingList)
{
    const TabWindowItem first = addWindow(1);
    const TabWindowItem second = addWindow(2);
    const TabWindowItem third = addWindow(3);
    ASSERT_TRUE(capture(first));
    // From here every list fetch fails; the list fetched for the first capture serves while it is
    // young enough.
    desktop().setShareableContentAvailable(false);
    world.clock.advance(1000ms);
    EXPECT_TRUE(capture(second)) << "the list fetched a second ago still serves";
    world.clock.advance(600ms);
    EXPECT_EQ(capture(third), std::nullopt) << "too old to serve, and no new one to be had";
    // The second fetch is the failed one at +1.6 s; the capture of first comes from its 1.6 s-old
    // image and fetches nothing.
    EXPECT_EQ(observed.fetches, 2);
    EXPECT_TRUE(capture(first)) << "images already made are still served from the cache";
}

TEST_F(ThumbnailFixture, FailuresAnswerNothing)
{
    const TabWindowItem capturable = addWindow(1);
    const TabWindowItem failing = addWindow(2);
    // Window 2 exists but cannot be captured; window 77 is not on the desktop at all.
    desktop().updateWindow(2, [](SimWindow &window) { window.isCapturable = false; });
    const TabWindowItem unknown({ .windowNumber = 77, .pid = editorPID });

    EXPECT_EQ(capture(failing), std::nullopt);
    EXPECT_EQ(capture(unknown), std::nullopt);
    const QHash<QString, QImage> images = prefetch({ capturable, failing, unknown }, 2);
    // Prefetch results are keyed by item id, and only the capturable window gave an image.
    EXPECT_EQ(QSet<QString>(images.keyBegin(), images.keyEnd()), QSet<QString> { capturable.id });

    desktop().setScreenRecordingGranted(false);
    desktop().clearCaptureRequests();
    // Without invalidation the cached image of capturable would still be served despite the lost
    // permission.
    service.invalidateAll();
    EXPECT_EQ(capture(capturable), std::nullopt);
    EXPECT_TRUE(prefetch({ capturable }, 2).isEmpty());
    EXPECT_TRUE(desktop().captureRequests().isEmpty());
}

TEST_F(ThumbnailFixture, PrefetchRunsBatchesOneAfterAnother)
{
    desktop().setCaptureLatency(100ms);
    QList<TabWindowItem> items;
    // 800 by 500 at balanced scales to 560 by 350.
    for (quint32 number = 1; number <= 28; ++number)
        items << addWindow(number, QSizeF(800, 500));
    const QHash<QString, QImage> images = prefetch(items, 4);

    EXPECT_EQ(images.size(), 28);
    EXPECT_EQ(images.value(QStringLiteral("cg-17")).size(), QSize(560, 350));
    EXPECT_EQ(observed.fetches, 1) << "one list serves every batch";
    const QList<SimCaptureRequest> requests = desktop().captureRequests();
    ASSERT_FALSE(requests.isEmpty());
    // Captures grouped by offset from the first: 28 items, 4 at a time with 100 ms latency, start
    // 4 each at 0, 100, ..., 600 ms.
    QMap<milliseconds, int> capturesAt;
    for (const SimCaptureRequest &request : requests)
        ++capturesAt[request.requestedAt - requests.first().requestedAt];
    QMap<milliseconds, int> expected;
    for (int batch = 0; batch < 7; ++batch)
        expected[milliseconds(100 * batch)] = 4;
    EXPECT_EQ(capturesAt, expected) << "seven batches of four, each after the previous one finished";
}

TEST_F(ThumbnailFixture, ACancelledPrefetchStartsNoFurtherBatch)
{
    desktop().setCaptureLatency(100ms);
    QList<TabWindowItem> items;
    for (quint32 number = 1; number <= 12; ++number)
        items << addWindow(number);
    CancellationSource source;
    bool delivered = false;
    service.prefetchThumbnails(items, ThumbnailQuality::balanced, 4, source.token(),
        [&delivered](QHash<QString, QImage>) { delivered = true; });
    // Waits until the first batch of four has started, then cancels; the other eight are never
    // requested and the completion never runs.
    settle([this] { return desktop().captureRequests().size() == 4; });
    source.cancel();
    settle([] { return false; });

    EXPECT_FALSE(delivered);
    EXPECT_EQ(desktop().captureRequests().size(), 4);
}

TEST_F(ThumbnailFixture, AnswersFromAnotherThreadAreTakenBackToTheExecutor)
{
    observed.answerFromOtherThread = true;
    const TabWindowItem item = addWindow(4711);
    std::optional<std::thread::id> answeredOn;
    service.captureThumbnail(item, ThumbnailQuality::balanced, [&](std::optional<QImage> image) {
        EXPECT_TRUE(image);
        answeredOn = std::this_thread::get_id();
    });
    // Start the capture on the executor; the port answers at once from its own thread.
    while (desktop().captureRequests().isEmpty())
        ASSERT_TRUE(serial.runOne());
    // The other thread has already answered, yet the answer sits as one job on the executor, so
    // nothing is cached yet.
    EXPECT_EQ(service.cache().count(), 0) << "the answer waits for the executor";
    EXPECT_EQ(serial.pendingCount(), 1);

    settle([&] { return answeredOn.has_value(); });
    // The callback ran on the test thread, the one settle runs the executor on.
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
    EXPECT_EQ(service.cache().count(), 1);
}

TEST_F(ThumbnailFixture, NothingIsDeliveredOnceTheServiceIsGone)
{
    desktop().setCaptureLatency(100ms);
    const TabWindowItem item = addWindow(4711);
    bool delivered = false;
    {
        // Default limits; the drain starts the 100 ms capture, whose answer arrives only after
        // this service is destroyed at the end of the block.
        WindowThumbnailService shortLived { observed, desktop().permissions(), world.clock, serial };
        shortLived.captureThumbnail(item, ThumbnailQuality::balanced, [&](std::optional<QImage>) { delivered = true; });
        serial.drain();
    }
    settle([] { return false; });
    EXPECT_FALSE(delivered);
}

} // namespace
