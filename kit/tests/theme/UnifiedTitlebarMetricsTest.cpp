/*
 * Drives QuorUnifiedTitlebarMetrics::measure with a table of layouts and compares whole metric
 * structs. The cases cover the default value, leading and trailing buttons, rounding, a custom
 * gap, and full screen.
 */
#include "kit/theme/QuorUnifiedTitlebarMetrics.h"

#include <gtest/gtest.h>

using namespace swivra;

namespace {

using Metrics = QuorUnifiedTitlebarMetrics;

// This lets a failing EXPECT_EQ print every field of the metrics.
void PrintTo(const Metrics &m, std::ostream *os)
{
    *os << "{leading " << m.leadingClearance << ", centre " << m.trafficLightCenterY << ", bottom "
        << m.trafficLightBottomY << ", sidebar " << m.sidebarTopClearance << (m.isFullScreen ? ", full screen}" : "}");
}

} // namespace

TEST(QuorUnifiedTitlebarMetrics, BeforeAnyMeasurementTheLeadingClearanceIsTheFallback)
{
    const Metrics initial;
    EXPECT_EQ(initial.leadingClearance, 93);
    EXPECT_FALSE(initial.isFullScreen);
    // A default-constructed value must equal a measurement with no buttons.
    EXPECT_EQ(initial, Metrics::measure({ .windowWidth = 1200 })) << "the same as a window with no button shown";
}

TEST(QuorUnifiedTitlebarMetrics, MeasuresTheShownButtons)
{
    struct Case
    {
        const char *name;
        QuorUnifiedTitlebarLayout layout;
        Metrics expected;
    };
    // Two 22-point buttons 4 apart at x 14, centred in a 52-point header.
    const QRectF close(14, 15, 22, 22);
    const QRectF minimise(40, 15, 22, 22);
    // In the first case the buttons' right edge is 40 + 22 = 62, plus a default gap of 14, which
    // gives 76. The centre is 15 + 11 = 26, the bottom is 37, and the sidebar is 37 + 14 = 51. A
    // custom gap of 20 moves only the leading clearance (36 + 20 = 56). Fractional edges round up:
    // 32.75 gives 33, plus 14 is 47, and 23.75 + 14 gives 38. Buttons of unequal height are
    // centred on their union, (6 + 36) / 2 = 21. In full screen the bottom is 0, and both
    // clearances use the leading inset, 16 by default.
    const Case cases[] = {
        { "two leading buttons", { .windowWidth = 1200, .visibleButtons = { close, minimise } },
            { 76, 26, 37, 51, false } },
        { "fractional edges round up", { .windowWidth = 1200, .visibleButtons = { QRectF(12.25, 9.5, 20.5, 14.25) } },
            { 47, 16.625, 23.75, 38, false } },
        { "the gap is the caller's", { .windowWidth = 1200, .visibleButtons = { close }, .trafficLightGap = 20 },
            { 56, 26, 37, 51, false } },
        { "buttons of different heights",
            { .windowWidth = 1200, .visibleButtons = { QRectF(10, 10, 12, 12), QRectF(30, 6, 12, 30) } },
            { 56, 21, 36, 50, false } },
        { "no button shown", { .windowWidth = 1200 }, { 93, 26, 23, 37, false } },
        { "an empty rectangle is no button", { .windowWidth = 1200, .visibleButtons = { QRectF(14, 15, 0, 0) } },
            { 93, 26, 23, 37, false } },
        { "buttons on the trailing side leave the leading side free",
            { .windowWidth = 1200, .visibleButtons = { QRectF(1140, 15, 22, 22), QRectF(1166, 15, 22, 22) } },
            { 16, 26, 37, 51, false } },
        { "only leading buttons count for the leading side",
            { .windowWidth = 1200, .visibleButtons = { close, QRectF(1166, 15, 22, 22) } }, { 50, 26, 37, 51, false } },
        { "full screen", { .isFullScreen = true, .windowWidth = 1920, .visibleButtons = { close, minimise } },
            { 16, 26, 0, 16, true } },
        { "full screen with the caller's inset", { .isFullScreen = true, .windowWidth = 1920, .fullscreenLeading = 24 },
            { 24, 26, 0, 24, true } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(Metrics::measure(c.layout), c.expected) << c.name;
}
