#pragma once

#include "core/model/DockHoverTarget.h"

#include <QRectF>

namespace swivra {

// What the Dock preview asks of its panel's owner. The real controller owns a frameless panel
// placed next to the hovered icon; it is built from the Dock preview part (DockPreviewOverlayParts),
// which outlives it, and reads the preview windows from there. Main thread only.
class DockPreviewController
{
public:
    virtual ~DockPreviewController() = default;

    // Sizes the panel for `windowCount` windows, places it next to the target's icon and shows it
    // without taking focus.
    virtual void show(const DockHoverTarget &target, int windowCount) = 0;
    // Whether a panel has been created yet.
    virtual bool hasPanel() const = 0;
    virtual bool isPanelVisible() const = 0;
    // The panel's frame: points, origin at the bottom-left corner of the primary display, y up.
    virtual QRectF panelFrame() const = 0;
    // Orders the panel out and sets its alpha back to 1.
    virtual void orderOutPanel() = 0;
};

} // namespace swivra
