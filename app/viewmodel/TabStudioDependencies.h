#pragma once

#include "app/viewmodel/StudioOverlayParts.h"
#include "core/config/TabConfigStore.h"
#include "kit/system/QuorProcessRunner.h"

#include <QString>
#include <functional>
#include <memory>

namespace swivra {

class Accessibility;
class AltTabOverlayController;
class DesktopServices;
class Displays;
class DockPreviewController;
class EventMonitors;
class EventTapHost;
class Executor;
class HotkeyHost;
class QuorAppLogger;
class Scheduler;
class ScreenCapture;
class StudioWindowPresence;
class WindowServer;
class Workspace;

// Everything the studio view model works with, handed over in one piece so that the application
// passes the real desktop and the tests the simulated one with the manual clock. The permission
// checks and the login item are the kit's installed ports (QuorPermissionCenter,
// QuorLaunchAtLogin), which the application installs before it builds the view model.
//
// Every reference must outlive the view model.
struct TabStudioDependencies
{
    WindowServer &windowServer;
    Workspace &workspace;
    Displays &displays;
    Accessibility &accessibility;
    EventTapHost &eventTapHost;
    EventMonitors &eventMonitors;
    ScreenCapture &screenCapture;
    HotkeyHost &hotkeyHost;
    DesktopServices &desktopServices;

    // The main thread's time.
    Scheduler &scheduler;
    // The enumeration's per-application accessibility reads (at least eight threads).
    Executor &accessibilityExecutor;
    // Thumbnail capture and its cache: one serial executor.
    Executor &thumbnailExecutor;
    // Short background work such as the debounced write of the recency file.
    Executor &utilityExecutor;

    TabConfigStore configStore;

    // Absent: the kit's shared logger for "Swivra".
    std::shared_ptr<QuorAppLogger> logger;

    // Build the two overlay controllers, each from the parts it shows; absent means no such panel
    // (tests that do not look at panels).
    std::function<std::unique_ptr<AltTabOverlayController>(const SwitcherOverlayParts &)> makeSwitcherOverlay;
    std::function<std::unique_ptr<DockPreviewController>(const DockPreviewOverlayParts &)> makeDockPreviewOverlay;
    // Absent: no studio window is ever open.
    StudioWindowPresence *studioWindows = nullptr;

    // The tool that clears a stale accessibility grant, and how tools run (blocking until the tool
    // ends). Tests replace both.
    QString accessibilityResetTool = QStringLiteral("/usr/bin/tccutil");
    std::function<void(const QuorProcessRunner::Parameters &)> runTool
        = [](const QuorProcessRunner::Parameters &p) { (void)QuorProcessRunner::run(p); };
};

} // namespace swivra
