/*
 * Turns a window's title-bar layout into the room a header and sidebar keep clear of the window
 * buttons. measure() gives fixed values in full screen; otherwise it unites the valid button
 * rectangles, tracks the largest right edge among buttons centred in the leading half, and rounds
 * clearances up to whole pixels.
 */
#include "kit/theme/QuorUnifiedTitlebarMetrics.h"

#include <algorithm>
#include <cmath>

namespace swivra {

QuorUnifiedTitlebarMetrics QuorUnifiedTitlebarMetrics::measure(const QuorUnifiedTitlebarLayout &layout)
{
    QuorUnifiedTitlebarMetrics metrics;
    if (layout.isFullScreen) {
        metrics.leadingClearance = layout.fullscreenLeading;
        // Full screen keeps the fallback centre but a bottom of 0, and the leading inset is used
        // unrounded.
        metrics.trafficLightCenterY = fallbackCenterY;
        metrics.trafficLightBottomY = 0;
        metrics.sidebarTopClearance = layout.fullscreenLeading;
        metrics.isFullScreen = true;
        return metrics;
    }

    QRectF united;
    bool anyLeading = false;
    double leadingRight = 0;
    for (const QRectF &button : layout.visibleButtons) {
        // Rectangles with zero or negative width or height are skipped and count as no button.
        if (!button.isValid())
            continue;
        united = united.isNull() ? button : united.united(button);
        // A centre exactly at half the width counts as leading.
        if (button.center().x() <= layout.windowWidth / 2) {
            leadingRight = anyLeading ? std::max(leadingRight, button.right()) : button.right();
            anyLeading = true;
        }
    }
    // With no valid button the defaults stand: leading 93, centre 26, bottom 23, sidebar 37.
    if (united.isNull())
        return metrics;

    // Leading buttons whose largest right edge is 68 with the gap 14 give 82; with only trailing
    // buttons it is the inset, ceil(16) = 16.
    metrics.leadingClearance
        = anyLeading ? std::ceil(leadingRight + layout.trafficLightGap) : std::ceil(layout.fullscreenLeading);
    metrics.trafficLightCenterY = united.center().y();
    metrics.trafficLightBottomY = united.bottom();
    // A lowest edge of 23.5 gives ceil(37.5) = 38.
    metrics.sidebarTopClearance = std::ceil(united.bottom() + sidebarTrafficLightVerticalGap);
    return metrics;
}

} // namespace swivra
