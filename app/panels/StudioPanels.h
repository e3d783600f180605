#pragma once

#include "app/viewmodel/StudioOverlayParts.h"

#include <memory>

class QQmlEngine;

namespace swivra {

class AltTabOverlayController;
class Displays;
class DockPreviewController;
class QuickAltTabOverlayController;
class QuickDockPreviewController;

// Makes the view model's two floating panels on one QML engine: hand its two factory functions to
// the view model's dependencies. The engine is prepared over the shared part when the first panel
// is made. The engine and the displays must outlive the panels.
class StudioPanels
{
public:
    StudioPanels(QQmlEngine &engine, Displays &displays);

    std::unique_ptr<AltTabOverlayController> makeSwitcherOverlay(const SwitcherOverlayParts &parts);
    std::unique_ptr<DockPreviewController> makeDockPreviewOverlay(const DockPreviewOverlayParts &parts);

    // The panels made (the view model owns them); null before.
    QuickAltTabOverlayController *switcherOverlay() const { return switcherPanel; }
    QuickDockPreviewController *dockPreviewOverlay() const { return dockPanel; }

private:
    void prepareEngine(const StudioShared &shared);

    QQmlEngine &engine;
    Displays &displays;
    bool prepared = false;
    QuickAltTabOverlayController *switcherPanel = nullptr;
    QuickDockPreviewController *dockPanel = nullptr;
};

} // namespace swivra
