#pragma once

#include "core/config/SwitcherAppearanceStyle.h"
#include "core/config/ThumbnailQuality.h"

#include <QStringList>

namespace swivra {

// Every user setting with its default, in the order of SwivraConfig's memberwise constructor.
// Writing a field directly never clamps it; SwivraConfig(fields) does.
struct SwivraConfigFields
{
    // Option-Tab opens the switcher (keyboard tap or registered hotkeys).
    bool enableAltTabCapture = true;
    // Resting the pointer on a Dock icon shows window previews.
    bool enableDockHoverPreview = true;
    // Milliseconds before a Dock hover counts; kept within 80 to 1200.
    int dockHoverDelayMs = 260;
    SwitcherAppearanceStyle appearanceStyle = SwitcherAppearanceStyle::titleStrip;
    bool showMinimizedWindows = true;
    // Windows of hidden applications appear in the lists.
    bool showHiddenApps = true;
    // Bundle identifiers whose windows never appear; compared without regard to letter case.
    QStringList excludedBundleIDs;
    ThumbnailQuality thumbnailQuality = ThumbnailQuality::balanced;
    // Columns of the switcher grid; kept within 2 to 6.
    int maxThumbnailsPerRow = 4;
    // The switcher shows the 1 to 9 jump badges.
    bool showNumberShortcuts = true;

    friend bool operator==(const SwivraConfigFields &, const SwivraConfigFields &) = default;
};

} // namespace swivra
