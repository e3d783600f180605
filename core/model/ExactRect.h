#pragma once

#include <QHashFunctions>
#include <QRectF>
#include <cmath>

namespace swivra {

// Records compare their frames exactly: QRectF's own operator== is fuzzy, which would let two
// sightings a fraction of a point apart compare equal while hashing differently.
inline bool exactlyEqual(const QRectF &a, const QRectF &b) noexcept
{
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

// Feeds x, y, width and height, each rounded to the nearest integer (halves away from zero), so
// frames that differ by less than half a point may share a hash. Rounding stays in double so that
// no frame, however large, overflows an integer.
inline size_t qHashRounded(const QRectF &rect, size_t seed) noexcept
{
    return qHashMulti(
        seed, std::round(rect.x()), std::round(rect.y()), std::round(rect.width()), std::round(rect.height()));
}

} // namespace swivra
