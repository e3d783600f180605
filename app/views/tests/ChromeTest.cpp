/*
 * Checks the shared chrome components of the Swivra QML module by loading each one in the
 * ViewHarness and finding its parts by objectName. Sizes, colours, animation progress and grabbed
 * pixels are compared with fixed values. Tests that loop over cases call reset() at the end of
 * each pass before the next load. Hover animations are stepped through the harness driver with
 * advanceBy. Pointer input goes through hover, hoverOutside and click, or through QTest mouse
 * events on the window.
 */
#include "ViewHarness.h"

#include <QQmlProperty>
#include <QSignalSpy>

using namespace swivra::testing;

namespace {

using Chrome = ViewHarness;

TEST_F(Chrome, HoverButtonSymbolIsFortyFourHundredthsOfItsSize)
{
    struct Case
    {
        qreal size;
        qreal symbol;
    };
    // Each case is 0.44 of its size: 20 × 0.44 = 8.8 and 28 × 0.44 = 12.32. The 1e-9 tolerance
    // absorbs floating rounding of the product.
    for (const Case c : { Case { 20, 8.8 }, Case { 28, 12.32 } }) {
        // The size comes in through the initial property map, so one QML source serves every case.
        QQuickItem *button = load(
            QStringLiteral("MinimalHoverIconButton { symbol: 'xmark' }"), { { QStringLiteral("size"), c.size } });
        ASSERT_TRUE(button);
        EXPECT_EQ(button->width(), c.size);
        EXPECT_EQ(button->height(), c.size);
        EXPECT_EQ(find("hoverButtonCircle")->width(), c.size);
        // Both symbol layers are checked because the hover test fades between them by opacity, and
        // they must overlap exactly.
        for (const char *name : { "hoverButtonSymbol", "hoverButtonSymbolTinted" }) {
            QQuickItem *symbol = find(name);
            EXPECT_NEAR(symbol->width(), c.symbol, 1e-9) << name;
            EXPECT_NEAR(symbol->height(), c.symbol, 1e-9) << name;
        }
        reset();
    }
}

// Outside: symbol white 0.72 on black 0.45 with a white 0.1 stroke; inside: the tint on white 0.16
// with a white 0.24 stroke; the change eases out over 0.12 s.
TEST_F(Chrome, HoverButtonLightsUpUnderThePointer)
{
    QQuickItem *button
        = load(QStringLiteral("MinimalHoverIconButton { x: 40; y: 40; size: 28; symbol: 'power'; tint: '#FF647C' }"));
    ASSERT_TRUE(button);
    QQuickItem *circle = find("hoverButtonCircle");
    const auto fill = [&] { return circle->property("color").value<QColor>(); };
    const auto stroke = [&] { return QQmlProperty::read(circle, QStringLiteral("border.color")).value<QColor>(); };

    // This is the resting state, with the plain symbol fully shown and the tinted one hidden.
    EXPECT_FALSE(button->property("hovered").toBool());
    EXPECT_TRUE(sameColor(fill(), black(0.45)));
    EXPECT_TRUE(sameColor(stroke(), white(0.1)));
    EXPECT_EQ(QQmlProperty::read(circle, QStringLiteral("border.width")).toReal(), 0.5);
    EXPECT_EQ(find("hoverButtonSymbol")->opacity(), 1.0);
    EXPECT_EQ(find("hoverButtonSymbolTinted")->opacity(), 0.0);
    EXPECT_EQ(find("hoverButtonSymbolTinted")->property("color").value<QColor>(), QColor(0xFF, 0x64, 0x7C));
    EXPECT_TRUE(sameColor(find("hoverButtonSymbol")->property("color").value<QColor>(), white(0.72)));

    hover(button);
    EXPECT_TRUE(button->property("hovered").toBool()) << "the flag itself changes at once";
    // Steps of 16 and 44 ms reach 60 ms, half of the 120 ms change. A linear curve would stand at
    // 0.5 there, so anything above 0.6 shows easing.
    driver.advanceBy(16);
    driver.advanceBy(44);
    // Half the time, more than half the way: an ease-out.
    const qreal halfway = button->property("hoverProgress").toReal();
    EXPECT_GT(halfway, 0.6);
    EXPECT_LT(halfway, 1.0);
    // The total is now 140 ms, past the 120 ms duration, so progress must be exactly 1.
    driver.advanceBy(80);
    EXPECT_EQ(button->property("hoverProgress").toReal(), 1.0);
    EXPECT_TRUE(sameColor(fill(), white(0.16)));
    EXPECT_TRUE(sameColor(stroke(), white(0.24)));
    EXPECT_EQ(find("hoverButtonSymbolTinted")->opacity(), 1.0);

    hoverOutside();
    EXPECT_FALSE(button->property("hovered").toBool());
    // 200 ms is longer than the fade back, so the fill is at rest again.
    driver.advanceBy(200);
    EXPECT_TRUE(sameColor(fill(), black(0.45)));
}

TEST_F(Chrome, HoverButtonRunsItsAction)
{
    QQuickItem *button = load(QStringLiteral("MinimalHoverIconButton { x: 10; y: 10; size: 20; symbol: 'minus' }"));
    ASSERT_TRUE(button);
    // The string-based SIGNAL form is used because activated is declared in the QML component.
    QSignalSpy activated(button, SIGNAL(activated()));
    click(button);
    EXPECT_EQ(activated.size(), 1);
}

TEST_F(Chrome, BackdropLayersAtTheGivenRadius)
{
    for (const qreal radius : { 20.0, 16.0 }) {
        QQuickItem *backdrop = load(QStringLiteral("QuorMinimalHUDBackdrop { width: 420; height: 200 }"),
            { { QStringLiteral("cornerRadius"), radius } });
        ASSERT_TRUE(backdrop);
        QQuickItem *glass = find("backdropGlass");
        EXPECT_EQ(glass->property("radius").toReal(), radius);
        EXPECT_EQ(find("backdropVibrancy")->property("cornerRadius").toReal(), radius);
        EXPECT_TRUE(find("backdropVibrancy")->property("active").toBool());
        EXPECT_EQ(glass->property("strokeWidth").toReal(), 0.75);

        // Expected are the three ground colours, each given its own alpha: 0.32, 0.38 and 0.52.
        const QVariantList stops = glass->property("gradientColors").toList();
        ASSERT_EQ(stops.size(), 3);
        const QColor ground[] = { QColor(0x0D, 0x56, 0x68), QColor(0x0B, 0x3A, 0x4A), QColor(0x07, 0x20, 0x2B) };
        const double opacities[] = { 0.32, 0.38, 0.52 };
        for (int i = 0; i < 3; ++i) {
            QColor expected = ground[i];
            expected.setAlphaF(float(opacities[i]));
            EXPECT_TRUE(sameColor(stops[i].value<QColor>(), expected)) << i;
        }
        EXPECT_TRUE(sameColor(glass->property("overlayColor").value<QColor>(), black(0.28)));
        const QVariantList stroke = glass->property("strokeColors").toList();
        ASSERT_EQ(stroke.size(), 3);
        EXPECT_TRUE(sameColor(stroke[0].value<QColor>(), white(0.26)));
        EXPECT_TRUE(sameColor(stroke[1].value<QColor>(), white(0.1)));
        EXPECT_TRUE(sameColor(stroke[2].value<QColor>(), white(0.06)));

        // Drawn: the corner is clipped away, the middle is dark glass.
        const QImage frame = window->grabWindow();
        // Pixel (1, 1) lies in the corner cut away at either radius, so the test expects the
        // window's black to show there.
        EXPECT_EQ(QColor(frame.pixel(1, 1)), QColor(Qt::black)) << "outside the rounded corner";
        // This is the centre of the 420 × 200 backdrop.
        const QColor middle(frame.pixel(210, 100));
        EXPECT_LT(middle.lightnessF(), 0.25);
        EXPECT_GT(middle.blue(), middle.red()) << "tinted by the cyan ground";
        reset();
    }
}

TEST_F(Chrome, ToastSaysSuccessOrErrorInACapsule)
{
    struct Case
    {
        bool isError;
        const char *symbol;
        QColor tint;
    };
    for (const Case c : { Case { false, "checkmark.circle.fill", QColor(0x3E, 0xE6, 0xA8) },
             Case { true, "exclamationmark.triangle.fill", QColor(0xFF, 0xB8, 0x4D) } }) {
        QQuickItem *toast = load(QStringLiteral("QuorToastBanner { message: 'Pencere kapatıldı' }"),
            { { QStringLiteral("isError"), c.isError } });
        ASSERT_TRUE(toast);
        QQuickItem *icon = find("toastIcon");
        // An error toast swaps both the symbol name and its tint.
        EXPECT_EQ(icon->property("name").toString(), QLatin1String(c.symbol));
        EXPECT_EQ(icon->property("color").value<QColor>(), c.tint);
        QQuickItem *capsule = find("toastCapsule");
        // A radius of half the height makes the ends fully round.
        EXPECT_EQ(capsule->property("radius").toReal(), capsule->height() / 2);
        EXPECT_TRUE(sameColor(capsule->property("color").value<QColor>(), black(0.84)));
        QQuickItem *message = find("toastMessage");
        EXPECT_EQ(message->property("text").toString(), QStringLiteral("Pencere kapatıldı"));
        // Padded 16 by 10 around the row; 8 between the icon and the text.
        EXPECT_NEAR(
            message->mapToItem(toast, QPointF(0, 0)).x() - (icon->mapToItem(toast, QPointF(0, 0)).x() + icon->width()),
            8, 0.5);
        EXPECT_NEAR(icon->mapToItem(toast, QPointF(0, 0)).x(), 16, 0.5);
        // The height is the taller of icon and text, plus 10 above and 10 below.
        EXPECT_NEAR(toast->height(), std::max(icon->height(), message->height()) + 20, 0.5);
        reset();
    }
}

TEST_F(Chrome, ALongToastWrapsWithinItsWidth)
{
    QQuickItem *toast
        = load(QStringLiteral("QuorToastBanner { maximumWidth: 300; message: 'Could not minimize the window: "
                              "the application did not answer in time, so nothing changed.' }"));
    ASSERT_TRUE(toast);
    // A width of 300 or less, together with more than one line, shows the message wrapped instead
    // of widening the toast.
    EXPECT_LE(toast->width(), 300);
    EXPECT_GT(find("toastMessage")->property("lineCount").toInt(), 1);
}

TEST_F(Chrome, GroundFillsWithThePaletteAndTheCornerGlow)
{
    QQuickItem *ground = load(QStringLiteral("QuorGroundBackground { width: 600; height: 400 }"));
    ASSERT_TRUE(ground);
    const QVariantList stops = ground->property("gradientColors").toList();
    ASSERT_EQ(stops.size(), 3);
    EXPECT_EQ(stops[0].value<QColor>(), QColor(0x0D, 0x56, 0x68));
    EXPECT_EQ(stops[2].value<QColor>(), QColor(0x07, 0x20, 0x2B));
    // The glow is centred on the top-left corner and spreads from radius 20 to 520.
    EXPECT_EQ(ground->property("radialCenter").toPointF(), QPointF(0, 0));
    EXPECT_EQ(ground->property("radialStartRadius").toReal(), 20);
    EXPECT_EQ(ground->property("radialEndRadius").toReal(), 520);
    EXPECT_TRUE(sameColor(ground->property("radialColor").value<QColor>(), white(0.09)));

    const QImage frame = window->grabWindow();
    const QColor topLeft(frame.pixel(2, 2));
    // (597, 397) is just inside the bottom-right corner of the 600 × 400 ground.
    const QColor bottomRight(frame.pixel(597, 397));
    EXPECT_GT(topLeft.lightnessF(), bottomRight.lightnessF());
    EXPECT_GT(topLeft.lightnessF(), QColor(0x0D, 0x56, 0x68).lightnessF()) << "lit by the glow";
}

TEST_F(Chrome, GroupedSurfacePadsItsContent)
{
    QQuickItem *surface = load(QStringLiteral("MinimalGroupedSurface { padding: 16; cornerRadius: 14; "
                                              "Rectangle { objectName: 'row'; width: 100; height: 30 } }"));
    ASSERT_TRUE(surface);
    // The surface wraps its child with the padding on each side: 100 + 2 × 16 = 132 and 30 + 2 ×
    // 16 = 62.
    EXPECT_EQ(surface->width(), 132);
    EXPECT_EQ(surface->height(), 62);
    EXPECT_EQ(find("row")->mapToItem(surface, QPointF(0, 0)), QPointF(16, 16));
    QQuickItem *fill = find("groupedSurfaceFill");
    EXPECT_TRUE(sameColor(fill->property("color").value<QColor>(), white(0.055)));
    EXPECT_TRUE(sameColor(QQmlProperty::read(fill, QStringLiteral("border.color")).value<QColor>(), white(0.1)));
    EXPECT_EQ(QQmlProperty::read(fill, QStringLiteral("border.width")).toReal(), 0.75);
    EXPECT_EQ(fill->property("radius").toReal(), 14);
}

TEST_F(Chrome, GlassButtonDimsWhilePressed)
{
    QQuickItem *button = load(QStringLiteral("QuorGlassButton { x: 20; y: 20; text: 'Exclude'; isActive: true }"));
    ASSERT_TRUE(button);
    QSignalSpy clicked(button, SIGNAL(clicked()));
    QQuickItem *background = find("glassButtonBackground");
    EXPECT_TRUE(sameColor(background->property("color").value<QColor>(), white(0.16)));
    EXPECT_EQ(background->property("radius").toReal(), 8);
    EXPECT_EQ(button->opacity(), 1.0);
    // QTest takes window coordinates, so the centre is mapped to the scene.
    const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    QTest::mousePress(window.get(), Qt::LeftButton, {}, centre);
    // This is read between press and release. EXPECT_DOUBLE_EQ allows a few units of rounding.
    EXPECT_DOUBLE_EQ(button->opacity(), 0.78);
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(button->opacity(), 1.0);
    EXPECT_EQ(clicked.size(), 1);
    // The height is the label's height plus 12.
    EXPECT_EQ(button->height(), find("glassButtonLabel")->height() + 12);
}

TEST_F(Chrome, BrandMarkScalesWithItsSize)
{
    for (const qreal size : { 16.0, 20.0, 96.0 }) {
        QQuickItem *mark = load(QStringLiteral("QuorBrandMark {}"), { { QStringLiteral("size"), size } });
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->width(), size);
        EXPECT_EQ(mark->height(), size);
        for (const char *name : { "brandCard0", "brandCard1", "brandCard2" }) {
            QQuickItem *card = find(name);
            ASSERT_TRUE(card) << name;
            // Each card's own rectangle is mapped into the mark's coordinates, so containment is
            // checked in one space at all three sizes.
            const QRectF r = card->mapRectToItem(mark, QRectF(0, 0, card->width(), card->height()));
            EXPECT_TRUE(QRectF(0, 0, size, size).contains(r)) << name << " stays inside the mark";
        }
        EXPECT_EQ(find("brandCard2")->property("color").value<QColor>(), QColor(0x38, 0xE8, 0xFF));
        reset();
    }
}

} // namespace
