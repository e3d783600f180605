#pragma once

#include "core/async/Scheduler.h"
#include "core/model/TabWindowItem.h"
#include "core/services/AXWindowHelpers.h"

#include <QList>
#include <chrono>

namespace swivra {

class Accessibility;
class Permissions;
class Workspace;

// Carries out what the user asks for a window or an application: bring a window to the front
// (also out of the Dock and out of a hidden application), close it, minimize or restore it, hide
// or quit its application. Each operation finds the live window that best fits the record and
// answers whether the platform accepted the request; it never reports anything else.
//
// Main thread only. An accessibility request blocks for at most the element time-out. The ports
// and the scheduler must outlive the service.
class WindowControlService
{
public:
    // The second raise after focusing: some applications reorder their windows once activated.
    static constexpr std::chrono::milliseconds secondRaiseDelay { 30 };
    static constexpr std::chrono::milliseconds secondRaiseDelayAfterRestore { 80 };

    WindowControlService(
        Workspace &workspace, Accessibility &accessibility, Permissions &permissions, Scheduler &scheduler);
    // Drops a second raise that has not run yet.
    ~WindowControlService();
    WindowControlService(const WindowControlService &) = delete;
    WindowControlService &operator=(const WindowControlService &) = delete;

    // True when the application accepted activation.
    bool focusWindow(const TabWindowItem &item);
    // True when the window's close button accepted the press (the application may still keep the
    // window open, for example to ask about unsaved changes).
    bool closeWindow(const TabWindowItem &item);
    // Minimizes a visible window, restores a minimized one; true when its state changed.
    bool minimizeWindow(const TabWindowItem &item);
    bool hideApp(qint32 pid);
    // The polite request to quit, never a forced kill.
    bool quitApp(qint32 pid);

private:
    bool isRunning(qint32 pid) const;
    // The live window of the record; absent without the accessibility permission.
    std::optional<AccessibilityElement> trustedMatchingWindow(const TabWindowItem &item) const;
    void scheduleSecondRaise(const AccessibilityElement &window, bool wasMinimized);

    Workspace &workspace;
    Accessibility &accessibility;
    Permissions &permissions;
    Scheduler &scheduler;
    AXWindowHelpers helpers;
    QList<Scheduler::TimerHandle> pendingRaises;
};

} // namespace swivra
