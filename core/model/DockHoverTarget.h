#pragma once

#include "core/model/DockEdge.h"

#include <QRectF>
#include <QString>

namespace swivra {

// The Dock icon the pointer rests on. Constructed with its five fields in order:
// DockHoverTarget {appName, bundleID, pid, iconFrame, dockEdge}.
struct DockHoverTarget
{
    QString appName;
    QString bundleID;
    qint32 pid = 0;
    // The icon's frame in global screen coordinates: origin at the bottom-left corner of the
    // primary display, y growing upward.
    QRectF iconFrame;
    DockEdge dockEdge = DockEdge::bottom;

    // Compares every field, the frame exactly.
    friend bool operator==(const DockHoverTarget &a, const DockHoverTarget &b) noexcept;
};

// Feeds appName, bundleID, pid, the frame's four components rounded to the nearest integer, and
// the raw value of dockEdge.
size_t qHash(const DockHoverTarget &target, size_t seed = 0) noexcept;

} // namespace swivra
