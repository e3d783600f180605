#pragma once

#include "core/model/ExactRect.h"

#include <QRectF>

namespace swivra {

// One display as an enumeration saw it.
struct ScreenSnapshot
{
    // Its position in the platform's list of displays.
    int index = 0;
    // Global coordinates, origin at the bottom-left corner of the primary display, y upward.
    QRectF frame;

    friend bool operator==(const ScreenSnapshot &a, const ScreenSnapshot &b)
    {
        return a.index == b.index && exactlyEqual(a.frame, b.frame);
    }
};

} // namespace swivra
