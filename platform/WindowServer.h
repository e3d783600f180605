#pragma once

#include "platform/WindowServerEntry.h"

#include <QList>
#include <optional>

namespace swivra {

// Port: the window server's list of windows of all applications.
//
// Safe from any thread; a call answers from the server's current state and does not block on
// other applications. Desktop elements (the desktop picture, desktop icons) are never listed.
class WindowServer
{
public:
    enum class ListOption {
        // Every window, on screen or not (minimized, hidden, on other virtual desktops).
        allWindows,
        // Only the windows on screen now.
        onScreenOnly,
    };

    virtual ~WindowServer() = default;

    // The windows front to back (the frontmost first). Absent when the list cannot be read at
    // all, which is distinct from an empty list.
    virtual std::optional<QList<WindowServerEntry>> copyWindowList(ListOption option) const = 0;
};

} // namespace swivra
