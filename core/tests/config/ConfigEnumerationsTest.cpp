/*
 * Pins the two configuration enumerations case by case: the order in which
 * allSwitcherAppearanceStyles and allThumbnailQualities list them, the raw string each is stored
 * as and read back from, and the texts shown for it. Each table row runs under a SCOPED_TRACE
 * naming its raw value, so a failure points at its case. The last test checks that raw values must
 * match exactly, with no case folding, trimming or fallback.
 */
#include "core/config/SwitcherAppearanceStyle.h"
#include "core/config/ThumbnailQuality.h"

#include <gtest/gtest.h>

using namespace swivra;

namespace {

TEST(SwitcherAppearanceStyle, CasesAndTheirTexts)
{
    // char16_t literals compare directly against QStringView with no conversion step.
    struct Case
    {
        SwitcherAppearanceStyle style;
        const char16_t *raw;
        const char16_t *symbol;
        const char16_t *enTitle;
        const char16_t *trTitle;
        const char16_t *enSubtitle;
        const char16_t *trSubtitle;
    };
    const Case cases[] = {
        { SwitcherAppearanceStyle::thumbnailGrid, u"thumbnailGrid", u"square.grid.2x2", u"Preview Grid",
            u"Önizleme Izgarası", u"Clean 16:10 live window cards in a balanced grid.",
            u"Dengeli ızgarada sade 16:10 canlı pencere kartları." },
        { SwitcherAppearanceStyle::titleStrip, u"titleStrip", u"rectangle.split.3x1", u"Minimal Strip",
            u"Minimal Şerit", u"Single-row horizontal filmstrip for rapid ⌥Tab flicking.",
            u"Hızlı ⌥Tab geçişi için tek satırlı sakin film şeridi." },
        { SwitcherAppearanceStyle::iconDock, u"iconDock", u"dock.rectangle", u"Icon Dock", u"İkon Şeridi",
            u"Apple-pure icon row with a live preview of the selected window.",
            u"Apple sadeliğinde ikon satırı ve seçili pencerenin canlı önizlemesi." },
        { SwitcherAppearanceStyle::compactList, u"compactList", u"list.bullet", u"Compact List", u"Sade Liste",
            u"Borderless keyboard list tuned for fast fuzzy filtering.",
            u"Hızlı yazarak arama için çerçevesiz sade klavye listesi." },
    };
    const auto &all = allSwitcherAppearanceStyles();
    // ASSERT rather than EXPECT: on a size mismatch the loop below would index past the end of
    // cases.
    ASSERT_EQ(all.size(), std::size(cases));
    for (size_t i = 0; i < all.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(QString::fromUtf16(c.raw).toStdString());
        // Row i of the table must be entry i of the list, so reordering the enumeration fails
        // here.
        EXPECT_EQ(all[i], c.style) << "declaration order";
        EXPECT_EQ(rawValue(c.style), QStringView(c.raw));
        // Parsing the raw value must give back the same case, so the stored form round-trips.
        EXPECT_EQ(switcherAppearanceStyleFromRawValue(QStringView(c.raw)), c.style);
        EXPECT_EQ(symbolName(c.style), QStringView(c.symbol));
        EXPECT_EQ(title(c.style, QuorLanguage::en), QStringView(c.enTitle));
        EXPECT_EQ(title(c.style, QuorLanguage::tr), QStringView(c.trTitle));
        EXPECT_EQ(subtitle(c.style, QuorLanguage::en), QStringView(c.enSubtitle));
        EXPECT_EQ(subtitle(c.style, QuorLanguage::tr), QStringView(c.trSubtitle));
        // No catalog is installed: another language falls back to English.
        EXPECT_EQ(title(c.style, QuorLanguage::de), QStringView(c.enTitle));
    }
}

TEST(ThumbnailQuality, CasesAndTheirTexts)
{
    struct Case
    {
        ThumbnailQuality quality;
        const char16_t *raw;
        // The titles repeat this number, so changing the width means changing the texts too.
        int width;
        const char16_t *enTitle;
        const char16_t *trTitle;
    };
    const Case cases[] = {
        { ThumbnailQuality::performance, u"performance", 360, u"Fast (360px)", u"Hızlı (360px)" },
        { ThumbnailQuality::balanced, u"balanced", 560, u"Balanced (560px)", u"Dengeli (560px)" },
        { ThumbnailQuality::crisp, u"crisp", 840, u"Crisp Retina (840px)", u"Keskin Retina (840px)" },
    };
    const auto &all = allThumbnailQualities();
    ASSERT_EQ(all.size(), std::size(cases));
    for (size_t i = 0; i < all.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(QString::fromUtf16(c.raw).toStdString());
        EXPECT_EQ(all[i], c.quality) << "declaration order";
        EXPECT_EQ(rawValue(c.quality), QStringView(c.raw));
        EXPECT_EQ(thumbnailQualityFromRawValue(QStringView(c.raw)), c.quality);
        EXPECT_EQ(maxPixelWidth(c.quality), c.width);
        EXPECT_EQ(title(c.quality, QuorLanguage::en), QStringView(c.enTitle));
        EXPECT_EQ(title(c.quality, QuorLanguage::tr), QStringView(c.trTitle));
    }
}

TEST(ConfigEnumerations, RawValuesMatchExactly)
{
    // Each input differs from a valid raw value only by letter case or a trailing space or
    // newline, or names no case at all.
    for (const char16_t *raw :
        { u"", u"TitleStrip", u"titlestrip", u"titleStrip ", u"Balanced", u"crisp\n", u"default" }) {
        SCOPED_TRACE(QString::fromUtf16(raw).toStdString());
        // Both parsers see every input, including values that belong to the other enumeration in a
        // different case.
        EXPECT_EQ(switcherAppearanceStyleFromRawValue(QStringView(raw)), std::nullopt);
        EXPECT_EQ(thumbnailQualityFromRawValue(QStringView(raw)), std::nullopt);
    }
}

} // namespace
