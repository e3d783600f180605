/*
 * Exposes the kit's palettes and glass tokens to QML. One current palette, set by name, drives the
 * accent and ground colours. The other methods clamp or convert their input before handing it to
 * the kit, and write warnings to the "swivra.views.theme" category.
 */
#include "QuorTheme.h"

#include "kit/theme/QuorHexColor.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace swivra {

Q_LOGGING_CATEGORY(lcTheme, "swivra.views.theme")

QuorTheme::QuorTheme(QObject *parent)
    : QObject(parent)
{ }

QString QuorTheme::palette() const
{
    return rawValue(current);
}

void QuorTheme::setPalette(const QString &name)
{
    const std::optional<QuorProductPalette> palette = productPaletteFromRawValue(name);
    if (!palette) {
        qCWarning(lcTheme) << "unknown palette" << name;
        return;
    }
    // Setting the same palette emits nothing, so bindings are not evaluated again.
    if (*palette == current)
        return;
    current = *palette;
    Q_EMIT paletteChanged();
}

QColor QuorTheme::accentOf(const QString &palette) const
{
    // An unknown name falls back to the current palette, with no warning.
    return accentColor(productPaletteFromRawValue(palette).value_or(current));
}

QVariantList QuorTheme::groundOf(const QString &palette) const
{
    const QuorGroundStops stops = groundStops(productPaletteFromRawValue(palette).value_or(current));
    return { stops.topLeft, stops.middle, stops.bottomRight };
}

qreal QuorTheme::pt(qreal pixels) const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    // Points are pixels times 72 over the logical DPI: at 96 DPI, 11.5 px gives 8.625 pt. A
    // missing screen or a DPI of zero or less counts as 96.
    return pixels * 72.0 / (dpi > 0 ? dpi : 96.0);
}

QColor QuorTheme::white(double opacity) const
{
    return QuorGlassTokens::white(std::clamp(opacity, 0.0, 1.0));
}

QColor QuorTheme::black(double opacity) const
{
    return QuorGlassTokens::black(std::clamp(opacity, 0.0, 1.0));
}

QColor QuorTheme::withOpacity(const QColor &color, double opacity) const
{
    QColor result = color;
    // NaN or infinite opacity leaves the colour as it is. Otherwise alpha is multiplied: alpha 0.5
    // at opacity 0.5 gives 0.25.
    if (std::isfinite(opacity))
        result.setAlphaF(float(color.alphaF() * std::clamp(opacity, 0.0, 1.0)));
    return result;
}

QColor QuorTheme::hex(const QString &text, double opacity) const
{
    const auto result = quorColorFromHexText(text, opacity);
    if (!result) {
        qCWarning(lcTheme) << "not a colour:" << text << description(result.error(), QuorLanguage::en);
        // A default QColor, which is invalid.
        return {};
    }
    return result.value();
}

} // namespace swivra
