/*
 * Keeps each palette's name, accent and three ground colours in one constant table indexed by the
 * enum's value, and converts between palettes and their names, including as JSON strings. Because
 * entry() indexes by the enum value, the table's rows must stay in the enum's order; colours are
 * built from the 24-bit values at each call.
 */
#include "kit/theme/QuorProductPalette.h"

#include "kit/theme/QuorHexColor.h"

namespace swivra {

namespace {

struct PaletteEntry
{
    const char16_t *name;
    quint32 accent;
    quint32 topLeft;
    quint32 middle;
    quint32 bottomRight;
};

// Grounds follow one pattern: a deep, saturated shade of the accent's hue at the top-left, a
// darker one in the middle and a near-black one at the bottom-right.
constexpr std::array<PaletteEntry, allProductPalettes.size()> entries { {
    { u"deepViolet", 0xA98BFF, 0x3A1F78, 0x251A4B, 0x120D25 },
    { u"deepCrimson", 0xFF6B9D, 0x6B1C3D, 0x461429, 0x210A14 },
    { u"deepAmber", 0xFFA95C, 0x6B3B10, 0x46270C, 0x221306 },
    { u"deepEmerald", 0x47E6C1, 0x0E5E4C, 0x0A3D33, 0x05201B },
    { u"deepCobalt", 0x5CC4FF, 0x124F74, 0x0C344E, 0x061A28 },
    { u"deepIndigo", 0x7CA4FF, 0x22387C, 0x182650, 0x0C1329 },
    { u"deepAbyss", 0x66D9EF, 0x0F4F5E, 0x0A3440, 0x051A21 },
    { u"deepCoral", 0xF472D0, 0x6B1C5B, 0x46133C, 0x210A1D },
    { u"deepCyan", 0x38E8FF, 0x0D5668, 0x0B3A4A, 0x07202B },
} };

const PaletteEntry &entry(QuorProductPalette palette)
{
    // No bounds check: the palette must be one of the named cases.
    return entries[static_cast<std::size_t>(palette)];
}

QColor opaque(quint32 hex)
{
    // Every value in the table fits in 24 bits and opacity 1 is in range, so quorColorFromHex()
    // never answers absent here.
    return *quorColorFromHex(hex, 1.0);
}

} // namespace

QString rawValue(QuorProductPalette palette)
{
    // The names are null-terminated literals; fromUtf16() reads up to the terminator.
    return QString::fromUtf16(entry(palette).name);
}

std::optional<QuorProductPalette> productPaletteFromRawValue(QStringView raw)
{
    // A linear, exact comparison over the nine names: "DeepCyan" or " deepCyan" answer absent.
    for (QuorProductPalette palette : allProductPalettes) {
        if (raw == QStringView(entry(palette).name))
            return palette;
    }
    return std::nullopt;
}

QColor accentColor(QuorProductPalette palette)
{
    return opaque(entry(palette).accent);
}

QuorGroundStops groundStops(QuorProductPalette palette)
{
    const PaletteEntry &e = entry(palette);
    return { opaque(e.topLeft), opaque(e.middle), opaque(e.bottomRight) };
}

std::optional<QuorProductPalette> productPaletteFromJson(const QJsonValue &value)
{
    // Any JSON value that is not a string answers absent before any name is compared.
    if (!value.isString())
        return std::nullopt;
    return productPaletteFromRawValue(value.toString());
}

} // namespace swivra
