/*
 * Keeps every per-style string in one table whose rows follow the enumeration's declaration order;
 * each accessor reads its row by the case's integer value, and parsing searches the list of all
 * cases.
 */
#include "core/config/SwitcherAppearanceStyle.h"

#include "kit/foundation/QuorRawValue.h"
#include "kit/localization/QuorText.h"

namespace swivra {

namespace {

// raw is the stored identity, symbol the image name, and each English and Turkish pair is passed
// together to quorText.
struct StyleData
{
    QLatin1StringView raw;
    QLatin1StringView symbol;
    const char16_t *enTitle;
    const char16_t *trTitle;
    const char16_t *enSubtitle;
    const char16_t *trSubtitle;
};

// Indexed by SwitcherAppearanceStyle.
constexpr StyleData styleTable[] = {
    { QLatin1StringView("thumbnailGrid"), QLatin1StringView("square.grid.2x2"), u"Preview Grid", u"Önizleme Izgarası",
        u"Clean 16:10 live window cards in a balanced grid.", u"Dengeli ızgarada sade 16:10 canlı pencere kartları." },
    { QLatin1StringView("titleStrip"), QLatin1StringView("rectangle.split.3x1"), u"Minimal Strip", u"Minimal Şerit",
        u"Single-row horizontal filmstrip for rapid ⌥Tab flicking.",
        u"Hızlı ⌥Tab geçişi için tek satırlı sakin film şeridi." },
    { QLatin1StringView("iconDock"), QLatin1StringView("dock.rectangle"), u"Icon Dock", u"İkon Şeridi",
        u"Apple-pure icon row with a live preview of the selected window.",
        u"Apple sadeliğinde ikon satırı ve seçili pencerenin canlı önizlemesi." },
    { QLatin1StringView("compactList"), QLatin1StringView("list.bullet"), u"Compact List", u"Sade Liste",
        u"Borderless keyboard list tuned for fast fuzzy filtering.",
        u"Hızlı yazarak arama için çerçevesiz sade klavye listesi." },
};
// Ties the table length to the four cases, but not their order: rows must stay in declaration
// order.
static_assert(std::size(styleTable) == 4);

const StyleData &dataOf(SwitcherAppearanceStyle style)
{
    // The row index is the enumerator's value, e.g. iconDock is 2 and reads the third row.
    return styleTable[static_cast<int>(style)];
}

} // namespace

const std::array<SwitcherAppearanceStyle, 4> &allSwitcherAppearanceStyles()
{
    static constexpr std::array<SwitcherAppearanceStyle, 4> cases { SwitcherAppearanceStyle::thumbnailGrid,
        SwitcherAppearanceStyle::titleStrip, SwitcherAppearanceStyle::iconDock, SwitcherAppearanceStyle::compactList };
    return cases;
}

QString rawValue(SwitcherAppearanceStyle style)
{
    return dataOf(style).raw;
}

std::optional<SwitcherAppearanceStyle> switcherAppearanceStyleFromRawValue(QStringView raw)
{
    // Only cases in allSwitcherAppearanceStyles can be parsed back, so a new case must be added
    // there as well as in the table.
    return quorCaseFromRawValue<SwitcherAppearanceStyle>(allSwitcherAppearanceStyles(), raw);
}

QString symbolName(SwitcherAppearanceStyle style)
{
    return dataOf(style).symbol;
}

QString title(SwitcherAppearanceStyle style, QuorLanguage language)
{
    const StyleData &data = dataOf(style);
    // Both translations are converted from UTF-16 and passed with the language to quorText, so the
    // choice between them rests there.
    return quorText(QString::fromUtf16(data.enTitle), QString::fromUtf16(data.trTitle), language);
}

QString subtitle(SwitcherAppearanceStyle style, QuorLanguage language)
{
    const StyleData &data = dataOf(style);
    return quorText(QString::fromUtf16(data.enSubtitle), QString::fromUtf16(data.trSubtitle), language);
}

} // namespace swivra
