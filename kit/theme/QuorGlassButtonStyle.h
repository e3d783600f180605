#pragma once

#include "kit/theme/QuorGlassTokens.h"

#include <QColor>
#include <QMetaType>

namespace swivra {

// The look of a glass button: a medium 12.5-point label in textPrimary, padded 11 by 6, on a
// rounded rectangle of radius 8 with a 1-point border; brighter fill and border when active, the
// whole button dimmed to 0.78 while pressed.
struct QuorGlassButtonStyle
{
    Q_GADGET
    Q_PROPERTY(bool isActive MEMBER isActive CONSTANT)
    Q_PROPERTY(double fontPointSize MEMBER fontPointSize CONSTANT)
    Q_PROPERTY(int fontWeight MEMBER fontWeight CONSTANT)
    Q_PROPERTY(QColor labelColor READ labelColor CONSTANT)
    Q_PROPERTY(double horizontalPadding MEMBER horizontalPadding CONSTANT)
    Q_PROPERTY(double verticalPadding MEMBER verticalPadding CONSTANT)
    Q_PROPERTY(double cornerRadius MEMBER cornerRadius CONSTANT)
    Q_PROPERTY(double borderWidth MEMBER borderWidth CONSTANT)
    Q_PROPERTY(QColor fill READ fill CONSTANT)
    Q_PROPERTY(QColor border READ border CONSTANT)
    Q_PROPERTY(double pressedOpacity MEMBER pressedOpacity CONSTANT)

public:
    QuorGlassButtonStyle() = default;
    explicit QuorGlassButtonStyle(bool isActive)
        : isActive(isActive)
    { }

    bool isActive = false;
    double fontPointSize = 12.5;
    // QFont::Medium.
    int fontWeight = 500;
    double horizontalPadding = 11;
    double verticalPadding = 6;
    double cornerRadius = 8;
    double borderWidth = 1;
    double pressedOpacity = 0.78;

    QColor labelColor() const { return QuorGlassTokens::textPrimary(); }
    QColor fill() const { return isActive ? QuorGlassTokens::surface3() : QuorGlassTokens::surface2(); }
    QColor border() const { return isActive ? QuorGlassTokens::borderStrong() : QuorGlassTokens::borderSubtle(); }
    Q_INVOKABLE double opacity(bool isPressed) const { return isPressed ? pressedOpacity : 1.0; }

    friend bool operator==(const QuorGlassButtonStyle &, const QuorGlassButtonStyle &) = default;
};

} // namespace swivra

Q_DECLARE_METATYPE(swivra::QuorGlassButtonStyle)
