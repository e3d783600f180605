#pragma once

#include <QColor>
#include <QJsonValue>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace swivra {

// The three opaque colours of a product's dark background, laid from the top-left corner to the
// bottom-right one.
struct QuorGroundStops
{
    Q_GADGET
    Q_PROPERTY(QColor topLeft MEMBER topLeft CONSTANT)
    Q_PROPERTY(QColor middle MEMBER middle CONSTANT)
    Q_PROPERTY(QColor bottomRight MEMBER bottomRight CONSTANT)

public:
    QColor topLeft;
    QColor middle;
    QColor bottomRight;

    friend bool operator==(const QuorGroundStops &, const QuorGroundStops &) = default;
};

// One accent colour and one ground per product of the maker. The application uses deepCyan.
enum class QuorProductPalette {
    deepViolet,
    deepCrimson,
    deepAmber,
    deepEmerald,
    deepCobalt,
    deepIndigo,
    deepAbyss,
    deepCoral,
    deepCyan,
};

inline constexpr std::array<QuorProductPalette, 9> allProductPalettes {
    QuorProductPalette::deepViolet,
    QuorProductPalette::deepCrimson,
    QuorProductPalette::deepAmber,
    QuorProductPalette::deepEmerald,
    QuorProductPalette::deepCobalt,
    QuorProductPalette::deepIndigo,
    QuorProductPalette::deepAbyss,
    QuorProductPalette::deepCoral,
    QuorProductPalette::deepCyan,
};

// The case name ("deepCyan").
QString rawValue(QuorProductPalette palette);
// The case whose name is `raw`, exactly (case-sensitive); absent otherwise.
std::optional<QuorProductPalette> productPaletteFromRawValue(QStringView raw);

// Opaque sRGB.
QColor accentColor(QuorProductPalette palette);
QuorGroundStops groundStops(QuorProductPalette palette);

// Coded as its raw value; decoding answers absent for anything but a known case name.
inline QJsonValue toJson(QuorProductPalette palette)
{
    return rawValue(palette);
}
std::optional<QuorProductPalette> productPaletteFromJson(const QJsonValue &value);

} // namespace swivra

Q_DECLARE_METATYPE(swivra::QuorGroundStops)
