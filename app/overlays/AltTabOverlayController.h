#pragma once

namespace swivra {

// What the switcher session asks of the HUD's panel owner. The real controller owns a frameless
// panel; it is built from the switcher part (SwitcherOverlayParts), which outlives it, and reads
// the session state from there. Main thread only.
class AltTabOverlayController
{
public:
    virtual ~AltTabOverlayController() = default;

    // Sizes and shows the panel on the active screen; with `activateForTyping` the panel takes
    // keyboard focus (browsing sessions, or when no keyboard tap delivers the keys).
    virtual void show(bool activateForTyping) = 0;
    // Resizes the visible panel to the current list; nothing while it is hidden.
    virtual void updateLayoutIfVisible() = 0;
    // Whether a panel has been created yet.
    virtual bool hasPanel() const = 0;
    // Orders the panel out and sets its alpha back to 1 (a fade may have lowered it).
    virtual void orderOutPanel() = 0;
};

} // namespace swivra
