#pragma once

namespace swivra {

class StudioDockPreview;
class StudioShared;
class StudioSwitcher;
class StudioWindowActions;

// What the switcher HUD's controller works with: the session it shows, the actions its cards
// offer, and the configuration, language, thumbnails and icons it draws with.
struct SwitcherOverlayParts
{
    StudioSwitcher &switcher;
    StudioWindowActions &windowActions;
    const StudioShared &shared;
};

// What the Dock preview panel's controller works with: the preview it shows, the actions its
// strip offers, and what it draws with.
struct DockPreviewOverlayParts
{
    StudioDockPreview &dockPreview;
    StudioWindowActions &windowActions;
    const StudioShared &shared;
};

} // namespace swivra
