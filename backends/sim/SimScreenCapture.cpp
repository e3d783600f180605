/*
 * Implements the simulated capture service over a SimDesktop. Each request copies what it needs
 * from the desktop under the desktop's lock, builds its answer outside the lock, and passes the
 * answer to complete. complete either calls the completion at once or posts it on the desktop's
 * scheduler after the desktop's capture latency.
 */
#include "backends/sim/SimScreenCapture.h"

#include "backends/sim/SimArtwork.h"
#include "backends/sim/SimDesktop.h"

namespace swivra {

SimScreenCapture::SimScreenCapture(SimDesktop &desktop)
    : desktop(desktop)
{ }

// An unset latency calls the completion on the caller's stack; otherwise the completion and result
// are moved into a scheduler callback.
template<typename Result> void SimScreenCapture::complete(std::function<void(Result)> completion, Result result)
{
    std::optional<std::chrono::milliseconds> latency;
    {
        QMutexLocker locker(&desktop.lock);
        latency = desktop.captureLatency;
    }
    if (!latency) {
        completion(std::move(result));
        return;
    }
    desktop.scheduler().postDelayed(*latency,
        [completion = std::move(completion), result = std::move(result)]() mutable { completion(std::move(result)); });
}

void SimScreenCapture::fetchShareableContent(
    ContentOptions options, std::function<void(std::optional<QList<ShareableWindow>>)> completion)
{
    std::optional<QList<ShareableWindow>> content;
    {
        QMutexLocker locker(&desktop.lock);
        const SimWorld &world = desktop.world;
        // Without permission or available content, the completion gets nullopt rather than an
        // empty list.
        if (desktop.screenRecordingGranted && desktop.shareableContentAvailable) {
            content.emplace();
            for (quint32 number : world.zOrder) {
                // Dereferenced unchecked, so every number in zOrder must be a key of windows.
                const SimWindow &window = *world.windows.constFind(number);
                const bool onScreen = world.isOnScreen(window);
                if (!window.isListedByWindowServer || (options.excludeDesktopWindows && window.isDesktopElement)
                    || (options.onScreenWindowsOnly && !onScreen))
                    continue;
                content->append(
                    ShareableWindow { window.windowNumber, window.frame, window.title, window.ownerPID, onScreen });
            }
        }
    }
    if (completion)
        complete(std::move(completion), std::move(content));
}

void SimScreenCapture::captureWindow(
    const ShareableWindow &target, QSize pixelSize, std::function<void(std::optional<QImage>)> completion)
{
    std::optional<SimWindow> window;
    // Every call is recorded, failed ones included; succeeded is filled in once the image is
    // known.
    SimCaptureRequest record { target.windowID, pixelSize, desktop.scheduler().uptime(), false };
    {
        QMutexLocker locker(&desktop.lock);
        const auto found = desktop.world.windows.constFind(target.windowID);
        if (desktop.screenRecordingGranted && !pixelSize.isEmpty() && found != desktop.world.windows.cend()
            && found->isListedByWindowServer && found->isCapturable)
            window = *found;
    }
    std::optional<QImage> image;
    if (window) {
        image = SimArtwork::windowImage(window->frame.size(), window->color, window->title, pixelSize);
        // A null image from the artwork counts as a failed capture.
        if (image->isNull())
            image.reset();
    }
    record.succeeded = image.has_value();
    desktop.recordCapture(record);
    if (completion)
        complete(std::move(completion), std::move(image));
}

} // namespace swivra
