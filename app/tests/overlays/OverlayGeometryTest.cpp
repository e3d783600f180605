#include "app/overlays/OverlayGeometry.h"

#include <gtest/gtest.h>

using namespace swivra;
using namespace swivra::OverlayGeometry;

namespace {

struct PanelSizeCase
{
    const char *name;
    SwitcherAppearanceStyle style;
    int perRow;
    int count;
    bool search;
    QSizeF expected;
};

class PanelSize : public ::testing::TestWithParam<PanelSizeCase>
{
};

TEST_P(PanelSize, FollowsTheStyleFormula)
{
    const PanelSizeCase &c = GetParam();
    EXPECT_EQ(computedPanelSize({ .appearanceStyle = c.style,
                  .maxThumbnailsPerRow = c.perRow,
                  .windowCount = c.count,
                  .isSearchVisible = c.search }),
        c.expected);
}

using S = SwitcherAppearanceStyle;
INSTANTIATE_TEST_SUITE_P(Styles, PanelSize,
    ::testing::Values(
        // An empty list is sized for one window: the style's minimum.
        PanelSizeCase { "gridEmpty", S::thumbnailGrid, 4, 0, false, { 520, 250 } },
        PanelSizeCase { "gridEmptySearch", S::thumbnailGrid, 4, 0, true, { 520, 294 } },
        PanelSizeCase { "gridOne", S::thumbnailGrid, 4, 1, false, { 520, 250 } },
        PanelSizeCase { "gridThree", S::thumbnailGrid, 4, 3, false, { 716, 250 } },
        PanelSizeCase { "gridFiveTwoRows", S::thumbnailGrid, 4, 5, false, { 940, 434 } },
        // At most three rows are sized for; with the filter bar the height caps at 640.
        PanelSizeCase { "gridThirteen", S::thumbnailGrid, 4, 13, false, { 940, 618 } },
        PanelSizeCase { "gridThirteenSearch", S::thumbnailGrid, 4, 13, true, { 940, 640 } },
        // One per row is sized as two columns; eight as six, capped at 1160 wide.
        PanelSizeCase { "gridPerRowOne", S::thumbnailGrid, 1, 3, false, { 520, 434 } },
        PanelSizeCase { "gridPerRowEight", S::thumbnailGrid, 8, 30, false, { 1160, 618 } },
        PanelSizeCase { "stripOne", S::titleStrip, 4, 1, false, { 440, 196 } },
        PanelSizeCase { "stripFive", S::titleStrip, 4, 5, false, { 1060, 196 } },
        PanelSizeCase { "stripThirty", S::titleStrip, 4, 30, true, { 1060, 240 } },
        PanelSizeCase { "dockOne", S::iconDock, 4, 1, false, { 460, 318 } },
        PanelSizeCase { "dockTen", S::iconDock, 4, 10, false, { 816, 318 } },
        PanelSizeCase { "dockThirty", S::iconDock, 4, 30, true, { 816, 362 } },
        PanelSizeCase { "listOne", S::compactList, 4, 1, false, { 560, 200 } },
        PanelSizeCase { "listFive", S::compactList, 4, 5, true, { 560, 326 } },
        PanelSizeCase { "listThirty", S::compactList, 4, 30, false, { 560, 540 } }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(GridColumns, AtLeastTwoAndTheSettingUncapped)
{
    EXPECT_EQ(gridColumns(1, 4), 2);
    EXPECT_EQ(gridColumns(0, 1), 2);
    EXPECT_EQ(gridColumns(3, 4), 3);
    EXPECT_EQ(gridColumns(30, 4), 4);
    EXPECT_EQ(gridColumns(30, 8), 8);
}

TEST(SwitcherPlacement, LiftedAboveTheMiddleButClearOfTheBottom)
{
    // 1440 × 875 visible area above a 25-point Dock: 18 above the centre.
    EXPECT_EQ(switcherPanelOrigin(QRectF(0, 25, 1440, 875), QSizeF(940, 434)), QPointF(250, 25 + 437.5 - 217 + 18));
    // A panel taller than the area stays 24 points above its bottom.
    EXPECT_EQ(switcherPanelOrigin(QRectF(0, 0, 800, 400), QSizeF(520, 640)), QPointF(140, 24));
    // A display left of the primary one has negative coordinates.
    EXPECT_EQ(switcherPanelOrigin(QRectF(-1920, 0, 1920, 1080), QSizeF(520, 250)), QPointF(-1220, 433));
}

TEST(SwitcherPlacement, PicksTheDisplayUnderThePointer)
{
    const DisplayScreen primary { QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 850) };
    const DisplayScreen right { QRectF(1440, 0, 1920, 1080), QRectF(1440, 0, 1920, 1055) };
    const QList<DisplayScreen> both { primary, right };
    EXPECT_EQ(screenForPointer(both, primary, QPointF(2000, 500)), right);
    EXPECT_EQ(screenForPointer(both, primary, QPointF(100, 100)), primary);
    // The right and top edges belong to the next display.
    EXPECT_EQ(screenForPointer(both, primary, QPointF(1440, 10)), right);
    // Outside every display: the main one, else the first, else none.
    EXPECT_EQ(screenForPointer(both, right, QPointF(-50, -50)), right);
    EXPECT_EQ(screenForPointer(both, std::nullopt, QPointF(-50, -50)), primary);
    EXPECT_EQ(screenForPointer({}, std::nullopt, QPointF(0, 0)), std::nullopt);
}

TEST(Resize, SkipsChangesWithinFourPoints)
{
    EXPECT_FALSE(needsResize(QSizeF(520, 250), QSizeF(524, 246)));
    EXPECT_TRUE(needsResize(QSizeF(520, 250), QSizeF(525, 250)));
    EXPECT_TRUE(needsResize(QSizeF(520, 250), QSizeF(520, 245)));
}

TEST(DockStrip, WidthGrowsToFourCardsThenScrolls)
{
    const std::pair<int, double> cases[]
        = { { 0, 232 }, { 1, 232 }, { 2, 422 }, { 3, 620 }, { 4, 818 }, { 5, 818 }, { 40, 818 } };
    for (const auto &[count, width] : cases)
        EXPECT_EQ(dockStripWidth(count), width) << count;
}

TEST(DockStrip, ScreenOfTheIconIsItsWholeFrame)
{
    const DisplayScreen primary { QRectF(0, 0, 1440, 900), QRectF(0, 70, 1440, 805) };
    const DisplayScreen left { QRectF(-1280, 0, 1280, 800), QRectF(-1280, 0, 1280, 800) };
    EXPECT_EQ(dockScreenFrame({ primary, left }, primary, QRectF(-1270, 300, 48, 48)), left.frame);
    EXPECT_EQ(dockScreenFrame({ primary, left }, primary, QRectF(5000, 5000, 48, 48)), primary.frame);
    EXPECT_EQ(dockScreenFrame({}, std::nullopt, QRectF(0, 0, 48, 48)), fallbackScreenFrame);
}

TEST(WindowGeometry, FlipsAboutThePrimaryDisplay)
{
    // A panel 18 points above the bottom of a 900-point display has its top 900 − 18 − 250 down.
    EXPECT_EQ(toWindowGeometry(QRectF(100, 18, 520, 250), 900), QRect(100, 632, 520, 250));
    EXPECT_EQ(fromWindowGeometry(QRect(100, 632, 520, 250), 900), QRectF(100, 18, 520, 250));
    EXPECT_EQ(primaryHeight(
                  { DisplayScreen { QRectF(1440, 0, 1920, 1080), {} }, DisplayScreen { QRectF(0, 0, 1440, 900), {} } }),
        900);
    EXPECT_EQ(primaryHeight({}), 900);
}

} // namespace
