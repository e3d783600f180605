/*
 * Describes each thumbnail quality through one constant table indexed by the enumeration's value:
 * its raw value, capture width and English and Turkish titles. Every lookup goes through dataOf,
 * and parsing walks the cases of allThumbnailQualities.
 */
#include "core/config/ThumbnailQuality.h"

#include "kit/foundation/QuorRawValue.h"
#include "kit/localization/QuorText.h"

namespace swivra {

namespace {

struct QualityData
{
    QLatin1StringView raw;
    int maxPixelWidth;
    const char16_t *enTitle;
    const char16_t *trTitle;
};

// Indexed by ThumbnailQuality.
constexpr QualityData qualityTable[] = {
    { QLatin1StringView("performance"), 360, u"Fast (360px)", u"Hızlı (360px)" },
    { QLatin1StringView("balanced"), 560, u"Balanced (560px)", u"Dengeli (560px)" },
    { QLatin1StringView("crisp"), 840, u"Crisp Retina (840px)", u"Keskin Retina (840px)" },
};
// One row per case, so dataOf stays in bounds as long as the rows follow the enumeration's
// declaration order.
static_assert(std::size(qualityTable) == 3);

const QualityData &dataOf(ThumbnailQuality quality)
{
    // The cast gives 0, 1 or 2 for performance, balanced and crisp, so balanced reads the second
    // row: width 560.
    return qualityTable[static_cast<int>(quality)];
}

} // namespace

const std::array<ThumbnailQuality, 3> &allThumbnailQualities()
{
    static constexpr std::array<ThumbnailQuality, 3> cases { ThumbnailQuality::performance, ThumbnailQuality::balanced,
        ThumbnailQuality::crisp };
    return cases;
}

QString rawValue(ThumbnailQuality quality)
{
    return dataOf(quality).raw;
}

std::optional<ThumbnailQuality> thumbnailQualityFromRawValue(QStringView raw)
{
    return quorCaseFromRawValue<ThumbnailQuality>(allThumbnailQualities(), raw);
}

int maxPixelWidth(ThumbnailQuality quality)
{
    return dataOf(quality).maxPixelWidth;
}

QString title(ThumbnailQuality quality, QuorLanguage language)
{
    const QualityData &data = dataOf(quality);
    return quorText(QString::fromUtf16(data.enTitle), QString::fromUtf16(data.trTitle), language);
}

} // namespace swivra
