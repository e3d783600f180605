#pragma once

#include "platform/ShareableWindow.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <functional>
#include <optional>

namespace swivra {

// Port: still images of single windows from the screen capture service.
//
// Both operations are asynchronous: they return at once and call their completion exactly once,
// on any thread (possibly before the call returns), with the result or with absent on failure.
// They are safe to call from any thread. Whether this process may capture the screen is a
// separate question (the permission checks); without that permission the operations fail.
class ScreenCapture
{
public:
    struct ContentOptions
    {
        // Leave out desktop elements (the desktop picture, desktop icons).
        bool excludeDesktopWindows = false;
        // Leave out windows that are not on screen now (minimized, hidden, other virtual desktops).
        bool onScreenWindowsOnly = false;
    };

    virtual ~ScreenCapture() = default;

    // The windows that can be captured now.
    virtual void fetchShareableContent(
        ContentOptions options, std::function<void(std::optional<QList<ShareableWindow>>)> completion)
        = 0;

    // One image of `window`'s own content (nothing above or below it, no pointer drawn), scaled to
    // fit `pixelSize` while keeping its aspect ratio. The image is exactly `pixelSize` pixels; where
    // the aspect ratios differ the rest is transparent. Fails for a window that is gone or not
    // capturable, and for an empty size.
    virtual void captureWindow(
        const ShareableWindow &window, QSize pixelSize, std::function<void(std::optional<QImage>)> completion)
        = 0;
};

} // namespace swivra
