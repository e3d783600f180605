/*
 * Parses and prints the six-digit hex form of a colour, and gives each parse failure a message in
 * English or Turkish. quorColorFromHexText() strips one optional "#", checks the length, builds a
 * 24-bit value digit by digit and hands it to quorColorFromHex(), which also checks the opacity;
 * quorHexText() writes the upper-case form the parser reads back.
 */
#include "kit/theme/QuorHexColor.h"

#include "kit/localization/QuorText.h"

#include <cmath>

namespace swivra {

namespace {

bool validOpacity(double opacity)
{
    // Both ends are included, so 0 and 1 are valid.
    return std::isfinite(opacity) && opacity >= 0.0 && opacity <= 1.0;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    // Only ASCII digits and letters count; any other character, such as a full-width digit, gives
    // -1.
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

QString description(QuorHexColorError error, QuorLanguage language)
{
    switch (error) {
    case QuorHexColorError::empty:
        return quorText(QStringLiteral("No colour was given."), QStringLiteral("Renk verilmedi."), language);
    case QuorHexColorError::wrongLength:
        return quorText(QStringLiteral("A colour needs exactly six hex digits."),
            QStringLiteral("Bir renk tam olarak altı onaltılık basamak gerektirir."), language);
    case QuorHexColorError::invalidDigit:
        return quorText(QStringLiteral("A colour may contain only the digits 0-9 and A-F."),
            QStringLiteral("Bir renk yalnızca 0-9 ve A-F basamaklarını içerebilir."), language);
    case QuorHexColorError::opacityOutOfRange:
        return quorText(QStringLiteral("Opacity must be between 0 and 1."),
            QStringLiteral("Opaklık 0 ile 1 arasında olmalıdır."), language);
    }
    // Reached only for a value outside the enum's named cases, giving an empty string.
    return {};
}

std::optional<QColor> quorColorFromHex(quint32 hex, double opacity)
{
    // A value such as 0x1000000 has a bit above the 24th set and is refused.
    if (hex > 0xFFFFFFu || !validOpacity(opacity))
        return std::nullopt;
    // Each byte is divided by 255: 0x38E8FF gives red 56/255 ≈ 0.22, green 232/255 ≈ 0.91 and blue
    // 1.0.
    QColor color = QColor::fromRgbF(float(((hex >> 16) & 0xFF) / 255.0), float(((hex >> 8) & 0xFF) / 255.0),
        float((hex & 0xFF) / 255.0), float(opacity));
    return color;
}

QuorResult<QColor, QuorHexColorError> quorColorFromHexText(QStringView text, double opacity)
{
    using Result = QuorResult<QColor, QuorHexColorError>;
    // Only one "#" is removed: "#" alone becomes empty, and "##123456" leaves seven characters, so
    // wrongLength.
    if (text.startsWith(u'#'))
        text = text.mid(1);
    if (text.isEmpty())
        return Result::failure(QuorHexColorError::empty);
    // Length is checked before digits, so "12G" gives wrongLength while "12345G" gives
    // invalidDigit.
    if (text.size() != 6)
        return Result::failure(QuorHexColorError::wrongLength);
    quint32 value = 0;
    for (QChar c : text) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return Result::failure(QuorHexColorError::invalidDigit);
        // Six digits of four bits each never pass 24 bits ("3EE6A8" gives 0x3EE6A8), so the only
        // failure left below is the opacity.
        value = (value << 4) | quint32(digit);
    }
    const std::optional<QColor> color = quorColorFromHex(value, opacity);
    if (!color)
        return Result::failure(QuorHexColorError::opacityOutOfRange);
    return *color;
}

QString quorHexText(const QColor &color)
{
    // name() gives "#rrggbb" in lower case with alpha left out; upper-casing matches the form
    // described for the parser.
    return color.name(QColor::HexRgb).toUpper();
}

} // namespace swivra
