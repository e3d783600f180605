/*
 * Pure geometry for the switcher HUD and the Dock strip: panel sizes, the display a panel belongs
 * to, where the panel goes on that display, and the flip between the ports' y-up frames and window
 * geometry. Callers pick a display, place the panel in it, then convert with toWindowGeometry
 * against primaryHeight; fromWindowGeometry reverses that.
 */
#include "app/overlays/OverlayGeometry.h"

#include <algorithm>
#include <cmath>

namespace swivra::OverlayGeometry {

namespace {

double clamp(double value, double low, double high)
{
    return std::min(std::max(value, low), high);
}

// The frame test of the windowing system: the top and right edges are outside.
bool holds(const QRectF &frame, QPointF point)
{
    // Half-open: with two displays meeting at x = 1440, a pointer at exactly 1440 belongs only to
    // the right-hand one.
    return point.x() >= frame.left() && point.x() < frame.right() && point.y() >= frame.top()
        && point.y() < frame.bottom();
}

} // namespace

QSizeF computedPanelSize(const SwitcherPanelInput &input)
{
    // Zero windows are sized as one.
    const int e = std::max(input.windowCount, 1);
    const double s = input.isSearchVisible ? searchBarHeight : 0;
    switch (input.appearanceStyle) {
    case SwitcherAppearanceStyle::thumbnailGrid: {
        // The setting is clamped to 2..6 but never exceeds the entries: 7 windows at 4 per row
        // give 4 columns and (7 + 3) / 4 = 2 rows, so the panel is 940 × 434.
        const int c = std::min(e, int(clamp(input.maxThumbnailsPerRow, 2, 6)));
        const int r = (e + c - 1) / c;
        return { clamp(224.0 * c + 44, 520, 1160), clamp(s + 184.0 * std::min(r, 3) + 66, 250, 640) };
    }
    case SwitcherAppearanceStyle::titleStrip:
        return { clamp(204.0 * std::min(e, 5) + 40, 440, 1140), s + 196 };
    case SwitcherAppearanceStyle::iconDock:
        return { clamp(76.0 * std::min(e, 10) + 56, 460, 860), s + 318 };
    case SwitcherAppearanceStyle::compactList:
        return { 560, clamp(44.0 * e + 62 + s, 200, 540) };
    }
    return { 520, 250 };
}

int gridColumns(int windowCount, int maxThumbnailsPerRow)
{
    return std::min(std::max(windowCount, 2), std::max(maxThumbnailsPerRow, 2));
}

QPointF switcherPanelOrigin(const QRectF &visibleFrame, QSizeF size)
{
    const QPointF middle = visibleFrame.center();
    // In y-up space top() is the lower edge, so the floor keeps the panel bottomClearance above
    // it; a 1440 × 900 area and a 520 × 250 panel give x = 720 − 260 = 460 and y = 450 − 125 + 18
    // = 343.
    return { middle.x() - size.width() / 2,
        std::max(middle.y() - size.height() / 2 + centreLift, visibleFrame.top() + bottomClearance) };
}

bool needsResize(QSizeF current, QSizeF wanted)
{
    return std::abs(current.width() - wanted.width()) > resizeTolerance
        || std::abs(current.height() - wanted.height()) > resizeTolerance;
}

std::optional<DisplayScreen> screenForPointer(
    const QList<DisplayScreen> &screens, const std::optional<DisplayScreen> &mainScreen, QPointF pointer)
{
    for (const DisplayScreen &screen : screens) {
        if (holds(screen.frame, pointer))
            return screen;
    }
    if (mainScreen)
        return mainScreen;
    if (!screens.isEmpty())
        return screens.first();
    return std::nullopt;
}

std::optional<DisplayScreen> screenForFrame(
    const QList<DisplayScreen> &screens, const std::optional<DisplayScreen> &mainScreen, const QRectF &frame)
{
    return screenForPointer(screens, mainScreen, frame.center());
}

double dockStripWidth(int windowCount)
{
    const int k = std::max(windowCount, 1);
    // One window gives 224, which is raised to 232; four or more windows give 198 × 4 + 26 = 818.
    return clamp(198.0 * std::min(k, 4) + 26, 232, 840);
}

QRectF dockScreenFrame(
    const QList<DisplayScreen> &screens, const std::optional<DisplayScreen> &mainScreen, const QRectF &iconFrame)
{
    for (const DisplayScreen &screen : screens) {
        // Any overlap counts, and the first display in list order wins.
        if (screen.frame.intersects(iconFrame))
            return screen.frame;
    }
    if (mainScreen)
        return mainScreen->frame;
    if (!screens.isEmpty())
        return screens.first().frame;
    return fallbackScreenFrame;
}

QRect toWindowGeometry(const QRectF &frame, double primaryHeight)
{
    // With a primary height of 900, the frame (460, 343, 520, 250) gets y = 900 − 343 − 250 = 307;
    // fromWindowGeometry turns 307 back into 343.
    return QRect(int(std::lround(frame.x())), int(std::lround(primaryHeight - frame.y() - frame.height())),
        int(std::lround(frame.width())), int(std::lround(frame.height())));
}

QRectF fromWindowGeometry(const QRect &geometry, double primaryHeight)
{
    return QRectF(geometry.x(), primaryHeight - geometry.y() - geometry.height(), geometry.width(), geometry.height());
}

double primaryHeight(const QList<DisplayScreen> &screens)
{
    for (const DisplayScreen &screen : screens) {
        // topLeft() in y-up space is the origin corner, so this finds the display at (0, 0).
        if (screen.frame.topLeft() == QPointF(0, 0))
            return screen.frame.height();
    }
    return screens.isEmpty() ? fallbackScreenFrame.height() : screens.first().frame.height();
}

} // namespace swivra::OverlayGeometry
