#pragma once

#include <QRectF>

namespace swivra {

// One display. Both frames are in points, global coordinates with the origin at the bottom-left
// corner of the primary display and y growing upward; a display left of or below the primary one
// has negative coordinates.
struct DisplayScreen
{
    // The whole display.
    QRectF frame;
    // The part that windows may use: the frame without the menu bar and the Dock.
    QRectF visibleFrame;

    friend bool operator==(const DisplayScreen &, const DisplayScreen &) = default;
};

} // namespace swivra
