/*
 * Checks how DockHoverService::detectDockEdge assigns a point to a Dock band of one display, and
 * how ScreenGeometry picks the primary display's height and decides whether a display contains a
 * point. Displays behave as half-open rectangles: a point on the right or top edge lies outside,
 * so adjacent displays share no point.
 */
#include "core/services/DockHoverService.h"
#include "core/services/ScreenGeometry.h"
#include "core/tests/services/LabelledCase.h"

#include <gtest/gtest.h>

using namespace swivra;

namespace {

using LabelledCase::PrintTo;

// One table row: label names the generated test, and an empty expected means the point lies in no
// band.
struct EdgeCase
{
    const char *label;
    QPointF point;
    std::optional<DockEdge> expected;
};

// A 1440 × 900 display with its origin at (0, 0), y upward, and the 94-point band.
const QRectF display(0, 0, 1440, 900);

class DockEdgeBandTest : public ::testing::TestWithParam<EdgeCase>
{
};

TEST_P(DockEdgeBandTest, BandOfThePoint)
{
    const EdgeCase &c = GetParam();
    EXPECT_EQ(DockHoverService::detectDockEdge(c.point, display, 94), c.expected);
}

// The rows fix the rules: y = 94 is inside the bottom band and 94.5 is not; the bottom wins in the
// corners; x = 94 and x = 1440 − 94 = 1346 lie in the side bands; x = 1440 and y = 900 are outside
// the display and so in no band.
INSTANTIATE_TEST_SUITE_P(Bands, DockEdgeBandTest,
    ::testing::Values(EdgeCase { "onTheBottomEdge", { 700, 0 }, DockEdge::bottom },
        EdgeCase { "insideTheBottomBand", { 700, 94 }, DockEdge::bottom },
        EdgeCase { "justAboveTheBottomBand", { 700, 94.5 }, std::nullopt },
        EdgeCase { "hundredPointsAboveTheBottom", { 700, 100 }, std::nullopt },
        EdgeCase { "bottomLeftCornerIsBottom", { 10, 10 }, DockEdge::bottom },
        EdgeCase { "bottomRightCornerIsBottom", { 1430, 10 }, DockEdge::bottom },
        EdgeCase { "leftBand", { 94, 450 }, DockEdge::left }, EdgeCase { "rightBand", { 1346, 450 }, DockEdge::right },
        EdgeCase { "middle", { 720, 450 }, std::nullopt }, EdgeCase { "leftOfTheDisplay", { -1, 450 }, std::nullopt },
        EdgeCase { "onTheRightEdgeIsOutside", { 1440, 450 }, std::nullopt },
        EdgeCase { "onTheTopEdgeIsOutside", { 20, 900 }, std::nullopt }),
    [](const auto &info) { return std::string(info.param.label); });

TEST(DockEdgeBand, DisplaysAwayFromTheOriginUseTheirOwnEdges)
{
    // A display left of the primary one: its left band starts at x = −1920.
    const QRectF left(-1920, 0, 1920, 1080);
    EXPECT_EQ(DockHoverService::detectDockEdge({ -1900, 500 }, left, 94), DockEdge::left);
    // This display's right edge is at x = 0, so its right band starts at −94 and −50 falls in it.
    EXPECT_EQ(DockHoverService::detectDockEdge({ -50, 500 }, left, 94), DockEdge::right);
    // A display below the primary one: its bottom band is at negative y.
    const QRectF below(0, -1080, 1920, 1080);
    EXPECT_EQ(DockHoverService::detectDockEdge({ 900, -1000 }, below, 94), DockEdge::bottom);
    // The bottom band runs from −1080 to −986, so y = −1000 is in it and y = −900 is not.
    EXPECT_EQ(DockHoverService::detectDockEdge({ 900, -900 }, below, 94), std::nullopt);
}

TEST(ScreenGeometry, PrimaryHeightPrefersTheDisplayAtTheOrigin)
{
    // With no displays the height falls back to 1080, or to the value passed second.
    EXPECT_EQ(ScreenGeometry::primaryHeight(QList<QRectF> {}), 1080);
    EXPECT_EQ(ScreenGeometry::primaryHeight(QList<QRectF> {}, 768), 768);
    EXPECT_EQ(ScreenGeometry::primaryHeight(QList<QRectF> { { -1920, 0, 1920, 1200 }, { 0, 0, 1440, 900 } }), 900);
    // Neither display starts at (0, 0) here, and the result is the 1200-point height.
    EXPECT_EQ(ScreenGeometry::primaryHeight(QList<QRectF> { { 100, 0, 1920, 1200 }, { 0, 50, 1440, 900 } }), 1200);
    // A display without area (its frame could not be read) neither is nor stands in for the primary.
    EXPECT_EQ(ScreenGeometry::primaryHeight(QList<QRectF> { {}, { 100, 0, 1920, 1200 } }), 1200);
    // A zero-width display at the origin does not count, so the given 768 is used.
    EXPECT_EQ(ScreenGeometry::primaryHeight(QList<QRectF> { { 0, 0, 0, 900 } }, 768), 768);
}

TEST(ScreenGeometry, AdjacentDisplaysShareNoPoint)
{
    const QRectF primary(0, 0, 1440, 900);
    const QRectF right(1440, 0, 1920, 1080);
    // x = 1440 is both the primary's right edge and the right display's left edge; only the right
    // display contains it.
    const QPointF seam(1440, 400);
    EXPECT_FALSE(ScreenGeometry::containsPoint(primary, seam));
    EXPECT_TRUE(ScreenGeometry::containsPoint(right, seam));
    EXPECT_TRUE(ScreenGeometry::containsPoint(primary, { 0, 0 }));
    // An empty rectangle contains not even its own origin.
    EXPECT_FALSE(ScreenGeometry::containsPoint(QRectF(0, 0, 0, 0), { 0, 0 }));
}

} // namespace
