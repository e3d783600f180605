#pragma once

#include "core/async/CancellationToken.h"
#include "core/async/Executor.h"
#include "core/async/LifetimeGuard.h"
#include "core/async/Scheduler.h"
#include "core/config/ThumbnailQuality.h"
#include "core/model/TabWindowItem.h"
#include "core/services/ThumbnailCache.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace swivra {

class Permissions;
class ScreenCapture;

// Still images of single windows through the screen capture service, scaled to the width of a
// thumbnail quality and kept for a few seconds, so that the switcher, the explorer and the Dock
// preview show a window without capturing it again. Captures many windows in bounded batches for
// a prefetch. Without the screen-recording permission every operation answers nothing.
//
// Call it on the main thread; its completions run there too, later, and never after the service
// is gone. Its own work runs one step at a time on the given serial executor (the capture port's
// answers are brought back there, whatever thread they arrive on). The ports, the scheduler and
// the executor must outlive the service and every capture it started.
class WindowThumbnailService
{
public:
    // How long the list of capturable windows is reused before it is asked for again.
    static constexpr std::chrono::milliseconds shareableContentTTL { 1500 };
    // Frames are floored to this size before scaling, and images to the second one after.
    static constexpr QSize minimumFrameSize { 160, 100 };
    static constexpr QSize minimumImageSize { 120, 80 };
    // No window of a real desktop needs more on either side; a frame that would is refused.
    static constexpr int maximumImageSide = 16384;

    using ImageCompletion = std::function<void(std::optional<QImage>)>;
    using PrefetchCompletion = std::function<void(QHash<QString, QImage>)>;

    WindowThumbnailService(ScreenCapture &capture, Permissions &permissions, Scheduler &scheduler,
        Executor &serialExecutor, int maxEntries = 40, double ttlSeconds = 4);
    ~WindowThumbnailService();
    WindowThumbnailService(const WindowThumbnailService &) = delete;
    WindowThumbnailService &operator=(const WindowThumbnailService &) = delete;

    // The cached image of the window, if any; never captures.
    void cachedThumbnail(const TabWindowItem &item, ThumbnailQuality quality, ImageCompletion completion);
    // A cached or freshly captured image.
    void captureThumbnail(const TabWindowItem &item, ThumbnailQuality quality, ImageCompletion completion);
    // Captures the windows in batches of `maxConcurrent`, each batch after the previous one has
    // finished; answers the images it got by window id. Cancelling `token` starts no further batch
    // and drops the answer.
    void prefetchThumbnails(const QList<TabWindowItem> &items, ThumbnailQuality quality, int maxConcurrent,
        CancellationToken token, PrefetchCompletion completion);
    // Forgets every image and the list of capturable windows. `completion`, when given, runs on
    // the main thread once that is done.
    void invalidateAll(std::function<void()> completion = {});

    // "<window number>-<quality>"; absent for a window known only to the accessibility tree.
    static std::optional<QString> cacheKey(const TabWindowItem &item, ThumbnailQuality quality);
    // The pixel size to capture a window frame of `frameSize` points at: never enlarged, scaled
    // down to the quality's width, within the floors; absent for a frame no image could hold.
    static std::optional<QSize> captureSize(QSizeF frameSize, ThumbnailQuality quality);

    const ThumbnailCache<QImage> &cache() const;

private:
    struct State;

    // Wraps `completion` so that calling the wrapper on any thread runs it later on the main
    // thread, unless the service is gone by then.
    template<typename... Args> std::function<void(Args...)> onMainThread(std::function<void(Args...)> completion) const
    {
        return [scheduler = &scheduler, delivery = lifetime.guarded(std::move(completion))](
                   Args... args) { scheduler->post([delivery, args...]() mutable { delivery(args...); }); };
    }

    std::shared_ptr<State> state;
    Permissions &permissions;
    Scheduler &scheduler;
    // Deliveries watch it: once the service is gone they do nothing.
    LifetimeGuard lifetime;
};

} // namespace swivra
