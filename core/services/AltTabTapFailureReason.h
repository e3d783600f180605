#pragma once

#include <QHashFunctions>

namespace swivra {

// Why the switcher tap is not running.
enum class AltTabTapFailureReason {
    // This process is not trusted for accessibility.
    accessibilityDenied,
    // The platform refused to create the tap.
    eventTapCreationFailed,
};

inline size_t qHash(AltTabTapFailureReason reason, size_t seed = 0) noexcept
{
    return ::qHash(int(reason), seed);
}

} // namespace swivra
