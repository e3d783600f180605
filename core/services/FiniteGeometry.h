#pragma once

#include "platform/DisplayScreen.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <cmath>
#include <optional>

namespace swivra {

// Geometry from the desktop is outside input: a faulty or hostile source can report NaN or
// infinite numbers, which are unequal even to themselves and spread through every sum they enter.
// The services take frames from the ports through these helpers, so no such number reaches the
// records or the placement of a panel.
namespace FiniteGeometry {

inline bool isFinite(const QRectF &frame)
{
    return std::isfinite(frame.x()) && std::isfinite(frame.y()) && std::isfinite(frame.width())
        && std::isfinite(frame.height());
}

// The frame when every number of it is finite, else the empty frame (the zero rectangle), as for
// a window that reports none.
inline QRectF cleaned(const QRectF &frame)
{
    return isFinite(frame) ? frame : QRectF();
}

// A frame read as a position and a size; absent when either is missing or not finite.
inline std::optional<QRectF> frame(const std::optional<QPointF> &position, const std::optional<QSizeF> &size)
{
    if (!position || !size)
        return std::nullopt;
    const QRectF frame(*position, *size);
    return isFinite(frame) ? std::optional(frame) : std::nullopt;
}

// The displays with every frame that is not finite made empty; they keep their order, so a
// display keeps its index in the platform's list.
inline QList<DisplayScreen> cleaned(QList<DisplayScreen> screens)
{
    for (DisplayScreen &screen : screens) {
        screen.frame = cleaned(screen.frame);
        screen.visibleFrame = cleaned(screen.visibleFrame);
    }
    return screens;
}

} // namespace FiniteGeometry

} // namespace swivra
