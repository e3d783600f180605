/*
 * Checks the WindowPreviewCardView QML component through ViewHarness: each test loads cardBody (or
 * a row of cards) with initial properties, finds parts by objectName and reads their geometry,
 * colours, visibility and signals. Table tests run every case in one fixture and call reset()
 * between cases, which replaces the window and the recorded thumbnail asks but keeps the image
 * maps, so a case that depends on thumbnails clears them itself. Animated states are reached by
 * hovering and then advancing the manual animation driver, so no result depends on wall-clock
 * time.
 */
#include "ViewHarness.h"

#include <QGuiApplication>
#include <QQmlProperty>
#include <QScreen>
#include <QSignalSpy>
#include <vector>

using namespace swivra::testing;

namespace {

// The width binding reads the card's own compact property, so a compact case narrows the card from
// 236 to 186. The thumbnail is looked up by windowId at version 0 and the icon by key 412, which
// SetUp stores.
const QString cardBody = QStringLiteral(
    "WindowPreviewCardView { width: compact ? 186 : 236; windowId: 'cg-1'; title: 'notes.txt'; appName: 'Editor';"
    " thumbnailSource: Images.thumbnail(windowId, 0); appIconSource: Images.appIcon(412, 0) }");

class WindowCard : public ViewHarness
{
protected:
    void SetUp() override
    {
        ViewHarness::SetUp();
        // Every card asks for app icon 412; the icon lambda given to the engine reads this map
        // when asked, so the image is there before any load.
        icons.insert(QStringLiteral("412"), solidImage({ 64, 64 }, QColor(0x3A, 0x7B, 0xD5)));
    }

    // Returns null after a recorded failure, which each test stops on with ASSERT_TRUE before
    // touching parts of the card.
    QQuickItem *card(const QVariantMap &properties = {}) { return load(cardBody, properties); }

    // Hover, then let the hover animation finish.
    void settleHover(QQuickItem *item)
    {
        hover(item);
        // advanceBy first processes posted events, so the hover reaches the card and its
        // animations start, then jumps 400 ms in one tick, which these tests take as past the end
        // of every hover animation.
        driver.advanceBy(400);
    }

    QStringList shownButtons()
    {
        QStringList names;
        // The buttons are built when the card is first hovered.
        QQuickItem *row = find("hoverButtonRow", find("hoverButtons"));
        // When hoverButtons is absent, find gets a null scope and searches the whole loaded card
        // instead; without a row the result is empty.
        if (!row)
            return names;
        // Names come in child order and invisible children are left out, so tests compare them as
        // an ordered list.
        for (QQuickItem *child : row->childItems()) {
            if (child->isVisible())
                names.append(child->objectName());
        }
        return names;
    }
};

TEST_F(WindowCard, BadgeOnlyForOneToNine)
{
    struct Case
    {
        int number;
        bool shown;
    };
    // Only 1 through 9 show a badge; 0, 10 and the negative -1 leave it hidden. A shown badge is
    // 17 by 17 and shows the number as its text.
    for (const Case c : { Case { 0, false }, Case { 1, true }, Case { 5, true }, Case { 9, true }, Case { 10, false },
             Case { -1, false } }) {
        QQuickItem *item = card({ { QStringLiteral("numberBadge"), c.number } });
        ASSERT_TRUE(item);
        QQuickItem *badge = find("numberBadge");
        EXPECT_EQ(badge->isVisible(), c.shown) << c.number;
        if (c.shown) {
            EXPECT_EQ(find("numberBadgeText")->property("text").toString(), QString::number(c.number));
            EXPECT_EQ(badge->width(), 17);
            EXPECT_EQ(badge->height(), 17);
        }
        // reset() deletes this case's card and gives a new window before the next load replaces
        // root.
        reset();
    }
}

TEST_F(WindowCard, SizesOfTheTwoVariants)
{
    struct Case
    {
        bool compact;
        qreal padding, previewHeight, spacing, captionIcon, titleSize, placeholderIcon;
    };
    // For the compact card, padding 7, preview 102 and spacing 6 put the caption at y 7 + 102 + 6
    // = 115; the regular card's 8 + 132 + 7 puts it at 147. The card's height then adds the
    // caption's height and the bottom padding.
    for (const Case c : { Case { false, 8, 132, 7, 16, 12, 46 }, Case { true, 7, 102, 6, 14, 11.5, 38 } }) {
        SCOPED_TRACE(c.compact ? "compact" : "regular");
        QQuickItem *item = card({ { QStringLiteral("compact"), c.compact } });
        ASSERT_TRUE(item);
        QQuickItem *viewport = find("previewViewport");
        EXPECT_EQ(viewport->x(), c.padding);
        EXPECT_EQ(viewport->y(), c.padding);
        EXPECT_EQ(viewport->height(), c.previewHeight);
        EXPECT_EQ(viewport->width(), item->width() - 2 * c.padding);
        QQuickItem *caption = find("caption");
        EXPECT_EQ(caption->y(), c.padding + c.previewHeight + c.spacing);
        // The caption is inset 2 beyond the padding on the left.
        EXPECT_EQ(caption->x(), c.padding + 2);
        EXPECT_EQ(item->height(), caption->y() + caption->height() + c.padding);
        EXPECT_EQ(find("captionIcon")->width(), c.captionIcon);
        EXPECT_EQ(find("captionIcon")->height(), c.captionIcon);
        const QFont font = find("captionTitle")->property("font").value<QFont>();
        // QFont gives points; points × logical DPI / 72 yields pixels, so 9 pt at 96 DPI is 12 px,
        // the regular title size.
        EXPECT_NEAR(
            font.pointSizeF() * QGuiApplication::primaryScreen()->logicalDotsPerInch() / 72.0, c.titleSize, 0.01);
        EXPECT_EQ(find("placeholderIcon")->width(), c.placeholderIcon);
        reset();
    }
}

TEST_F(WindowCard, ColoursOfSelectedHoveredAndIdle)
{
    const QColor accent(0x38, 0xE8, 0xFF);
    struct Case
    {
        const char *state;
        bool selected, hovered;
        QColor fill, border;
        qreal borderWidth;
        QColor viewportBorder;
        qreal viewportBorderWidth;
    };
    // The selected border is the accent colour at 85% alpha.
    QColor accentBorder = accent;
    accentBorder.setAlphaF(0.85f);
    // Selection decides on its own: the selected and selected-and-hovered rows are equal, so hover
    // changes only an unselected card. The shadow shows only when selected.
    const Case cases[] = {
        { "selected", true, false, white(0.13), accentBorder, 1.5, white(0.45), 1 },
        { "selected and hovered", true, true, white(0.13), accentBorder, 1.5, white(0.45), 1 },
        { "hovered", false, true, white(0.075), white(0.18), 0.75, white(0.09), 0.5 },
        { "idle", false, false, white(0.035), white(0.06), 0.75, white(0.09), 0.5 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        QQuickItem *item = card({ { QStringLiteral("isSelected"), c.selected } });
        ASSERT_TRUE(item);
        // Hover only after loading and let it settle, so the colours read are the end values of
        // the hover animation.
        if (c.hovered)
            settleHover(item);
        QQuickItem *background = find("cardBackground");
        EXPECT_TRUE(sameColor(background->property("color").value<QColor>(), c.fill));
        EXPECT_TRUE(
            sameColor(QQmlProperty::read(background, QStringLiteral("border.color")).value<QColor>(), c.border));
        EXPECT_EQ(QQmlProperty::read(background, QStringLiteral("border.width")).toReal(), c.borderWidth);
        EXPECT_EQ(background->property("radius").toReal(), 14);
        QQuickItem *viewportBorder = find("viewportBorder");
        EXPECT_TRUE(sameColor(
            QQmlProperty::read(viewportBorder, QStringLiteral("border.color")).value<QColor>(), c.viewportBorder));
        EXPECT_EQ(QQmlProperty::read(viewportBorder, QStringLiteral("border.width")).toReal(), c.viewportBorderWidth);
        EXPECT_EQ(find("cardShadow")->isVisible(), c.selected);
        reset();
    }
}

TEST_F(WindowCard, SelectionScalesTheCardOverItsSettleTime)
{
    QQuickItem *item = card();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->scale(), 1.0);
    item->setProperty("isSelected", true);
    // The first 16 ms tick runs the posted start of the animation; 100 ms later the scale lies
    // between its ends, and after 300 more ms it rests at 1.015, scaled about the centre.
    driver.advanceBy(16);
    driver.advanceBy(100);
    EXPECT_GT(item->scale(), 1.005);
    EXPECT_LT(item->scale(), 1.015);
    driver.advanceBy(300);
    EXPECT_DOUBLE_EQ(item->scale(), 1.015);
    EXPECT_EQ(item->transformOrigin(), QQuickItem::Center);
}

TEST_F(WindowCard, HoverButtonsByWindowStateAndLanguage)
{
    struct Case
    {
        bool minimized;
        bool hasQuit;
        const char *language;
        QStringList buttons;
        QString firstSymbol;
        QStringList tips;
    };
    // A minimized window offers restore in place of minimize, and hasQuit appends a quit button
    // whose tip carries appName. Tips follow the language property: the tr rows expect Turkish
    // text.
    const Case cases[] = {
        { false, false, "en", { "minimizeButton", "closeButton" }, "minus", { "Minimize (M)", "Close (W)" } },
        { true, false, "en", { "restoreButton", "closeButton" }, "arrow.up.left.and.arrow.down.right",
            { "Restore Window", "Close (W)" } },
        { false, true, "en", { "minimizeButton", "closeButton", "quitButton" }, "minus",
            { "Minimize (M)", "Close (W)", "Quit Editor" } },
        { true, true, "tr", { "restoreButton", "closeButton", "quitButton" }, "arrow.up.left.and.arrow.down.right",
            { QStringLiteral("Pencereyi Geri Yükle"), "Kapat (W)", QStringLiteral("Editor Çık") } },
        { false, false, "tr", { "minimizeButton", "closeButton" }, "minus",
            { QStringLiteral("Küçült (M)"), "Kapat (W)" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.buttons.join(QLatin1Char(' ')).toStdString() + " " + c.language);
        QQuickItem *item
            = card({ { QStringLiteral("isMinimized"), c.minimized }, { QStringLiteral("hasQuit"), c.hasQuit },
                { QStringLiteral("language"), QString::fromLatin1(c.language) } });
        ASSERT_TRUE(item);
        EXPECT_FALSE(find("hoverButtons")->isVisible()) << "hidden until hovered";
        settleHover(item);
        ASSERT_TRUE(find("hoverButtons")->isVisible());
        EXPECT_EQ(shownButtons(), c.buttons);
        // Button names are ASCII, so their Latin-1 bytes are what find compares against each
        // objectName.
        QQuickItem *first = find(c.buttons.first().toLatin1().constData());
        EXPECT_EQ(first->property("symbol").toString(), c.firstSymbol);
        QStringList tips;
        for (const QString &name : c.buttons) {
            QQuickItem *button = find(name.toLatin1().constData());
            tips.append(button->property("helpText").toString());
            // Every button in every case is 20 wide with a symbol size of 8.8.
            EXPECT_EQ(button->width(), 20);
            EXPECT_DOUBLE_EQ(button->property("symbolSize").toReal(), 8.8);
        }
        EXPECT_EQ(tips, c.tips);
        // Moving to near the window's bottom-right corner leaves the card; 400 ms later the
        // fade-out has ended and the buttons are hidden again.
        hoverOutside();
        driver.advanceBy(400);
        EXPECT_FALSE(find("hoverButtons")->isVisible()) << "gone once the pointer left and the fade ended";
        reset();
    }
}

TEST_F(WindowCard, HoverButtonsFadeInWithTheHover)
{
    QQuickItem *item = card();
    ASSERT_TRUE(item);
    hover(item);
    QQuickItem *buttons = find("hoverButtons");
    // The buttons turn visible at once on hover but start faded: after 16 + 54 = 70 ms the opacity
    // is between 0.3 and 1 and the scale between 0.92 and 1; 200 ms later both are exactly 1.
    EXPECT_TRUE(buttons->isVisible());
    driver.advanceBy(16);
    driver.advanceBy(54);
    EXPECT_GT(buttons->opacity(), 0.3);
    EXPECT_LT(buttons->opacity(), 1.0);
    EXPECT_GT(buttons->scale(), 0.92);
    EXPECT_LT(buttons->scale(), 1.0);
    driver.advanceBy(200);
    EXPECT_EQ(buttons->opacity(), 1.0);
    EXPECT_EQ(buttons->scale(), 1.0);
}

TEST_F(WindowCard, ThePointerOnAButtonKeepsTheCardHovered)
{
    QQuickItem *item = card();
    ASSERT_TRUE(item);
    settleHover(item);
    QQuickItem *close = find("closeButton");
    // Moving from the card onto its close button must not end the card's hover, or the buttons
    // would fade away under the pointer.
    hover(close);
    driver.advanceBy(400);
    EXPECT_TRUE(item->property("hovered").toBool());
    EXPECT_TRUE(close->property("hovered").toBool());
    EXPECT_TRUE(find("hoverButtons")->isVisible());
}

TEST_F(WindowCard, ATapFocusesAndAButtonActsAlone)
{
    QQuickItem *item = card({ { QStringLiteral("hasQuit"), true } });
    ASSERT_TRUE(item);
    QSignalSpy focus(item, SIGNAL(focusRequested()));
    QSignalSpy minimize(item, SIGNAL(minimizeRequested()));
    QSignalSpy close(item, SIGNAL(closeRequested()));
    QSignalSpy quit(item, SIGNAL(quitRequested()));
    // Counts are in the order focus, minimize, close, quit, so each expected vector shows exactly
    // which signal fired.
    const auto counts = [&] {
        return std::vector<qsizetype> { focus.size(), minimize.size(), close.size(), quit.size() };
    };

    // The caption, away from the buttons.
    click(find("caption"));
    EXPECT_EQ(counts(), (std::vector<qsizetype> { 1, 0, 0, 0 }));

    // Hover first so the buttons exist and are visible; each button click then adds only its own
    // signal and never a focus request.
    settleHover(item);
    click(find("closeButton"));
    EXPECT_EQ(counts(), (std::vector<qsizetype> { 1, 0, 1, 0 }));
    click(find("minimizeButton"));
    EXPECT_EQ(counts(), (std::vector<qsizetype> { 1, 1, 1, 0 }));
    click(find("quitButton"));
    EXPECT_EQ(counts(), (std::vector<qsizetype> { 1, 1, 1, 1 }));

    // A corner outside the rounded rectangle does not take the tap.
    click(item, QPointF(1, 1));
    EXPECT_EQ(counts(), (std::vector<qsizetype> { 1, 1, 1, 1 }));
}

TEST_F(WindowCard, PlaceholderWithoutThumbnailDimmedWhenMinimized)
{
    struct Case
    {
        bool hasThumbnail;
        bool minimized;
        bool placeholder;
        qreal iconOpacity;
    };
    // Without a thumbnail the placeholder shows instead of the image. The placeholder icon's
    // opacity depends only on minimized (0.96 or 0.65), even in the rows where the placeholder is
    // hidden.
    for (const Case c : { Case { true, false, false, 0.96 }, Case { false, false, true, 0.96 },
             Case { false, true, true, 0.65 }, Case { true, true, false, 0.65 } }) {
        SCOPED_TRACE(std::to_string(c.hasThumbnail) + std::to_string(c.minimized));
        // reset() keeps the image maps, so each case clears them and stores its own thumbnail
        // before loading.
        thumbnails.clear();
        if (c.hasThumbnail)
            thumbnails.insert(QStringLiteral("cg-1"), solidImage({ 320, 200 }, Qt::red));
        QQuickItem *item = card({ { QStringLiteral("isMinimized"), c.minimized } });
        ASSERT_TRUE(item);
        EXPECT_EQ(find("placeholder")->isVisible(), c.placeholder);
        EXPECT_EQ(find("thumbnail")->isVisible(), !c.placeholder);
        EXPECT_EQ(item->property("showsThumbnail").toBool(), c.hasThumbnail);
        EXPECT_DOUBLE_EQ(find("placeholderIcon")->opacity(), c.iconOpacity);
        reset();
    }
}

TEST_F(WindowCard, StatusDotForMinimizedOrHidden)
{
    struct Case
    {
        bool minimized, hidden, shown;
        qreal side;
        QColor color;
        QString tip;
    };
    // Minimized wins over hidden: the row with both expects the minimized dot, 6 across in orange
    // with tip Minimized, while a hidden-only window gets a 5.5 dot in translucent white.
    const Case cases[] = {
        { false, false, false, 0, {}, {} },
        { true, false, true, 6, QColor(0xFF, 0xB8, 0x4D), QStringLiteral("Minimized") },
        { true, true, true, 6, QColor(0xFF, 0xB8, 0x4D), QStringLiteral("Minimized") },
        { false, true, true, 5.5, white(0.35), QStringLiteral("Hidden") },
    };
    for (const Case &c : cases) {
        QQuickItem *item
            = card({ { QStringLiteral("isMinimized"), c.minimized }, { QStringLiteral("isHidden"), c.hidden } });
        ASSERT_TRUE(item);
        QQuickItem *dot = find("statusDot");
        EXPECT_EQ(dot->isVisible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(dot->width(), c.side);
            EXPECT_EQ(dot->height(), c.side);
            EXPECT_TRUE(sameColor(dot->property("color").value<QColor>(), c.color));
            EXPECT_EQ(dot->property("helpText").toString(), c.tip);
        }
        reset();
    }
}

TEST_F(WindowCard, CaptionTitleIsOneLineCutAtTheTail)
{
    struct Case
    {
        QString title;
        QString appName;
        bool compact;
        bool minimized;
        QString shown;
        bool truncated;
    };
    const QString longTitle
        = QStringLiteral("A very long window title that cannot fit in one line of the caption at all");
    // A title of only whitespace falls back to appName, and surrounding whitespace is trimmed.
    // Long titles keep their full text in the text property and report truncated, and every title
    // stays on one line.
    const Case cases[] = {
        { QStringLiteral("notes.txt"), QStringLiteral("Editor"), false, false, QStringLiteral("notes.txt"), false },
        { longTitle, QStringLiteral("Editor"), false, false, longTitle, true },
        { longTitle, QStringLiteral("Editor"), true, true, longTitle, true },
        { QStringLiteral("Yıllık Bütçe Raporu — Çalışma Kitabı (Düzenleniyor)"), QStringLiteral("Tablo"), true, false,
            QStringLiteral("Yıllık Bütçe Raporu — Çalışma Kitabı (Düzenleniyor)"), true },
        { QStringLiteral("  \n "), QStringLiteral("Terminal"), false, false, QStringLiteral("Terminal"), false },
        { QStringLiteral("  report.pdf\n"), QStringLiteral("Viewer"), false, false, QStringLiteral("report.pdf"),
            false },
        // Markup in a title is text, never rich text.
        { QStringLiteral("<b>bold</b>"), QStringLiteral("Editor"), false, false, QStringLiteral("<b>bold</b>"), false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        QQuickItem *item = card({ { QStringLiteral("title"), c.title }, { QStringLiteral("appName"), c.appName },
            { QStringLiteral("compact"), c.compact }, { QStringLiteral("isMinimized"), c.minimized } });
        ASSERT_TRUE(item);
        QQuickItem *title = find("captionTitle");
        EXPECT_EQ(title->property("text").toString(), c.shown);
        EXPECT_EQ(title->property("truncated").toBool(), c.truncated);
        EXPECT_EQ(title->property("lineCount").toInt(), 1);
        EXPECT_EQ(title->property("textFormat").toInt(), 0 /* Text.PlainText */);
        // Icon, 6, title, 6, at least 2, and (with a dot) 6 and the dot, within the caption.
        QQuickItem *caption = find("caption");
        // A minimized card also shows a dot, which needs 6 of spacing plus 6 of width; with a
        // caption 200 wide the title must end by 200 − 6 − 2 − 12 = 180, within 0.01.
        const qreal dotRoom = c.minimized ? 6 + 6 : 0;
        EXPECT_LE(title->x() + title->width() + 6 + 2 + dotRoom, caption->width() + 0.01);
        // The title starts right after the icon and a gap of 6, for example 16 + 6 = 22 in the
        // regular card.
        EXPECT_EQ(title->x(), find("captionIcon")->width() + 6);
        reset();
    }
}

// Two cards share the provider; a new thumbnail for one of them (a new version in its URL) makes
// only that card ask for its image again.
TEST_F(WindowCard, ANewThumbnailRepaintsOnlyItsCard)
{
    QQuickItem *item = load(QStringLiteral(
        "Row {"
        "  property int versionA: 0; property int versionB: 0\n"
        "  WindowPreviewCardView { objectName: 'cardA'; width: 200; windowId: 'cg-1'; appName: 'A';"
        "    thumbnailSource: Images.thumbnail(windowId, parent.versionA) }\n"
        "  WindowPreviewCardView { objectName: 'cardB'; width: 200; windowId: 'ax-12/3 ?%'; appName: 'B';"
        "    thumbnailSource: Images.thumbnail(windowId, parent.versionB) }\n"
        "}"));
    ASSERT_TRUE(item);
    QQuickItem *a = find("cardA");
    QQuickItem *b = find("cardB");
    // The two cards may ask in either order, so the list is sorted before comparing.
    thumbnailAsks.sort();
    EXPECT_EQ(thumbnailAsks, (QStringList { "ax-12/3 ?%", "cg-1" }))
        << "ids with any characters reach the lookup whole";
    EXPECT_FALSE(a->property("showsThumbnail").toBool());
    EXPECT_TRUE(find("placeholder", a)->isVisible());
    // The load counts are read before the change so the checks can require exactly one more load
    // on card A and none on card B.
    const int loadsA = find("thumbnail", a)->property("loads").toInt();
    const int loadsB = find("thumbnail", b)->property("loads").toInt();

    thumbnailAsks.clear();
    thumbnails.insert(QStringLiteral("cg-1"), solidImage({ 320, 200 }, Qt::green));
    // The green image is stored first so the reload finds it; changing versionA alters only card
    // A's thumbnail URL, since card B's binding reads versionB.
    item->setProperty("versionA", 1);

    // The asks are read right after setProperty, with no events processed in between.
    EXPECT_EQ(thumbnailAsks, QStringList { "cg-1" });
    EXPECT_EQ(find("thumbnail", a)->property("loads").toInt(), loadsA + 1);
    EXPECT_EQ(find("thumbnail", b)->property("loads").toInt(), loadsB);
    EXPECT_TRUE(a->property("showsThumbnail").toBool());
    EXPECT_FALSE(find("placeholder", a)->isVisible());
    EXPECT_EQ(find("thumbnail", a)->property("imageSize").toSize(), QSize(320, 200));
    EXPECT_FALSE(b->property("showsThumbnail").toBool());

    // Drawn: the middle of card A's viewport is the new image's green.
    const QImage frame = window->grabWindow();
    QQuickItem *viewport = find("previewViewport", a);
    // The middle of card A's viewport is mapped to scene coordinates so it can index the grabbed
    // frame's pixels.
    const QPoint middle = viewport->mapToScene(QPointF(viewport->width() / 2, viewport->height() / 2)).toPoint();
    EXPECT_EQ(QColor(frame.pixel(middle)), QColor(Qt::green));
}

} // namespace
