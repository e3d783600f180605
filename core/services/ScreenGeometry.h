#pragma once

#include "platform/DisplayScreen.h"

#include <QList>
#include <QPointF>
#include <QRectF>

namespace swivra {

// The two coordinate spaces of the desktop and the tests the services make in them. Window frames
// have their origin at the top-left corner of the primary display with y growing downward; screen
// frames and the pointer have it at the bottom-left corner with y growing upward.
namespace ScreenGeometry {

// What counts as the primary height when no display is attached at all.
inline constexpr double defaultPrimaryHeight = 1080;

// The height of the display whose frame starts at (0, 0), else of the first display; `fallback`
// when there is none. Displays with an empty frame are passed over.
double primaryHeight(const QList<DisplayScreen> &screens, double fallback = defaultPrimaryHeight);
double primaryHeight(const QList<QRectF> &frames, double fallback = defaultPrimaryHeight);

// Whether `rect` holds `point`, counting its left and bottom edges but not its right and top ones,
// so a point on the line between two adjacent displays belongs to exactly one of them.
bool containsPoint(const QRectF &rect, QPointF point);

// A point between the two spaces: x stays, y becomes primaryHeight − y. The conversion is its own
// inverse.
inline QPointF flipped(QPointF point, double primaryHeight)
{
    return QPointF(point.x(), primaryHeight - point.y());
}

} // namespace ScreenGeometry

} // namespace swivra
