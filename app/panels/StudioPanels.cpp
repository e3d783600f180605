/*
 * Builds both panel controllers on one shared QML engine and one set of displays. Ownership goes
 * to the caller, and a raw pointer is kept for later lookup. The engine is prepared only on the
 * first make call, so the shared part of any later call is ignored for engine setup.
 */
#include "app/panels/StudioPanels.h"

#include "app/panels/QuickAltTabOverlayController.h"
#include "app/panels/QuickDockPreviewController.h"
#include "app/panels/StudioViewEngine.h"

namespace swivra {

StudioPanels::StudioPanels(QQmlEngine &engine, Displays &displays)
    : engine(engine)
    , displays(displays)
{ }

void StudioPanels::prepareEngine(const StudioShared &shared)
{
    // This guard makes image providers get installed once, whichever panel is made first.
    if (prepared)
        return;
    prepareStudioViewEngine(engine, shared);
    prepared = true;
}

std::unique_ptr<AltTabOverlayController> StudioPanels::makeSwitcherOverlay(const SwitcherOverlayParts &parts)
{
    prepareEngine(parts.shared);
    auto controller = std::make_unique<QuickAltTabOverlayController>(parts, displays, engine);
    switcherPanel = controller.get();
    return controller;
}

std::unique_ptr<DockPreviewController> StudioPanels::makeDockPreviewOverlay(const DockPreviewOverlayParts &parts)
{
    prepareEngine(parts.shared);
    auto controller = std::make_unique<QuickDockPreviewController>(parts, displays, engine);
    dockPanel = controller.get();
    return controller;
}

} // namespace swivra
