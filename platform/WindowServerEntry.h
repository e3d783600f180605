#pragma once

#include <QRectF>
#include <QString>
#include <optional>

namespace swivra {

// One window as the window server lists it. A field the server did not report is absent; the
// consumer decides what absence means (the enumeration takes a missing layer or alpha as
// acceptable, missing bounds as zero, a missing name as empty, a missing on-screen flag as true).
struct WindowServerEntry
{
    // The server's window number; absent or 0 for an entry that names no usable window.
    std::optional<quint32> windowNumber;
    // The process that owns the window.
    std::optional<qint32> ownerPID;
    std::optional<QString> ownerName;
    // The stacking layer: 0 for ordinary application windows; menus, panels, the menu bar and
    // desktop furniture use other layers.
    std::optional<int> layer;
    // Opacity from 0 (invisible) to 1.
    std::optional<double> alpha;
    // The frame in points, global coordinates with the origin at the top-left corner of the
    // primary display and y growing downward.
    std::optional<QRectF> bounds;
    // Whether the window is on screen now (false for minimized windows, windows of hidden
    // applications, windows on other virtual desktops).
    std::optional<bool> isOnScreen;
    // The title, where the server shares it.
    std::optional<QString> name;

    friend bool operator==(const WindowServerEntry &, const WindowServerEntry &) = default;
};

} // namespace swivra
