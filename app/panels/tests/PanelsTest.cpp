// The two floating panels with their real views over the view model on the simulated desktop.

#include "app/panels/tests/PanelWorld.h"
#include "app/viewmodel/StudioDockPreview.h"
#include "app/viewmodel/StudioShared.h"
#include "app/viewmodel/StudioSwitcher.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Imports the statically linked QML plugin so the engine can resolve the module's views.
Q_IMPORT_QML_PLUGIN(SwivraPlugin)

using namespace swivra;
using namespace swivra::testing;

namespace {

using S = SwitcherAppearanceStyle;

TEST(Panels, EveryLayoutShowsOneElementPerWindow)
{
    PanelWorld w;
    w.addApps(3);
    w.start();
    const std::pair<S, const char *> layouts[] = { { S::thumbnailGrid, "switcherCard" },
        { S::titleStrip, "switcherCard" }, { S::iconDock, "iconTile" }, { S::compactList, "listRow" } };
    // One world is reused for all styles. Cancelling and settling after each style makes every
    // openHUD start from a hidden panel.
    for (const auto &[style, element] : layouts) {
        w.setStyle(style);
        w.openHUD();
        EXPECT_EQ(all(w.hud().view(), element).size(), 3) << rawValue(style).toStdString();
        EXPECT_TRUE(w.hud().panel().isVisible());
        w.h.model->switcher().cancelSwitcher();
        w.settleUi();
        EXPECT_FALSE(w.hud().panel().isVisible());
    }
}

TEST(Panels, PanelSizeFollowsTheLayoutAndTheList)
{
    struct Case
    {
        S style;
        int windows;
        bool typing;
        QSize size;
    };
    const Case cases[] = {
        { S::thumbnailGrid, 1, false, { 520, 250 } },
        // Thirteen windows, four per row: three rows, capped at 640 with the filter bar.
        { S::thumbnailGrid, 13, false, { 940, 618 } },
        { S::thumbnailGrid, 13, true, { 940, 640 } },
        { S::titleStrip, 8, false, { 1060, 196 } },
        { S::iconDock, 2, true, { 460, 362 } },
        { S::compactList, 1, false, { 560, 200 } },
        { S::compactList, 30, false, { 560, 540 } },
    };
    // A fresh world per case keeps each size free of an earlier session's state.
    for (const Case &c : cases) {
        PanelWorld w;
        w.addApps(c.windows);
        w.start();
        w.setStyle(c.style);
        w.openHUD(c.typing);
        // Both the panel's content rectangle and the view's own size are checked, since
        // placeWindow sizes the content item to the content rectangle.
        EXPECT_EQ(w.hud().panel().contentGeometry().size(), c.size) << rawValue(c.style).toStdString() << c.windows;
        EXPECT_EQ(w.hud().view()->size(), QSizeF(c.size));
    }
}

TEST(Panels, OpensOnTheDisplayUnderThePointerAboveItsMiddle)
{
    PanelWorld w;
    w.addApps(3);
    // A second screen sits to the right of the 1440-wide primary and spans x 1440 to 3360, so the
    // pointer at x 2000 is on it.
    w.h.desktop->addScreen(QRectF(1440, 0, 1920, 1080), QRectF(1440, 0, 1920, 1080));
    w.start();
    w.h.desktop->movePointer(QPointF(2000, 500));
    w.setStyle(S::thumbnailGrid);
    w.openHUD();
    // 716 × 250, centred on x 2400, its middle 18 above 540: y-up origin 433, 900 − 433 − 250 down.
    EXPECT_EQ(w.hud().panel().contentGeometry(), QRect(2042, 217, 716, 250));
}

TEST(Panels, FadesInAndNeverTakesFocusWhileOptionIsHeld)
{
    PanelWorld w;
    w.addApps(3);
    w.start();
    w.h.model->switcher().openSwitcher(true, 1);
    // A zero step lets the fade start, so the alpha has only just left 0.
    w.driver.advanceBy(0);
    EXPECT_LT(w.hud().panel().alpha(), 0.05);
    EXPECT_TRUE(w.hud().panel().flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    // 120 ms is past the end of the fade, so the ease-out curve has reached exactly 1.
    w.driver.advanceBy(120);
    EXPECT_DOUBLE_EQ(w.hud().panel().alpha(), 1.0);
    w.h.model->switcher().cancelSwitcher();

    // A typing session takes the keys.
    w.openHUD(true);
    // A typing session opens with keyboard focus allowed and shows the filter bar.
    EXPECT_FALSE(w.hud().panel().flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(one(w.hud().view(), "filterBar"));
}

TEST(Panels, EscapeOnThePanelEndsTheSession)
{
    PanelWorld w;
    w.addApps(2);
    w.start();
    w.openHUD(true);
    ASSERT_TRUE(w.h.model->switcher().isSwitcherVisible());
    // The key goes to the panel window itself. The session must end and the panel must hide.
    QTest::keyClick(&w.hud().panel(), Qt::Key_Escape);
    w.settleUi();
    EXPECT_FALSE(w.h.model->switcher().isSwitcherVisible());
    EXPECT_FALSE(w.hud().panel().isVisible());
}

TEST(Panels, NumberBadgesStopAtNineAndFollowTheSetting)
{
    PanelWorld w;
    w.addApps(12);
    w.start();
    // Both settings are tried in one world. The list is cancelled between them so each openHUD
    // builds its rows anew.
    for (const bool numbers : { true, false }) {
        w.setStyle(S::compactList, numbers);
        w.openHUD();
        const QList<QQuickItem *> rows = byIndex(all(w.hud().view(), "listRow"));
        // There are twelve windows, so at least eleven built rows are needed to see badges stop
        // after the ninth position.
        ASSERT_GE(rows.size(), 11);
        for (int i = 0; i < rows.size(); ++i) {
            QQuickItem *badge = one(rows[i], "numberBadge");
            // Positions 0 to 8 carry badges 1 to 9. Later rows, and every row when numbers are
            // off, have none.
            if (numbers && i < 9) {
                ASSERT_TRUE(badge) << i;
                EXPECT_EQ(badge->property("text").toString(), QString::number(i + 1));
            } else {
                EXPECT_FALSE(badge) << i << " numbers " << numbers;
            }
        }
        w.h.model->switcher().cancelSwitcher();
    }
}

TEST(Panels, EmptyListSaysSoInTheUsersLanguage)
{
    PanelWorld w;
    w.addApps(2);
    w.start();
    w.setStyle(S::thumbnailGrid);
    w.openHUD(true);
    // None of the "Document N" titles contain "zzzz", so the list is empty.
    w.h.model->switcher().setSwitcherSearchQuery(QStringLiteral("zzzz"));
    w.settleUi();
    QQuickItem *text = one(w.hud().view(), "emptyText");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->property("text").toString(), QStringLiteral("No matching windows"));
    EXPECT_TRUE(all(w.hud().view(), "switcherCard").isEmpty());
    // The minimum grid panel with the filter bar.
    EXPECT_EQ(w.hud().panel().contentGeometry().size(), QSize(520, 294));

    // The same text item is read again after the switch, so it must update in place rather than be
    // rebuilt.
    w.h.model->shared().setLanguage(QuorLanguage::tr);
    w.settleUi();
    EXPECT_EQ(text->property("text").toString(), QStringLiteral("Eşleşen pencere yok"));
    EXPECT_EQ(
        one(w.hud().view(), "filterField")->property("placeholderText").toString(), QStringLiteral("Pencereye git…"));
}

TEST(Panels, ClearingTheQueryRebuildsWithoutTheOldSelection)
{
    PanelWorld w;
    w.addApps(4);
    w.start();
    w.setStyle(S::compactList);
    w.openHUD(true);
    // Filter down to the third window, then clear: the selection stays at the first position
    // instead of following that window.
    const QString third = w.h.model->switcher().switcherWindows().at(2).title;
    // Filtering by the full title must leave exactly one window, which is asserted next.
    w.h.model->switcher().setSwitcherSearchQuery(third);
    w.settleUi();
    ASSERT_EQ(w.h.model->switcher().switcherWindows().size(), 1);
    w.click(w.hud().panel(), one(w.hud().view(), "clearButton"));
    EXPECT_EQ(w.h.model->switcher().switcherSearchQuery(), QString());
    EXPECT_EQ(w.h.model->switcher().selectedSwitcherIndex(), 0);
    EXPECT_NE(w.h.model->switcher().selectedSwitcherWindow()->title, third);
    EXPECT_EQ(all(w.hud().view(), "listRow").size(), 4);
    // The clear button shows only while there is a query.
    EXPECT_FALSE(one(w.hud().view(), "clearButton"));
}

TEST(Panels, ClickingACardFocusesThatWindow)
{
    PanelWorld w;
    w.h.addApp(QStringLiteral("Mail"), { QStringLiteral("Inbox") });
    const qint32 notes = w.h.addApp(QStringLiteral("Notes"), { QStringLiteral("Todo") });
    w.start();
    w.setStyle(S::titleStrip);
    w.openHUD();
    QList<QQuickItem *> cards = byIndex(all(w.hud().view(), "switcherCard"));
    ASSERT_EQ(cards.size(), 2);
    ASSERT_EQ(cards[1]->property("title").toString(), QStringLiteral("Todo"));
    w.click(w.hud().panel(), cards[1]);
    // The simulated desktop needs to settle before the focus change shows in frontmostPID.
    w.h.settle();
    EXPECT_FALSE(w.h.model->switcher().isSwitcherVisible());
    EXPECT_EQ(w.h.desktop->frontmostPID(), notes);
}

TEST(Panels, ANewThumbnailChangesOnlyItsCard)
{
    PanelWorld w;
    w.addApps(3);
    w.start();
    w.setStyle(S::thumbnailGrid);
    w.openHUD();
    const QList<QQuickItem *> cards = byIndex(all(w.hud().view(), "switcherCard"));
    ASSERT_EQ(cards.size(), 3);
    QStringList before;
    for (QQuickItem *card : cards)
        before.append(card->property("thumbnailSource").toString());

    // The card is picked by its window id, so only that window gets a new image.
    const QString changed = cards[1]->property("windowId").toString();
    QImage image(320, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    w.h.model->shared().storeThumbnails({ { changed, image } });
    w.settleUi();
    for (int i = 0; i < cards.size(); ++i) {
        const QString now = cards[i]->property("thumbnailSource").toString();
        if (i == 1)
            EXPECT_NE(now, before[i]);
        else
            EXPECT_EQ(now, before[i]) << i;
    }
    // After the store, the card with the new image shows a thumbnail element.
    EXPECT_TRUE(one(cards[1], "thumbnail"));
}

// ---- The Dock strip ----

DockHoverTarget targetAt(qint32 pid, const QString &name, QRectF icon, DockEdge edge)
{
    // The bundle ID is left empty; the strip is found by pid and name.
    return DockHoverTarget { .appName = name, .bundleID = QString(), .pid = pid, .iconFrame = icon, .dockEdge = edge };
}

TEST(Panels, DockStripWidthAndPlacementBesideTheIcon)
{
    struct Case
    {
        int windows;
        QRectF icon;
        DockEdge edge;
        QRect expected;
    };
    // Bottom case worked through: the icon's centre is at x 628, and half of 620 is 310, so the
    // left edge is 318. Right-edge case: centring on 1418 would end at 1827, so the strip is moved
    // to end at 1426, which is 14 inside 1440.
    const Case cases[] = {
        // Left Dock: 12 to the right of the icon, centred on it (y-up 335, 900 − 335 − 186 down).
        { 1, QRectF(4, 400, 56, 56), DockEdge::left, QRect(72, 379, 232, 186) },
        // Bottom Dock: 12 above the icon, centred on it.
        { 3, QRectF(600, 4, 56, 56), DockEdge::bottom, QRect(318, 642, 620, 186) },
        { 2, QRectF(600, 4, 56, 56), DockEdge::bottom, QRect(417, 642, 422, 186) },
        // Near the right edge: pulled 14 points inside the screen.
        { 5, QRectF(1400, 4, 36, 36), DockEdge::bottom, QRect(608, 662, 818, 186) },
    };
    for (const Case &c : cases) {
        PanelWorld w;
        const qint32 pid = w.addApps(c.windows);
        w.start();
        w.h.model->dockPreview().handleDockHoverTargetChanged(targetAt(pid, QStringLiteral("Editor"), c.icon, c.edge));
        w.h.settle();
        w.settleUi();
        // A fresh world per case. Every placement must keep the strip unable to take focus.
        ASSERT_TRUE(w.strip().isPanelVisible());
        EXPECT_EQ(w.strip().panel().contentGeometry(), c.expected) << c.windows;
        EXPECT_EQ(w.strip().panelFrame().toRect().size(), c.expected.size());
        EXPECT_EQ(all(w.strip().view(), "stripCard").size(), c.windows);
        EXPECT_TRUE(w.strip().panel().flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    }
}

TEST(Panels, DockStripButtonsAppearOnHoverAndHideCloses)
{
    PanelWorld w;
    const qint32 pid = w.addApps(2);
    w.start();
    w.h.model->dockPreview().handleDockHoverTargetChanged(
        targetAt(pid, QStringLiteral("Editor"), QRectF(600, 4, 56, 56), DockEdge::bottom));
    w.h.settle();
    w.settleUi();
    QQuickItem *view = w.strip().view();
    EXPECT_EQ(one(view, "headerAppName")->property("text").toString(), QStringLiteral("Editor"));
    EXPECT_EQ(one(view, "headerCount")->property("text").toString(), QStringLiteral("2"));
    EXPECT_FALSE(one(view, "stripButtons"));

    // The point lies inside the view. Two moves, the second onto the point, deliver the hover.
    const QPoint inside = view->mapToScene(QPointF(40, 100)).toPoint();
    QTest::mouseMove(&w.strip().panel(), inside + QPoint(1, 1));
    QTest::mouseMove(&w.strip().panel(), inside);
    w.settleUi();
    QQuickItem *buttons = one(view, "stripButtons");
    ASSERT_TRUE(buttons);
    EXPECT_DOUBLE_EQ(buttons->opacity(), 1.0);

    // The hide button must close the strip and clear the hovered target.
    w.click(w.strip().panel(), one(view, "hideAppButton"));
    w.h.settle();
    EXPECT_FALSE(w.strip().isPanelVisible());
    EXPECT_FALSE(w.h.model->dockPreview().activeDockTarget().has_value());
}

} // namespace

namespace {

// Hostile windows: a thousand of them, titles of 100,000 characters, empty ones, text that came
// from invalid UTF-8 (replacement characters and a lone surrogate), and a 1 × 20,000 thumbnail.
TEST(PanelsUnderHostileInput, EveryLayoutStaysBoundedAndWorks)
{
    PanelWorld w;
    const QString huge = QString(100000, QLatin1Char('x'));
    const QString broken = QString::fromUtf8("\xff\xfe broken \xc3 title") + QChar(0xD800);
    QStringList titles;
    // By i mod 10 the list holds 100 huge titles, 100 empty titles, 100 broken titles and 700
    // ordinary "Window N" titles.
    for (int i = 0; i < 1000; ++i)
        titles.append(i % 10 == 0 ? huge
                : i % 10 == 1     ? QString()
                : i % 10 == 2     ? broken
                                  : QStringLiteral("Window %1").arg(i));
    w.h.addApp(QStringLiteral("Flood"), titles);
    w.start();
    ASSERT_EQ(w.h.model->shared().windows().size(), 1000);
    QImage sliver(1, 20000, QImage::Format_ARGB32_Premultiplied);
    sliver.fill(Qt::green);
    // The sliver thumbnail goes to the first window in the shared list.
    w.h.model->shared().storeThumbnails({ { w.h.model->shared().windows().at(0).id, sliver } });

    const std::pair<SwitcherAppearanceStyle, const char *> layouts[] = { { S::thumbnailGrid, "switcherCard" },
        { S::titleStrip, "switcherCard" }, { S::iconDock, "iconTile" }, { S::compactList, "listRow" } };
    for (const auto &[style, element] : layouts) {
        w.setStyle(style);
        w.openHUD();
        // Only what is near the visible area is built.
        const qsizetype built = all(w.hud().view(), element).size();
        EXPECT_GT(built, 0) << rawValue(style).toStdString();
        EXPECT_LT(built, 120) << rawValue(style).toStdString();
        // Jumping to the end builds the elements there and keeps the count bounded.
        w.h.model->switcher().setSelectedSwitcherIndex(999);
        w.settleUi();
        EXPECT_LT(all(w.hud().view(), element).size(), 120);
        // However long the titles or the list, the panel stays at most 1160 wide.
        EXPECT_EQ(w.hud().panel().contentGeometry().width() <= 1160, true);
        w.h.model->switcher().cancelSwitcher();
        w.settleUi();
    }

    // Typing the huge title's letters filters a thousand windows and redraws.
    w.openHUD(true);
    w.h.model->switcher().setSwitcherSearchQuery(QStringLiteral("xxxxxxxx"));
    w.settleUi();
    // Only the 100 huge titles, at i = 0, 10, …, 990, contain eight x's. "Window N" and the broken
    // title do not.
    EXPECT_EQ(w.h.model->switcher().switcherWindows().size(), 100);
    // The test passes if either card or row elements are built for the filtered list.
    EXPECT_FALSE(all(w.hud().view(), "switcherCard").isEmpty() && all(w.hud().view(), "listRow").isEmpty());
}

} // namespace

namespace {

TEST(Panels, HoveringAMinimizedCardOffersRestoreAndClose)
{
    PanelWorld w;
    w.addApps(3);
    // The third window is minimized before start, so the first window list already marks it.
    w.h.desktop->setWindowMinimized(w.h.windowNumbers[2], true);
    w.h.settle();
    w.start();
    w.setStyle(S::thumbnailGrid);
    w.openHUD();
    QQuickItem *minimized = nullptr;
    for (QQuickItem *card : all(w.hud().view(), "switcherCard")) {
        if (card->property("isMinimized").toBool())
            minimized = card;
    }
    ASSERT_TRUE(minimized);
    // Before any hover the minimized card shows no buttons.
    EXPECT_FALSE(one(minimized, "restoreButton"));
    const QPoint at = minimized->mapToScene(QPointF(minimized->width() / 2, 40)).toPoint();
    QTest::mouseMove(&w.hud().panel(), at + QPoint(1, 1));
    QTest::mouseMove(&w.hud().panel(), at);
    w.settleUi();
    ASSERT_TRUE(one(minimized, "restoreButton"));
    EXPECT_TRUE(one(minimized, "closeButton"));
    // A minimized card offers restore in place of minimize.
    EXPECT_FALSE(one(minimized, "minimizeButton"));
    w.click(w.hud().panel(), one(minimized, "restoreButton"));
    w.h.settle();
    // Clicking restore must bring the window back from the minimized state on the simulated
    // desktop.
    EXPECT_FALSE(w.h.desktop->window(w.h.windowNumbers[2])->isMinimized);
}

} // namespace
