#pragma once

#include "core/config/SwivraConfigFields.h"

#include <QJsonObject>
#include <QJsonValue>
#include <optional>

namespace swivra {

// The user's settings as one value. Default-constructed it holds every default; the memberwise
// constructor clamps the two limited fields, while assigning a field directly does not (callers
// that edit fields clamp with clampToLimits() before they store).
//
//     SwivraConfig config({.dockHoverDelayMs = 20, .maxThumbnailsPerRow = 9}); // 80 and 6
struct SwivraConfig : SwivraConfigFields
{
    static constexpr int minimumDockHoverDelayMs = 80;
    static constexpr int maximumDockHoverDelayMs = 1200;
    static constexpr int minimumThumbnailsPerRow = 2;
    static constexpr int maximumThumbnailsPerRow = 6;

    SwivraConfig() = default;
    explicit SwivraConfig(const SwivraConfigFields &fields);

    // The value with every default (`default` is a C++ keyword).
    static SwivraConfig defaultConfig() { return SwivraConfig(); }

    static int clampedDockHoverDelayMs(qint64 milliseconds);
    static int clampedThumbnailsPerRow(qint64 columns);
    void clampToLimits();

    friend bool operator==(const SwivraConfig &, const SwivraConfig &) = default;
};

// The ten fields by name: booleans, two numbers, the enumerations as raw values and the excluded
// bundle identifiers as an array of strings.
QJsonObject toJson(const SwivraConfig &config);
// Every key is optional (missing or null takes its default) and unknown keys are ignored; the two
// numbers are clamped. A present value of the wrong type, a number that is not a whole number, or
// an enumeration string that names no case rejects the whole document.
std::optional<SwivraConfig> swivraConfigFromJson(const QJsonValue &value);

} // namespace swivra
