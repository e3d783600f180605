#include "core/services/ScreenGeometry.h"

namespace swivra {

namespace ScreenGeometry {

double primaryHeight(const QList<QRectF> &frames, double fallback)
{
    // A display without area (one whose frame could not be read) can be neither the primary
    // display nor stand in for it.
    const QRectF *first = nullptr;
    for (const QRectF &frame : frames) {
        if (frame.isEmpty())
            continue;
        if (frame.x() == 0 && frame.y() == 0)
            return frame.height();
        if (!first)
            first = &frame;
    }
    return first ? first->height() : fallback;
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
