#pragma once

#include "backends/x11/X11WindowRecord.h"

#include <QPointF>
#include <QRectF>

namespace swivra {

// Converts between X root coordinates (origin at the root window's top-left corner, y down) and
// the two spaces of the ports: window frames with the origin at the primary display's top-left
// corner (y down), and screens and the pointer with the origin at its bottom-left corner (y up).
class X11Geometry
{
public:
    explicit X11Geometry(const X11DesktopState &state);

    // The primary monitor: the one RandR marks primary, else the one at the root's origin, else
    // the first.
    const X11Monitor &primary() const { return *primaryMonitor; }
    QRectF toWindowSpace(const QRect &root) const;
    QRect fromWindowSpace(const QRectF &frame) const;
    QRectF toScreenSpace(const QRect &root) const;
    QPointF toScreenSpace(QPoint root) const;
    QPoint fromScreenSpace(QPointF point) const;

    // The monitors, primary first.
    QList<X11Monitor> monitors() const;
    // The part of `monitor` not covered by the struts of dock windows; without struts the monitor
    // within the work area.
    static QRect visibleArea(const X11Monitor &monitor, const X11DesktopState &state);

private:
    const X11DesktopState &state;
    const X11Monitor *primaryMonitor = nullptr;
    X11Monitor fallback;
};

} // namespace swivra
