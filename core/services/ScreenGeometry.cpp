#include "core/services/ScreenGeometry.h"

namespace swivra {

namespace ScreenGeometry {

double primaryHeight(const QList<QRectF> &frames, double fallback)
{
    for (const QRectF &frame : frames) {
        if (frame.x() == 0 && frame.y() == 0)
            return frame.height();
    }
    return frames.isEmpty() ? fallback : frames.first().height();
}

double primaryHeight(const QList<DisplayScreen> &screens, double fallback)
{
    QList<QRectF> frames;
    frames.reserve(screens.size());
    for (const DisplayScreen &screen : screens)
        frames << screen.frame;
    return primaryHeight(frames, fallback);
}

bool containsPoint(const QRectF &rect, QPointF point)
{
    return point.x() >= rect.left() && point.x() < rect.left() + rect.width() && point.y() >= rect.top()
        && point.y() < rect.top() + rect.height();
}

} // namespace ScreenGeometry

} // namespace swivra
