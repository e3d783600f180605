#pragma once

#include "kit/system/QuorProcessRunner.h"

#include <functional>

namespace swivra {

class AltTabEventTapService;
class AltTabOverlayController;
class Displays;
class DockHoverService;
class DockPreviewController;
class EventMonitors;
class Executor;
class QuorAppLogger;
class QuorGlobalHotkeyManager;
class QuorLaunchAtLogin;
class QuorPermissionCenter;
class Scheduler;
class StudioDockPreview;
class StudioExplorer;
class StudioServices;
class StudioShared;
class StudioSwitcher;
class StudioToasts;
class StudioWindowActions;
class StudioWindowPresence;
class TabConfigStore;
class WindowControlService;
class WindowEnumeratorService;
class WindowThumbnailService;
class Workspace;

// What the parts of the studio view model share: the ports and services the view model owns,
// the two overlay controllers, and each other, so that an operation of one part carries out its
// effects on another part in the order it always had. The view model builds it and fills the
// part and overlay pointers as it creates them; everything here lives as long as the view model.
//
// Main thread only, like the parts.
struct StudioContext
{
    Workspace &workspace;
    Displays &displays;
    EventMonitors &eventMonitors;
    Scheduler &scheduler;
    // Short background work such as the debounced write of the recency file.
    Executor &utilityExecutor;

    WindowEnumeratorService &enumerator;
    WindowThumbnailService &thumbnailService;
    WindowControlService &controlService;
    AltTabEventTapService &altTabTap;
    DockHoverService &dockHover;
    QuorGlobalHotkeyManager &hotkeyManager;
    QuorAppLogger &logger;
    const TabConfigStore &configStore;
    // The desktop's facts, and its permissions and login item seen through the kit.
    QuorPermissionCenter &permissionCenter;
    QuorLaunchAtLogin &loginItem;

    // Absent: no studio window is ever open.
    StudioWindowPresence *studioWindows = nullptr;
    // How tools run (the tool itself is the desktop's to declare).
    std::function<void(const QuorProcessRunner::Parameters &)> runTool;

    // Absent until made (and in tests that do not look at panels).
    AltTabOverlayController *switcherOverlay = nullptr;
    DockPreviewController *dockPreviewOverlay = nullptr;

    StudioShared *shared = nullptr;
    StudioSwitcher *switcher = nullptr;
    StudioDockPreview *dockPreview = nullptr;
    StudioExplorer *explorer = nullptr;
    StudioServices *services = nullptr;
    StudioToasts *toasts = nullptr;
    StudioWindowActions *windowActions = nullptr;
};

} // namespace swivra
