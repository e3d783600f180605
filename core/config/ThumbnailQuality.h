#pragma once

#include "kit/localization/QuorLanguage.h"

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace swivra {

// The resolution at which window thumbnails are captured. Stored in the configuration by its raw
// value (the case name).
enum class ThumbnailQuality {
    performance,
    balanced,
    crisp,
};

// Every case, in declaration order (the order pickers show them).
const std::array<ThumbnailQuality, 3> &allThumbnailQualities();

// The case name; also the quality's identity.
QString rawValue(ThumbnailQuality quality);
std::optional<ThumbnailQuality> thumbnailQualityFromRawValue(QStringView raw);

// The width in pixels at which a thumbnail is captured.
int maxPixelWidth(ThumbnailQuality quality);
QString title(ThumbnailQuality quality, QuorLanguage language);

} // namespace swivra
