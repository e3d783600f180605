#include "QuorRoundedHitShape.h"

#include <algorithm>

namespace swivra {

bool QuorRoundedHitShape::contains(const QPointF &point) const
{
    const qreal w = width();
    const qreal h = height();
    if (point.x() < 0 || point.y() < 0 || point.x() > w || point.y() > h)
        return false;
    const qreal r = std::clamp(radius, 0.0, std::min(w, h) / 2);
    // Distance from the nearest point of the rectangle shrunk by the radius.
    const qreal dx = point.x() - std::clamp(point.x(), r, w - r);
    const qreal dy = point.y() - std::clamp(point.y(), r, h - r);
    return dx * dx + dy * dy <= r * r;
}

} // namespace swivra
