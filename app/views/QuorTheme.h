#pragma once

#include "kit/theme/QuorGlassButtonStyle.h"
#include "kit/theme/QuorProductPalette.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace swivra {

// The kit's palette and glass tokens for the views. One instance per QML engine; the palette is
// the application's (deepCyan) unless a view sets another by name.
class QuorTheme : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON

    Q_PROPERTY(QString palette READ palette WRITE setPalette NOTIFY paletteChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY paletteChanged)
    Q_PROPERTY(QColor groundTopLeft READ groundTopLeft NOTIFY paletteChanged)
    Q_PROPERTY(QColor groundMiddle READ groundMiddle NOTIFY paletteChanged)
    Q_PROPERTY(QColor groundBottomRight READ groundBottomRight NOTIFY paletteChanged)

    Q_PROPERTY(QColor surface1 READ surface1 CONSTANT)
    Q_PROPERTY(QColor surface2 READ surface2 CONSTANT)
    Q_PROPERTY(QColor surface3 READ surface3 CONSTANT)
    Q_PROPERTY(QColor borderSubtle READ borderSubtle CONSTANT)
    Q_PROPERTY(QColor borderStrong READ borderStrong CONSTANT)
    Q_PROPERTY(QColor textPrimary READ textPrimary CONSTANT)
    Q_PROPERTY(QColor textSecondary READ textSecondary CONSTANT)
    Q_PROPERTY(QColor textMuted READ textMuted CONSTANT)
    Q_PROPERTY(QColor success READ success CONSTANT)
    Q_PROPERTY(QColor warning READ warning CONSTANT)
    Q_PROPERTY(QColor danger READ danger CONSTANT)
    Q_PROPERTY(QColor accentViolet READ accentViolet CONSTANT)
    Q_PROPERTY(QColor accentCyan READ accentCyan CONSTANT)

public:
    explicit QuorTheme(QObject *parent = nullptr);

    QString palette() const;
    // Unknown names are refused with a warning; the palette stays.
    void setPalette(const QString &name);

    QColor accent() const { return accentColor(current); }
    QColor groundTopLeft() const { return groundStops(current).topLeft; }
    QColor groundMiddle() const { return groundStops(current).middle; }
    QColor groundBottomRight() const { return groundStops(current).bottomRight; }

    QColor surface1() const { return QuorGlassTokens::surface1(); }
    QColor surface2() const { return QuorGlassTokens::surface2(); }
    QColor surface3() const { return QuorGlassTokens::surface3(); }
    QColor borderSubtle() const { return QuorGlassTokens::borderSubtle(); }
    QColor borderStrong() const { return QuorGlassTokens::borderStrong(); }
    QColor textPrimary() const { return QuorGlassTokens::textPrimary(); }
    QColor textSecondary() const { return QuorGlassTokens::textSecondary(); }
    QColor textMuted() const { return QuorGlassTokens::textMuted(); }
    QColor success() const { return QuorGlassTokens::success(); }
    QColor warning() const { return QuorGlassTokens::warning(); }
    QColor danger() const { return QuorGlassTokens::danger(); }
    QColor accentViolet() const { return QuorGlassTokens::accentViolet(); }
    QColor accentCyan() const { return QuorGlassTokens::accentCyan(); }

    // The point size of a font `pixels` logical pixels tall: QML takes whole pixel sizes only, and
    // the design has sizes such as 11.5.
    Q_INVOKABLE qreal pt(qreal pixels) const;

    Q_INVOKABLE QColor white(double opacity) const;
    Q_INVOKABLE QColor black(double opacity) const;
    // `color` at `opacity` times its own alpha.
    Q_INVOKABLE QColor withOpacity(const QColor &color, double opacity) const;
    // "#RRGGBB" (or without "#") at an opacity; an invalid colour, with a warning, for bad text.
    Q_INVOKABLE QColor hex(const QString &text, double opacity = 1.0) const;
    // The glass button's look for the active or inactive state.
    // Another palette's accent and ground stops (top-left, middle, bottom-right), by name; the
    // current palette's for an unknown name.
    Q_INVOKABLE QColor accentOf(const QString &palette) const;
    Q_INVOKABLE QVariantList groundOf(const QString &palette) const;
    Q_INVOKABLE swivra::QuorGlassButtonStyle glassButton(bool isActive) const { return QuorGlassButtonStyle(isActive); }

Q_SIGNALS:
    void paletteChanged();

private:
    QuorProductPalette current = QuorProductPalette::deepCyan;
};

} // namespace swivra
