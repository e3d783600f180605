#pragma once

#include "kit/foundation/QuorResult.h"
#include "kit/localization/QuorLanguage.h"

#include <QColor>
#include <QString>
#include <QStringView>
#include <optional>

namespace swivra {

// Why a text did not name a colour.
enum class QuorHexColorError {
    // Nothing (or only "#") was given.
    empty,
    // Not exactly six hex digits after the optional "#".
    wrongLength,
    // A character other than 0-9, a-f or A-F.
    invalidDigit,
    // The opacity is not a number between 0 and 1.
    opacityOutOfRange,
};

QString description(QuorHexColorError error, QuorLanguage language);

// An sRGB colour from a 24-bit value 0xRRGGBB (red = bits 16-23, green 8-15, blue 0-7, each
// divided by 255) and an opacity. Absent when the value has bits above the 24th set, or the
// opacity is not a finite number in [0, 1]: such a call would otherwise draw some other colour.
std::optional<QColor> quorColorFromHex(quint32 hex, double opacity = 1.0);

// The same from text: six hex digits, case-insensitive, with or without a leading "#". No
// surrounding white space, no short (#RGB) or alpha (#RRGGBBAA) forms: opacity is its own argument.
QuorResult<QColor, QuorHexColorError> quorColorFromHexText(QStringView text, double opacity = 1.0);

// The colour as "#RRGGBB" (upper case), the form quorColorFromHexText() reads; opacity is dropped.
QString quorHexText(const QColor &color);

} // namespace swivra
