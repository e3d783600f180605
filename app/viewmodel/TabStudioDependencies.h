#pragma once

#include "app/viewmodel/StudioOverlayParts.h"
#include "core/config/TabConfigStore.h"
#include "kit/system/QuorProcessRunner.h"

#include <functional>
#include <memory>

namespace swivra {

class AltTabOverlayController;
class DesktopPlatform;
class DockPreviewController;
class Executor;
class QuorAppLogger;
class Scheduler;
class StudioWindowPresence;

// Everything the studio view model works with, handed over in one piece so that the application
// passes the real desktop and the tests the simulated one with the manual clock. Every port and
// fact of the desktop comes from its root; nothing here stands for a desktop facility.
//
// Every reference must outlive the view model.
struct TabStudioDependencies
{
    // The desktop: its ports and declared facts.
    DesktopPlatform &platform;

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

    // How tools run (blocking until the tool ends); the tool itself is the desktop's to declare.
    // Tests replace it.
    std::function<void(const QuorProcessRunner::Parameters &)> runTool
        = [](const QuorProcessRunner::Parameters &p) { (void)QuorProcessRunner::run(p); };
};

} // namespace swivra
