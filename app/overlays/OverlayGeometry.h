#pragma once

#include "core/config/SwitcherAppearanceStyle.h"
#include "platform/DisplayScreen.h"

#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <optional>

namespace swivra {

// Sizes and places the two floating panels. Frames here are in the ports' space (points, origin
// at the bottom-left corner of the primary display, y up) until toWindowGeometry turns them into
// the windowing system's (origin at the top-left corner of the primary display, y down).
namespace OverlayGeometry {

// The switcher HUD's panel.
struct SwitcherPanelInput
{
    SwitcherAppearanceStyle appearanceStyle = SwitcherAppearanceStyle::thumbnailGrid;
    int maxThumbnailsPerRow = 4;
    // Entries of the session list (0 sizes the panel for one).
    int windowCount = 0;
    // The filter bar adds its height.
    bool isSearchVisible = false;
};

inline constexpr double searchBarHeight = 44;
// The HUD sits this far above the middle of the visible area, never closer than
// bottomClearance to its bottom.
inline constexpr double centreLift = 18;
inline constexpr double bottomClearance = 24;
// A resize of at most this much in both directions is not worth a jitter.
inline constexpr double resizeTolerance = 4;
// Laid out against this when no display is attached.
inline constexpr QRectF fallbackScreenFrame { 0, 0, 1440, 900 };

QSizeF computedPanelSize(const SwitcherPanelInput &input);
// Columns of the grid view: at least two, and the setting itself (the panel caps at six).
int gridColumns(int windowCount, int maxThumbnailsPerRow);
// Where a panel of `size` goes in `visibleFrame`: centred horizontally, lifted above the middle.
QPointF switcherPanelOrigin(const QRectF &visibleFrame, QSizeF size);
// Whether a resize from `current` to `wanted` moves either side by more than the tolerance.
bool needsResize(QSizeF current, QSizeF wanted);

// The display to open on: the first whose frame holds the pointer, else the main display, else
// the first; absent with no display.
std::optional<DisplayScreen> screenForPointer(
    const QList<DisplayScreen> &screens, const std::optional<DisplayScreen> &mainScreen, QPointF pointer);
// The display a panel already on `frame` lays out against: the one holding its centre, else the
// main display, else the first.
std::optional<DisplayScreen> screenForFrame(
    const QList<DisplayScreen> &screens, const std::optional<DisplayScreen> &mainScreen, const QRectF &frame);

// The Dock strip.
inline constexpr double dockStripHeight = 186;
inline constexpr double dockStripMargin = 14;
double dockStripWidth(int windowCount);
// The whole frame of the display a Dock icon lies on (the Dock is outside the visible frame):
// the first whose frame meets the icon, else the main display, else the first, else the
// fallback rectangle.
QRectF dockScreenFrame(
    const QList<DisplayScreen> &screens, const std::optional<DisplayScreen> &mainScreen, const QRectF &iconFrame);

// A frame in the ports' space as window geometry: y flipped about the primary display, whose
// height is `primaryHeight`; rounded to whole pixels.
QRect toWindowGeometry(const QRectF &frame, double primaryHeight);
QRectF fromWindowGeometry(const QRect &geometry, double primaryHeight);
// The primary display's height (the display with the origin), else the first display's, else
// the fallback's.
double primaryHeight(const QList<DisplayScreen> &screens);

} // namespace OverlayGeometry

} // namespace swivra
