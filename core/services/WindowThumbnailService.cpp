/*
 * Captures still images of single windows through the screen capture port, keeps them in a keyed
 * cache, and reuses the port's list of capturable windows for a short while. The public methods
 * run on the main thread. Each one wraps its completion with onMainThread, checks the permission
 * and the window number, then hops onto the serial executor, where State does all the work. State
 * is held by a shared_ptr, and every queued step or port callback keeps it alive. Captures still
 * in flight when the service is destroyed therefore run to their end, but their answers go
 * nowhere. A prefetch reuses captureOne in batches and starts the next batch only after every
 * capture of the current one has answered.
 */
#include "core/services/WindowThumbnailService.h"

#include "kit/foundation/QuorMainThread.h"
#include "platform/Permissions.h"
#include "platform/ScreenCapture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace swivra {

using std::chrono::milliseconds;

// Everything the service changes, touched only on the serial executor.
struct WindowThumbnailService::State : std::enable_shared_from_this<State>
{
    using ContentCompletion = std::function<void(std::optional<QList<ShareableWindow>>)>;

    // The cache reads its clock through the scheduler reference, so the cache must not outlive the
    // scheduler.
    State(ScreenCapture &capture, Scheduler &scheduler, Executor &executor, int maxEntries, double ttlSeconds)
        : capture(capture)
        , executor(executor)
        , cache(maxEntries, ttlSeconds, [&scheduler] { return scheduler.uptime(); })
        , scheduler(scheduler)
    { }

    // Runs `step` on the serial executor.
    void hop(std::function<void()> step)
    {
        // The captured `self` keeps State alive until the step has run, even after the service has
        // dropped its pointer.
        executor.execute([self = shared_from_this(), step = std::move(step)] { step(); });
    }

    // While the cached list is younger than shareableContentTTL, it is used; otherwise the port is
    // asked. Only a successful answer replaces the list; a failed one is passed on as absent and
    // leaves the old list in place. Example: a list fetched at 10000 ms is reused by a call at
    // 11400 ms (1400 < 1500), and a call at 11500 ms fetches again.
    void loadShareableContent(ContentCompletion done)
    {
        const milliseconds now = scheduler.uptime();
        if (shareableContent && shareableContentFetchedAt && now - *shareableContentFetchedAt < shareableContentTTL) {
            // On this path `done` runs inside the call, while a fetch answers on a later executor
            // step, so callers must handle both.
            done(shareableContent);
            return;
        }
        auto self = shared_from_this();
        // The port may answer on any thread, even before the call returns; the answer is taken
        // back to the executor before it touches anything.
        capture.fetchShareableContent(
            ScreenCapture::ContentOptions { .excludeDesktopWindows = false, .onScreenWindowsOnly = false },
            [self, done = std::move(done)](std::optional<QList<ShareableWindow>> content) mutable {
                // Hopping to the executor keeps every write to shareableContent on the executor,
                // whatever thread the port answers on.
                self->hop([self, done = std::move(done), content = std::move(content)] {
                    if (content) {
                        self->shareableContent = content;
                        // The time is taken when the answer is handled, not when the request was
                        // made.
                        self->shareableContentFetchedAt = self->scheduler.uptime();
                    }
                    done(content);
                });
            });
    }

    // Steps run in order: key and liveness, then the cache, then the window list, then the size,
    // then the capture. Every failing step answers absent, and each path calls `done` exactly
    // once.
    void captureOne(const TabWindowItem &item, ThumbnailQuality quality, ImageCompletion done)
    {
        const auto key = cacheKey(item, quality);
        if (!key || !alive) {
            done(std::nullopt);
            return;
        }
        // A cache hit answers without asking the port at all.
        if (auto hit = cache.get(*key)) {
            done(std::move(hit));
            return;
        }
        auto self = shared_from_this();
        const quint32 windowNumber = item.windowNumber;
        loadShareableContent([self, windowNumber, quality, key = *key, done = std::move(done)](
                                 std::optional<QList<ShareableWindow>> content) mutable {
            // Liveness is checked again because the list may arrive after the service was
            // destroyed.
            if (!content || !self->alive) {
                done(std::nullopt);
                return;
            }
            // The window is matched by its window number against windowID. A window newer than the
            // cached list is not found until the list is fetched again.
            const auto window = std::find_if(content->cbegin(), content->cend(),
                [windowNumber](const ShareableWindow &candidate) { return candidate.windowID == windowNumber; });
            if (window == content->cend()) {
                done(std::nullopt);
                return;
            }
            const auto size = captureSize(window->frame.size(), quality);
            if (!size) {
                done(std::nullopt);
                return;
            }
            self->capture.captureWindow(*window, *size,
                [self, key = std::move(key), done = std::move(done)](std::optional<QImage> image) mutable {
                    self->hop([self, key = std::move(key), done = std::move(done), image = std::move(image)] {
                        // A null image is treated like a failed capture and is never cached.
                        if (image && !image->isNull()) {
                            self->cache.set(*image, key);
                            done(image);
                        } else {
                            done(std::nullopt);
                        }
                    });
                });
        });
    }

    // Holds one prefetch's progress, shared by its captures. It is touched only on the executor,
    // because captureOne answers either inside the call or from a hopped step.
    struct Prefetch
    {
        QList<TabWindowItem> items;
        ThumbnailQuality quality = ThumbnailQuality::balanced;
        qsizetype batchSize = 1;
        CancellationToken token;
        std::function<void(QHash<QString, QImage>)> done;
        QHash<QString, QImage> images;
        // nextBatch is the first item not yet started. outstanding counts the captures of the
        // current batch that have not answered yet.
        qsizetype nextBatch = 0;
        qsizetype outstanding = 0;
    };

    // Example: 5 items with batch size 2 start slices [0,2), [2,4) and [4,5), and the fourth call
    // delivers the images. Once cancelled, it stops without ever calling `done`.
    void runBatch(const std::shared_ptr<Prefetch> &prefetch)
    {
        if (prefetch->token.isCancelled())
            return;
        if (prefetch->nextBatch >= prefetch->items.size()) {
            prefetch->done(std::move(prefetch->images));
            return;
        }
        const qsizetype begin = prefetch->nextBatch;
        const qsizetype end = std::min(begin + prefetch->batchSize, prefetch->items.size());
        // Both counters are set before any capture starts, because captureOne may answer inside
        // the call (cache hit, no key). Otherwise the count could reach zero before the whole
        // batch had started.
        prefetch->nextBatch = end;
        prefetch->outstanding = end - begin;
        auto self = shared_from_this();
        for (qsizetype i = begin; i < end; ++i) {
            const TabWindowItem &item = prefetch->items[i];
            // Images are keyed by item id, and a failed capture leaves its id out.
            captureOne(item, prefetch->quality, [self, prefetch, id = item.id](std::optional<QImage> image) {
                if (image)
                    prefetch->images.insert(id, *image);
                // Queued rather than called, so that batches answered from the cache do not nest.
                if (--prefetch->outstanding == 0)
                    self->hop([self, prefetch] { self->runBatch(prefetch); });
            });
        }
    }

    ScreenCapture &capture;
    Executor &executor;
    ThumbnailCache<QImage> cache;
    Scheduler &scheduler;
    std::optional<QList<ShareableWindow>> shareableContent;
    // Absent: never fetched, as good as the distant past.
    std::optional<milliseconds> shareableContentFetchedAt;
    // Cleared when the service goes away: captures still running then answer nothing.
    std::atomic<bool> alive { true };
};

// make_shared is needed because State relies on shared_from_this in hop.
WindowThumbnailService::WindowThumbnailService(ScreenCapture &capture, Permissions &permissions, Scheduler &scheduler,
    Executor &serialExecutor, int maxEntries, double ttlSeconds)
    : state(std::make_shared<State>(capture, scheduler, serialExecutor, maxEntries, ttlSeconds))
    , permissions(permissions)
    , scheduler(scheduler)
{ }

WindowThumbnailService::~WindowThumbnailService()
{
    // Only the flag is cleared here. State lives on while queued steps hold it, and a capture
    // already past its liveness checks still finishes, while the lifetime guard drops its
    // delivery.
    state->alive = false;
}

const ThumbnailCache<QImage> &WindowThumbnailService::cache() const
{
    return state->cache;
}

// For example, window 42 gives "42-" followed by the quality's raw value. Window number 0 has no
// key.
std::optional<QString> WindowThumbnailService::cacheKey(const TabWindowItem &item, ThumbnailQuality quality)
{
    if (item.windowNumber == 0)
        return std::nullopt;
    return QString::number(item.windowNumber) + u'-' + rawValue(quality);
}

// Suppose maxPixelWidth gives 400. A 1600×1000 frame scales by 0.25 to 400×250. A 100×50 frame is
// floored to 160×100 and kept at scale 1. A 2000×20 frame is floored to 2000×100, scaled by 0.2 to
// 400×20, and its height floored to 80.
std::optional<QSize> WindowThumbnailService::captureSize(QSizeF frameSize, ThumbnailQuality quality)
{
    if (!std::isfinite(frameSize.width()) || !std::isfinite(frameSize.height()))
        return std::nullopt;
    const double width = std::max(frameSize.width(), double(minimumFrameSize.width()));
    const double height = std::max(frameSize.height(), double(minimumFrameSize.height()));
    // The scale is capped at 1, so frames narrower than the quality width are never enlarged.
    const double scale = std::min(double(maxPixelWidth(quality)) / width, 1.0);
    const double imageWidth = std::max(std::round(width * scale), double(minimumImageSize.width()));
    const double imageHeight = std::max(std::round(height * scale), double(minimumImageSize.height()));
    if (imageWidth > maximumImageSide || imageHeight > maximumImageSide)
        return std::nullopt;
    return QSize(int(imageWidth), int(imageHeight));
}

// The cache is read on the executor because State is touched nowhere else. The permission is
// checked here, before the hop.
void WindowThumbnailService::cachedThumbnail(
    const TabWindowItem &item, ThumbnailQuality quality, ImageCompletion completion)
{
    QUOR_ASSERT_MAIN_THREAD();
    // Wrapping first means every path, the early refusal included, answers later on the main
    // thread and never inside this call.
    auto done = onMainThread(std::move(completion));
    const auto key = cacheKey(item, quality);
    if (!key || !permissions.preflightScreenCapture()) {
        done(std::nullopt);
        return;
    }
    state->hop([state = state, key = *key, done = std::move(done)] { done(state->cache.get(key)); });
}

void WindowThumbnailService::captureThumbnail(
    const TabWindowItem &item, ThumbnailQuality quality, ImageCompletion completion)
{
    QUOR_ASSERT_MAIN_THREAD();
    auto done = onMainThread(std::move(completion));
    // Only the window number is checked here; captureOne derives the cache key itself.
    if (item.windowNumber == 0 || !permissions.preflightScreenCapture()) {
        done(std::nullopt);
        return;
    }
    state->hop([state = state, item, quality, done = std::move(done)] { state->captureOne(item, quality, done); });
}

// Items without a window number are dropped. Without the permission, nothing is captured and an
// empty result is answered.
void WindowThumbnailService::prefetchThumbnails(const QList<TabWindowItem> &items, ThumbnailQuality quality,
    int maxConcurrent, CancellationToken token, PrefetchCompletion completion)
{
    QUOR_ASSERT_MAIN_THREAD();
    auto done = onMainThread(std::move(completion));
    QList<TabWindowItem> capturable;
    if (permissions.preflightScreenCapture()) {
        for (const TabWindowItem &item : items) {
            if (item.windowNumber != 0)
                capturable << item;
        }
    }
    if (capturable.isEmpty()) {
        done({});
        return;
    }
    auto prefetch = std::make_shared<State::Prefetch>();
    prefetch->items = std::move(capturable);
    prefetch->quality = quality;
    // A maxConcurrent of zero or below gives batches of one.
    prefetch->batchSize = std::max(maxConcurrent, 1);
    prefetch->token = token;
    // Checking the token again at delivery drops an answer that was cancelled after the last batch
    // had started.
    prefetch->done = [token, done = std::move(done)](QHash<QString, QImage> images) {
        if (!token.isCancelled())
            done(std::move(images));
    };
    // The fetch result is ignored. If the fetch fails, the batches still run, and each capture
    // asks the port again.
    state->hop([state = state, prefetch] {
        // Fetched once up front so that the batches find a fresh list.
        state->loadShareableContent([state, prefetch](const auto &) { state->runBatch(prefetch); });
    });
}

void WindowThumbnailService::invalidateAll(std::function<void()> completion)
{
    QUOR_ASSERT_MAIN_THREAD();
    // A missing completion becomes a no-op, so the wrapper always has something to call.
    auto done = onMainThread(completion ? std::move(completion) : std::function<void()>([] {}));
    state->hop([state = state, done = std::move(done)] {
        // Clearing the list and its time together makes the next capture fetch a fresh list.
        state->cache.removeAll();
        state->shareableContent.reset();
        state->shareableContentFetchedAt.reset();
        done();
    });
}

} // namespace swivra
