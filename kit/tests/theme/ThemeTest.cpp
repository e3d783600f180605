/*
 * Exercises the theme kit through table-driven gtest cases: hex colours built from numbers and
 * text, the product palettes with their names, JSON round trips, accents and ground gradients, the
 * glass tokens and the glass button style. Helpers in the anonymous namespace turn a QColor into a
 * comparable Rgba tuple, print it on failure, and compute luminance and hue distance for the
 * pattern checks. Each failure message carries the input that produced it. The tests share no
 * state and can run in any order.
 */
#include "kit/theme/QuorGlassButtonStyle.h"
#include "kit/theme/QuorGlassTokens.h"
#include "kit/theme/QuorHexColor.h"
#include "kit/theme/QuorProductPalette.h"

#include <QJsonValue>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace swivra;

namespace {

// Channels as plain ints, so EXPECT_EQ compares colours component by component through the
// defaulted == and reports them through PrintTo below.
struct Rgba
{
    int r, g, b, a;
    friend bool operator==(const Rgba &, const Rgba &) = default;
};

Rgba rgba(const QColor &c)
{
    return { c.red(), c.green(), c.blue(), c.alpha() };
}

// gtest finds this overload by argument-dependent lookup, so a mismatch prints, for example,
// rgba(56, 232, 255, 255) for 0x38E8FF instead of raw bytes.
void PrintTo(const Rgba &c, std::ostream *os)
{
    *os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// Rec. 709 luminance weights applied straight to the channel fractions, with no linearisation; it
// is used only to order a ground's stops, never as an absolute value.
double luminance(const QColor &c)
{
    return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
}

// Shortest way round the hue circle: for 350 and 10, |340| % 360 is 340, which is over 180, so the
// result is 20.
double hueDistance(int a, int b)
{
    const int d = std::abs(a - b) % 360;
    return d > 180 ? 360 - d : d;
}

} // namespace

// Each hex value must come back opaque, stored in the RGB spec, and split into its three bytes.
TEST(QuorColorFromHex, SplitsTheValueIntoChannelsOverTwoHundredFiftyFive)
{
    struct Case
    {
        quint32 hex;
        Rgba expected;
    };
    const Case cases[] = {
        { 0x38E8FF, { 0x38, 0xE8, 0xFF, 255 } },
        { 0x123456, { 0x12, 0x34, 0x56, 255 } },
        { 0x000000, { 0, 0, 0, 255 } },
        { 0xFFFFFF, { 255, 255, 255, 255 } },
        { 0x0000FF, { 0, 0, 255, 255 } },
        { 0xFF0000, { 255, 0, 0, 255 } },
    };
    for (const Case &c : cases) {
        const std::optional<QColor> color = quorColorFromHex(c.hex);
        ASSERT_TRUE(color.has_value()) << std::hex << c.hex;
        EXPECT_EQ(rgba(*color), c.expected) << std::hex << c.hex;
        EXPECT_EQ(color->spec(), QColor::Rgb);
        // Exactly n / 255, not an approximation of it.
        EXPECT_DOUBLE_EQ(color->redF(), float(((c.hex >> 16) & 0xFF) / 255.0));
    }
}

// The tolerance absorbs QColor's internal channel precision when 0.5 is stored as alpha.
TEST(QuorColorFromHex, CarriesTheOpacityAndRefusesWhatItCannotDraw)
{
    EXPECT_NEAR(quorColorFromHex(0xFFFFFF, 0.5)->alphaF(), 0.5, 1e-4);
    EXPECT_EQ(quorColorFromHex(0xFFFFFF, 0.0)->alpha(), 0);
    EXPECT_EQ(quorColorFromHex(0xFFFFFF, 1.0)->alpha(), 255);

    // Values only 0.01 outside the range, as well as NaN and infinity, must all give an empty
    // optional rather than a clamped colour.
    const double refusedOpacities[]
        = { -0.01, 1.01, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() };
    for (double opacity : refusedOpacities)
        EXPECT_FALSE(quorColorFromHex(0x38E8FF, opacity).has_value()) << opacity;
    // A value wider than 24 bits would lose its top byte silently.
    EXPECT_FALSE(quorColorFromHex(0x1000000).has_value());
    // A top byte that looks like ARGB alpha is refused as well, not read as opacity.
    EXPECT_FALSE(quorColorFromHex(0xFF38E8FF).has_value());
}

TEST(QuorColorFromHexText, ReadsSixDigitsWithOrWithoutHash)
{
    struct Case
    {
        const char16_t *text;
        std::optional<QuorHexColorError> error;
        Rgba expected;
    };
    // The error cases pin down the order of the checks: at most one leading hash is dropped, then
    // the length is checked, then the digits. So "##38E8F" leaves six units and fails on the digit
    // "#", " 38E8FF" has seven units and fails on length, and "38E8F " fails on the trailing
    // space. A bare "#" counts as empty.
    const Case cases[] = {
        { u"#38E8FF", std::nullopt, { 0x38, 0xE8, 0xFF, 255 } },
        { u"38e8ff", std::nullopt, { 0x38, 0xE8, 0xFF, 255 } },
        { u"#0d5668", std::nullopt, { 0x0D, 0x56, 0x68, 255 } },
        { u"", QuorHexColorError::empty, {} },
        { u"#", QuorHexColorError::empty, {} },
        { u"#FFF", QuorHexColorError::wrongLength, {} },
        { u"#38E8FF80", QuorHexColorError::wrongLength, {} },
        { u"##38E8F", QuorHexColorError::invalidDigit, {} },
        { u" 38E8FF", QuorHexColorError::wrongLength, {} },
        { u"38E8F ", QuorHexColorError::invalidDigit, {} },
        { u"#38E8FG", QuorHexColorError::invalidDigit, {} },
        { u"-38E8F", QuorHexColorError::invalidDigit, {} },
        { u"0x38E8", QuorHexColorError::invalidDigit, {} },
        // Digits of other scripts and full-width letters are not hex digits.
        { u"\u0663\u0668E8FF", QuorHexColorError::invalidDigit, {} },
        { u"\uFF21\uFF21E8FF", QuorHexColorError::invalidDigit, {} },
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const auto result = quorColorFromHexText(text);
        // ASSERT stops before error() is read from a result that holds a value.
        if (c.error) {
            ASSERT_FALSE(result.hasValue()) << text.toStdString();
            EXPECT_EQ(result.error(), *c.error) << text.toStdString();
        } else {
            ASSERT_TRUE(result.hasValue()) << text.toStdString();
            EXPECT_EQ(rgba(result.value()), c.expected) << text.toStdString();
        }
    }
}

TEST(QuorColorFromHexText, RefusesAnOpacityOutsideZeroToOne)
{
    // A well-formed text with opacity 1.5 still fails, with its own error kind; a valid 0.85 ends
    // up in the alpha.
    const auto result = quorColorFromHexText(u"#38E8FF", 1.5);
    ASSERT_FALSE(result.hasValue());
    EXPECT_EQ(result.error(), QuorHexColorError::opacityOutOfRange);
    EXPECT_NEAR(quorColorFromHexText(u"#38E8FF", 0.85).value().alphaF(), 0.85, 1e-4);
}

TEST(QuorColorFromHexText, ErrorsAreDescribedInBothLanguages)
{
    // Every error kind needs a non-empty text in each language, and the en and tr texts must
    // differ.
    for (QuorHexColorError error : { QuorHexColorError::empty, QuorHexColorError::wrongLength,
             QuorHexColorError::invalidDigit, QuorHexColorError::opacityOutOfRange }) {
        const QString en = description(error, QuorLanguage::en);
        const QString tr = description(error, QuorLanguage::tr);
        EXPECT_FALSE(en.isEmpty());
        EXPECT_FALSE(tr.isEmpty());
        EXPECT_NE(en, tr);
    }
}

// The rows follow the declaration order of allProductPalettes. Each palette must round trip
// through its raw name and through JSON, and must have an opaque accent with the given hex text.
TEST(QuorProductPalette, AccentsAndNames)
{
    struct Case
    {
        QuorProductPalette palette;
        const char16_t *name;
        const char16_t *accent;
    };
    const Case cases[] = {
        { QuorProductPalette::deepViolet, u"deepViolet", u"#A98BFF" },
        { QuorProductPalette::deepCrimson, u"deepCrimson", u"#FF6B9D" },
        { QuorProductPalette::deepAmber, u"deepAmber", u"#FFA95C" },
        { QuorProductPalette::deepEmerald, u"deepEmerald", u"#47E6C1" },
        { QuorProductPalette::deepCobalt, u"deepCobalt", u"#5CC4FF" },
        { QuorProductPalette::deepIndigo, u"deepIndigo", u"#7CA4FF" },
        { QuorProductPalette::deepAbyss, u"deepAbyss", u"#66D9EF" },
        { QuorProductPalette::deepCoral, u"deepCoral", u"#F472D0" },
        { QuorProductPalette::deepCyan, u"deepCyan", u"#38E8FF" },
    };
    // This guards the indexing of allProductPalettes below, and it fails if a palette is added
    // without a row here.
    ASSERT_EQ(std::size(cases), allProductPalettes.size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        const QString name = QString::fromUtf16(c.name);
        EXPECT_EQ(allProductPalettes[i], c.palette) << "declaration order";
        EXPECT_EQ(rawValue(c.palette), name);
        EXPECT_EQ(productPaletteFromRawValue(name), c.palette);
        EXPECT_EQ(productPaletteFromJson(toJson(c.palette)), c.palette);
        EXPECT_EQ(quorHexText(accentColor(c.palette)), QString::fromUtf16(c.accent)) << name.toStdString();
        EXPECT_EQ(accentColor(c.palette).alpha(), 255);
    }
}

// Decoding is exact and case-sensitive: changed case, surrounding spaces and a partial name all
// decode to nothing. So do JSON that is not a string, such as the number 8, and JSON null.
TEST(QuorProductPalette, UnknownNamesDecodeToNothing)
{
    for (const char16_t *raw : { u"", u"DeepCyan", u"deepcyan", u" deepCyan", u"deepCyan ", u"cyan" })
        EXPECT_FALSE(productPaletteFromRawValue(QString::fromUtf16(raw)).has_value());
    EXPECT_FALSE(productPaletteFromJson(QJsonValue(8)).has_value());
    EXPECT_FALSE(productPaletteFromJson(QJsonValue()).has_value());
}

TEST(QuorProductPalette, TheApplicationGroundIsTheGivenOne)
{
    // The deepCyan ground is fixed exactly, while the other palettes are only held to the pattern
    // in the next test.
    const QuorGroundStops stops = groundStops(QuorProductPalette::deepCyan);
    EXPECT_EQ(quorHexText(stops.topLeft), u"#0D5668");
    EXPECT_EQ(quorHexText(stops.middle), u"#0B3A4A");
    EXPECT_EQ(quorHexText(stops.bottomRight), u"#07202B");
}

// Every ground: opaque, a saturated shade of its own accent's hue at the top-left, getting darker
// towards a near-black bottom-right.
TEST(QuorProductPalette, EveryGroundFollowsThePattern)
{
    for (QuorProductPalette palette : allProductPalettes) {
        SCOPED_TRACE(rawValue(palette).toStdString());
        const QuorGroundStops stops = groundStops(palette);
        for (const QColor &c : { stops.topLeft, stops.middle, stops.bottomRight })
            EXPECT_EQ(c.alpha(), 255);
        // Luminance must fall strictly from topLeft to middle to bottomRight.
        EXPECT_GT(luminance(stops.topLeft), luminance(stops.middle));
        EXPECT_GT(luminance(stops.middle), luminance(stops.bottomRight));
        EXPECT_LT(stops.bottomRight.lightnessF(), 0.12);
        EXPECT_LT(stops.topLeft.lightnessF(), 0.35) << "a dark ground";
        EXPECT_GT(stops.topLeft.hslSaturationF(), 0.5);
        // The hue distance wraps round the circle, so a top-left hue of 355 against an accent hue
        // of 5 counts as 10.
        EXPECT_LE(hueDistance(stops.topLeft.hslHue(), accentColor(palette).hslHue()), 25);
    }
}

// Each surface, border and text token is pure white at a fixed opacity; the status colours and the
// accent tokens are fixed opaque colours.
TEST(QuorGlassTokens, WhitesAtTheirOpacitiesAndTheStatusColours)
{
    struct Case
    {
        const char *name;
        QColor color;
        double opacity;
    };
    const Case whites[] = {
        { "surface1", QuorGlassTokens::surface1(), 0.06 },
        { "surface2", QuorGlassTokens::surface2(), 0.10 },
        { "surface3", QuorGlassTokens::surface3(), 0.16 },
        { "borderSubtle", QuorGlassTokens::borderSubtle(), 0.14 },
        { "borderStrong", QuorGlassTokens::borderStrong(), 0.28 },
        { "textPrimary", QuorGlassTokens::textPrimary(), 0.96 },
        { "textSecondary", QuorGlassTokens::textSecondary(), 0.72 },
        { "textMuted", QuorGlassTokens::textMuted(), 0.50 },
    };
    for (const Case &c : whites) {
        // rgb() packs 0xAARRGGBB, so masking with 0xFFFFFF drops the alpha and leaves only the
        // colour to compare.
        EXPECT_EQ(c.color.rgb() & 0xFFFFFF, 0xFFFFFFu) << c.name;
        EXPECT_NEAR(c.color.alphaF(), c.opacity, 1e-4) << c.name;
    }
    EXPECT_EQ(quorHexText(QuorGlassTokens::success()), u"#3EE6A8");
    EXPECT_EQ(quorHexText(QuorGlassTokens::warning()), u"#FFB84D");
    EXPECT_EQ(quorHexText(QuorGlassTokens::danger()), u"#FF647C");
    // The accent tokens must equal the palette accents, so the two cannot drift apart.
    EXPECT_EQ(QuorGlassTokens::accentViolet(), accentColor(QuorProductPalette::deepViolet));
    EXPECT_EQ(QuorGlassTokens::accentCyan(), accentColor(QuorProductPalette::deepCyan));
}

// The constructor flag picks surface3 with borderStrong or surface2 with borderSubtle, while
// opacity(true) dims to 0.78 in both states.
TEST(QuorGlassButtonStyle, ActiveIsBrighterAndPressedIsDimmed)
{
    const QuorGlassButtonStyle active(true);
    const QuorGlassButtonStyle idle(false);
    EXPECT_EQ(active.fill(), QuorGlassTokens::surface3());
    EXPECT_EQ(active.border(), QuorGlassTokens::borderStrong());
    EXPECT_EQ(idle.fill(), QuorGlassTokens::surface2());
    EXPECT_EQ(idle.border(), QuorGlassTokens::borderSubtle());
    for (const QuorGlassButtonStyle &style : { active, idle }) {
        EXPECT_DOUBLE_EQ(style.opacity(true), 0.78);
        EXPECT_DOUBLE_EQ(style.opacity(false), 1.0);
    }
}
