#pragma once

#include "platform/Accessibility.h"

#include <xcb/xcb.h>

namespace swivra {

class X11Applications;
class X11Session;
class X11Workspace;

// The accessibility tree emulated over EWMH: an application element per process, a window
// element per client window (role and subrole from the window type), a close button per window,
// and for the process drawing a dock or panel, one item per task icon it draws (found from the
// _NET_WM_ICON_GEOMETRY the panel sets on the windows it shows).
//
// Reads answer from the session's last state, so none waits on another application and the
// messaging time-out never runs out; writes and actions are messages to the window manager:
// "AXMain" true and "AXMinimized" false ask it to activate the window (_NET_ACTIVE_WINDOW,
// source 2), "AXMinimized" true iconifies it (WM_CHANGE_STATE), "AXRaise" restacks it above its
// siblings (_NET_RESTACK_WINDOW), and pressing the close button sends _NET_CLOSE_WINDOW.
class X11Accessibility final : public Accessibility
{
public:
    X11Accessibility(X11Session &session, const X11Applications &applications);

    AccessibilityElement applicationElement(qint32 pid) override;
    AccessibilityElement systemWideElement() override;
    AccessibilityStatus setMessagingTimeout(
        const AccessibilityElement &element, std::chrono::milliseconds timeout) override;
    AccessibilityReply copyAttributeValue(const AccessibilityElement &element, const QString &attribute) override;
    AccessibilityStatus setAttributeValue(
        const AccessibilityElement &element, const QString &attribute, const AccessibilityValue &value) override;
    AccessibilityStatus performAction(const AccessibilityElement &element, const QString &action) override;
    AccessibilityReply elementAtPosition(const AccessibilityElement &application, QPointF point) override;

    // The element of one client window (for tests and the capture side).
    static AccessibilityElement windowElement(qint32 pid, xcb_window_t window);

private:
    X11Session &session;
    const X11Applications &applications;
};

} // namespace swivra
