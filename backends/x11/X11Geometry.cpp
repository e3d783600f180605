/*
 * Picks a primary monitor from a desktop snapshot and converts rectangles and points between root
 * coordinates and the ports' two spaces, both anchored on that monitor. The object keeps a
 * reference to the snapshot and a pointer into its monitor list or to its own fallback, so the
 * snapshot must outlive it and its monitor list must stay unchanged. visibleArea is static and
 * independent of the primary: it trims one monitor by the struts of windows on the current
 * desktop.
 */
#include "backends/x11/X11Geometry.h"

namespace swivra {

X11Geometry::X11Geometry(const X11DesktopState &state)
    : state(state)
{
    for (const X11Monitor &monitor : state.monitors) {
        if (monitor.primary) {
            primaryMonitor = &monitor;
            break;
        }
    }
    if (!primaryMonitor) {
        for (const X11Monitor &monitor : state.monitors) {
            if (monitor.rect.topLeft() == QPoint(0, 0)) {
                primaryMonitor = &monitor;
                break;
            }
        }
    }
    if (!primaryMonitor && !state.monitors.isEmpty())
        primaryMonitor = &state.monitors.first();
    if (!primaryMonitor) {
        // With no monitors at all, the root rect, or a fixed 1920 by 1080 rect when that is empty,
        // serves as the primary.
        fallback = X11Monitor { state.rootRect.isEmpty() ? QRect(0, 0, 1920, 1080) : state.rootRect, true };
        primaryMonitor = &fallback;
    }
}

QRectF X11Geometry::toWindowSpace(const QRect &root) const
{
    return QRectF(root.translated(-primaryMonitor->rect.topLeft()));
}

QRect X11Geometry::fromWindowSpace(const QRectF &frame) const
{
    return frame.toAlignedRect().translated(primaryMonitor->rect.topLeft());
}

QRectF X11Geometry::toScreenSpace(const QRect &root) const
{
    const QRect &p = primaryMonitor->rect;
    // Flips y about the primary's height: for a primary at (0,0) of height 1080, a root rect at y
    // 100 of height 50 gets y 1080 - 100 - 50 = 930.
    return QRectF(root.x() - p.x(), p.height() - (root.y() - p.y()) - root.height(), root.width(), root.height());
}

QPointF X11Geometry::toScreenSpace(QPoint root) const
{
    const QRect &p = primaryMonitor->rect;
    return QPointF(root.x() - p.x(), p.height() - (root.y() - p.y()));
}

QPoint X11Geometry::fromScreenSpace(QPointF point) const
{
    const QRect &p = primaryMonitor->rect;
    // Inverse of the point form of toScreenSpace, rounding to whole pixels; on that primary,
    // screen y 930 maps to root y 1080 - 930 = 150.
    return QPoint(qRound(point.x()) + p.x(), p.y() + p.height() - qRound(point.y()));
}

QList<X11Monitor> X11Geometry::monitors() const
{
    // A copy of the primary comes first, then every other monitor in snapshot order; a fallback
    // primary, not being in the list, appears alone.
    QList<X11Monitor> ordered { *primaryMonitor };
    for (const X11Monitor &monitor : state.monitors) {
        if (&monitor != primaryMonitor)
            ordered.append(monitor);
    }
    return ordered;
}

QRect X11Geometry::visibleArea(const X11Monitor &monitor, const X11DesktopState &state)
{
    QRect area = monitor.rect;
    bool anyStrut = false;
    const int rootWidth = state.rootRect.width(), rootHeight = state.rootRect.height();
    for (const X11WindowRecord &record : state.windows) {
        // A partial strut needs 12 values: left, right, top and bottom widths, then the start and
        // end of each band along its edge; shorter records and windows on other desktops are
        // skipped.
        if (record.strut.size() < 12 || !state.isOnCurrentDesktop(record))
            continue;
        const QList<uint32_t> &s = record.strut;
        // Each strut reserves a band along one root edge; it cuts a monitor that it overlaps.
        const QRect left(0, int(s[4]), int(s[0]), int(qint64(s[5]) - s[4] + 1));
        const QRect right(rootWidth - int(s[1]), int(s[6]), int(s[1]), int(qint64(s[7]) - s[6] + 1));
        const QRect top(int(s[8]), 0, int(qint64(s[9]) - s[8] + 1), int(s[2]));
        const QRect bottom(int(s[10]), rootHeight - int(s[3]), int(qint64(s[11]) - s[10] + 1), int(s[3]));
        // Widths of 0 or of 65536 and above are ignored; a band that overlaps moves the monitor's
        // edge just past it.
        if (s[0] > 0 && s[0] < 65536 && left.intersects(area)) {
            area.setLeft(std::max(area.left(), left.right() + 1));
            anyStrut = true;
        }
        if (s[1] > 0 && s[1] < 65536 && right.intersects(area)) {
            area.setRight(std::min(area.right(), right.left() - 1));
            anyStrut = true;
        }
        if (s[2] > 0 && s[2] < 65536 && top.intersects(area)) {
            area.setTop(std::max(area.top(), top.bottom() + 1));
            anyStrut = true;
        }
        if (s[3] > 0 && s[3] < 65536 && bottom.intersects(area)) {
            area.setBottom(std::min(area.bottom(), bottom.top() - 1));
            anyStrut = true;
        }
    }
    // The work area applies only when no strut cut this monitor and the two overlap; an invalid
    // result falls back to the whole monitor.
    if (!anyStrut && state.workArea && state.workArea->intersects(monitor.rect))
        area = monitor.rect.intersected(*state.workArea);
    return area.isValid() ? area : monitor.rect;
}

} // namespace swivra
