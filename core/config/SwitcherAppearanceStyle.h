#pragma once

#include "kit/localization/QuorLanguage.h"

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace swivra {

// The layout of the switcher HUD. Stored in the configuration by its raw value (the case name).
enum class SwitcherAppearanceStyle {
    thumbnailGrid,
    titleStrip,
    iconDock,
    compactList,
};

// Every case, in declaration order (the order pickers show them).
const std::array<SwitcherAppearanceStyle, 4> &allSwitcherAppearanceStyles();

// The case name; also the style's identity.
QString rawValue(SwitcherAppearanceStyle style);
std::optional<SwitcherAppearanceStyle> switcherAppearanceStyleFromRawValue(QStringView raw);

// The name of the symbol image shown beside the title.
QString symbolName(SwitcherAppearanceStyle style);
QString title(SwitcherAppearanceStyle style, QuorLanguage language);
QString subtitle(SwitcherAppearanceStyle style, QuorLanguage language);

} // namespace swivra
