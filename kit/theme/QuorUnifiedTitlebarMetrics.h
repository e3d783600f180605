#pragma once

#include <QList>
#include <QMetaType>
#include <QRectF>

namespace swivra {

struct QuorUnifiedTitlebarLayout;

// Where the window buttons sit, for a header that runs under them: the leading room they take,
// their vertical centre and lowest edge from the top, and the room a sidebar keeps below them.
// Logical pixels.
struct QuorUnifiedTitlebarMetrics
{
    Q_GADGET
    Q_PROPERTY(double leadingClearance MEMBER leadingClearance CONSTANT)
    Q_PROPERTY(double trafficLightCenterY MEMBER trafficLightCenterY CONSTANT)
    Q_PROPERTY(double trafficLightBottomY MEMBER trafficLightBottomY CONSTANT)
    Q_PROPERTY(double sidebarTopClearance MEMBER sidebarTopClearance CONSTANT)
    Q_PROPERTY(bool isFullScreen MEMBER isFullScreen CONSTANT)

public:
    static constexpr double standardHeight = 52;
    static constexpr double fallbackLeadingClearance = 93;
    static constexpr double fullscreenLeadingMargin = 16;
    static constexpr double trafficLightGap = 14;
    static constexpr double sidebarTrafficLightVerticalGap = 14;
    // What stands for the buttons when none can be measured.
    static constexpr double fallbackCenterY = 26;
    static constexpr double fallbackBottomY = 23;

    // Before any measurement: as if no button were shown.
    double leadingClearance = fallbackLeadingClearance;
    double trafficLightCenterY = fallbackCenterY;
    double trafficLightBottomY = fallbackBottomY;
    double sidebarTopClearance = fallbackBottomY + sidebarTrafficLightVerticalGap;
    bool isFullScreen = false;

    // The metrics of one layout.
    //
    // Full screen: the fixed leading inset, centre 26, bottom 0, the sidebar at the inset.
    // Otherwise, over the shown buttons: the leading clearance is the largest right edge of the
    // buttons on the leading side (their centre in the window's leading half) plus the gap,
    // rounded up; buttons that all sit on the trailing side leave the leading side free, so the
    // header keeps only the full-screen inset there; with no button shown it is 93. The centre is
    // that of the buttons' united bounds (26 without buttons), the bottom their lowest edge (23
    // without buttons), and the sidebar's top clearance the bottom plus 14, rounded up.
    static QuorUnifiedTitlebarMetrics measure(const QuorUnifiedTitlebarLayout &layout);

    friend bool operator==(const QuorUnifiedTitlebarMetrics &, const QuorUnifiedTitlebarMetrics &) = default;
};

// What a measurement of a window's title-bar area sees: whether the window is full screen, the
// window's width, and the window buttons that are shown (close, minimise, zoom), each in window
// coordinates (origin top-left, y down, logical pixels).
struct QuorUnifiedTitlebarLayout
{
    bool isFullScreen = false;
    double windowWidth = 0;
    QList<QRectF> visibleButtons;
    // The header's leading inset in full screen, and the room kept between the buttons and the
    // header's content.
    double fullscreenLeading = QuorUnifiedTitlebarMetrics::fullscreenLeadingMargin;
    double trafficLightGap = QuorUnifiedTitlebarMetrics::trafficLightGap;
};

} // namespace swivra

Q_DECLARE_METATYPE(swivra::QuorUnifiedTitlebarMetrics)
