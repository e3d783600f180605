#pragma once

#include <QColor>

namespace swivra {

// The glass vocabulary: white at fixed opacities for surfaces, borders and text, and the status
// and accent colours. All sRGB.
struct QuorGlassTokens
{
    static QColor white(double opacity) { return QColor::fromRgbF(1.0f, 1.0f, 1.0f, float(opacity)); }
    static QColor black(double opacity) { return QColor::fromRgbF(0.0f, 0.0f, 0.0f, float(opacity)); }

    static QColor surface1() { return white(0.06); }
    static QColor surface2() { return white(0.10); }
    static QColor surface3() { return white(0.16); }
    static QColor borderSubtle() { return white(0.14); }
    static QColor borderStrong() { return white(0.28); }
    static QColor textPrimary() { return white(0.96); }
    static QColor textSecondary() { return white(0.72); }
    static QColor textMuted() { return white(0.50); }
    static QColor success() { return QColor(0x3E, 0xE6, 0xA8); }
    static QColor warning() { return QColor(0xFF, 0xB8, 0x4D); }
    static QColor danger() { return QColor(0xFF, 0x64, 0x7C); }
    static QColor accentViolet() { return QColor(0xA9, 0x8B, 0xFF); }
    static QColor accentCyan() { return QColor(0x38, 0xE8, 0xFF); }
};

} // namespace swivra
