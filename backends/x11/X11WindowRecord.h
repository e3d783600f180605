#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>
#include <optional>
#include <xcb/xcb.h>

namespace swivra {

// What the backend knows about one client window, as last read from the server.
struct X11WindowRecord
{
    enum class Kind {
        normal,
        dialog,
        // Utility, toolbar and menu windows: floating helpers of an application.
        floating,
        dock,
        desktop,
        // Splash screens, notifications: listed on a layer above the applications.
        transient,
    };

    xcb_window_t window = 0;
    QString title;
    QString instanceName;
    QString className;
    // The owning process: from the server (X-Resource) when it knows it, else the window's own
    // claim when that names a process of this user, else a stand-in per X client (negative).
    qint32 pid = 0;
    Kind kind = Kind::normal;
    bool hidden = false;
    bool skipTaskbar = false;
    bool modal = false;
    // Viewable: mapped with all its ancestors.
    bool viewable = false;
    // The client area in root coordinates and the frame the window manager draws around it.
    QRect clientRect;
    QMargins frameExtents;
    std::optional<uint32_t> desktop;
    // Where a taskbar or dock shows this window's icon (root coordinates).
    std::optional<QRect> iconGeometry;
    QString gtkApplicationId;
    QString kdeDesktopFile;
    std::optional<double> opacity;
    // _NET_WM_STRUT_PARTIAL (12 values) or _NET_WM_STRUT widened to 12; empty when none.
    QList<uint32_t> strut;
    xcb_window_t transientFor = 0;
    QImage icon;
    bool iconRead = false;

    QRect frame() const { return clientRect.marginsAdded(frameExtents); }
    bool isApplicationWindow() const { return kind == Kind::normal || kind == Kind::dialog || kind == Kind::floating; }
};

// One display area as RandR reports it (root coordinates, y down).
struct X11Monitor
{
    QRect rect;
    bool primary = false;
};

// The desktop as the backend last read it. Immutable once published: readers share it.
struct X11DesktopState
{
    // Whether the window manager's list could be read at all.
    bool listReadable = false;
    // Managed windows front to back.
    QList<xcb_window_t> frontToBack;
    QHash<xcb_window_t, X11WindowRecord> windows;
    xcb_window_t activeWindow = 0;
    uint32_t currentDesktop = 0;
    // _NET_WORKAREA of the current desktop; absent when the window manager sets none.
    std::optional<QRect> workArea;
    QList<X11Monitor> monitors;
    QRect rootRect;

    const X11WindowRecord *record(xcb_window_t window) const
    {
        const auto found = windows.constFind(window);
        return found == windows.cend() ? nullptr : &*found;
    }
    bool isOnCurrentDesktop(const X11WindowRecord &record) const
    {
        return !record.desktop || *record.desktop == 0xFFFFFFFF || *record.desktop == currentDesktop;
    }
    bool isOnScreen(const X11WindowRecord &record) const
    {
        return record.viewable && !record.hidden && isOnCurrentDesktop(record);
    }
};

} // namespace swivra
