#pragma once

#include "platform/WindowServer.h"

namespace swivra {

class X11Applications;
class X11Session;

// The window list from the window manager's stacking list, as the session last read it: no
// request to the server per call. Frames include the decorations (_NET_FRAME_EXTENTS). Dock
// and panel windows are listed on layer 20, splash screens and notifications on layer 101, and
// desktop windows not at all.
class X11WindowServer final : public WindowServer
{
public:
    X11WindowServer(X11Session &session, const X11Applications &applications);

    std::optional<QList<WindowServerEntry>> copyWindowList(ListOption option) const override;

private:
    X11Session &session;
    const X11Applications &applications;
};

} // namespace swivra
