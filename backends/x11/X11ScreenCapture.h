#pragma once

#include "platform/ScreenCapture.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <atomic>
#include <memory>
#include <thread>

namespace swivra {

class X11Session;

// Window images through the Composite extension, on a connection and thread of their own.
//
// Every top-level window is redirected (automatically: the server still draws the screen) and
// its pixmap is named when it maps and when it changes size, and kept when it unmaps, so a
// minimized window keeps its last picture. A capture scales the client area of that pixmap on
// the server (RENDER, bilinear) to the requested size and reads the small result, through MIT-SHM
// when the server offers it (plain GetImage otherwise). Requests that arrive together are one
// batch: all of its requests are sent before the first answer is read. A window whose pixmap
// cannot be had gets no image (absent), never a black one.
class X11ScreenCapture final : public ScreenCapture
{
public:
    explicit X11ScreenCapture(X11Session &session);
    ~X11ScreenCapture() override;

    void fetchShareableContent(
        ContentOptions options, std::function<void(std::optional<QList<ShareableWindow>>)> completion) override;
    void captureWindow(
        const ShareableWindow &window, QSize pixelSize, std::function<void(std::optional<QImage>)> completion) override;

    // Whether the capture connection has Composite, RENDER and MIT-SHM (for the benchmark's notes).
    struct Capabilities
    {
        bool composite = false;
        bool render = false;
        bool shm = false;
    };
    Capabilities capabilities() const;

    class Worker;

private:
    X11Session &session;
    std::unique_ptr<Worker> worker;
};

} // namespace swivra
