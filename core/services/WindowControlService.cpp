/*
 * Carries out window and application commands through the workspace and accessibility ports.
 * Window operations first look up the live accessibility window with trustedMatchingWindow, which
 * yields nothing without the accessibility permission; focusing then falls back to plain
 * activation, while closing and minimizing report failure. focusWindow also posts a delayed second
 * raise through the scheduler and keeps its handle in pendingRaises. The next focus and the
 * destructor cancel any that are still listed, and a raise that runs removes its own handle first.
 */
#include "core/services/WindowControlService.h"

#include "platform/Accessibility.h"
#include "platform/AccessibilityNames.h"
#include "platform/Permissions.h"
#include "platform/Workspace.h"

#include <memory>

namespace swivra {

WindowControlService::WindowControlService(
    Workspace &workspace, Accessibility &accessibility, Permissions &permissions, Scheduler &scheduler)
    : workspace(workspace)
    , accessibility(accessibility)
    , permissions(permissions)
    , scheduler(scheduler)
    , helpers(accessibility)
{ }

WindowControlService::~WindowControlService()
{
    for (const Scheduler::TimerHandle &handle : std::as_const(pendingRaises))
        scheduler.cancel(handle);
}

bool WindowControlService::isRunning(qint32 pid) const
{
    // A pid the workspace no longer knows and a terminated application both count as not running.
    const auto app = workspace.runningApplication(pid);
    return app && !app->isTerminated;
}

std::optional<AccessibilityElement> WindowControlService::trustedMatchingWindow(const TabWindowItem &item) const
{
    // Checked before every lookup, so a permission withdrawn between calls makes window operations
    // fail instead of reading.
    if (!permissions.isAccessibilityTrusted(false))
        return std::nullopt;
    return helpers.findMatchingAXWindow(item);
}

bool WindowControlService::focusWindow(const TabWindowItem &item)
{
    // A raise still pending for an earlier choice would bring that window back over this one.
    for (const Scheduler::TimerHandle &handle : std::as_const(pendingRaises))
        scheduler.cancel(handle);
    // Cleared after cancelling so the next focus does not cancel the same handles again.
    pendingRaises.clear();
    const auto app = workspace.runningApplication(item.pid);
    if (!app || app->isTerminated)
        return false;
    // Unhidden before the raise so the window can actually come forward.
    if (app->isHidden)
        workspace.unhide(item.pid);

    if (const auto window = trustedMatchingWindow(item)) {
        // When the minimized state cannot be read, the record's own flag decides whether to
        // restore.
        const bool wasMinimized
            = helpers.copyBool(*window, AccessibilityAttribute::minimized).value_or(item.isMinimized);
        if (wasMinimized)
            accessibility.setAttributeValue(*window, AccessibilityAttribute::minimized, false);
        // Order: make main, raise, activate the application, then schedule the second raise; the
        // result reflects activation only, not whether the raise was accepted.
        accessibility.setAttributeValue(*window, AccessibilityAttribute::main, true);
        accessibility.performAction(*window, AccessibilityAction::raise);
        const bool activated = workspace.activate(item.pid);
        scheduleSecondRaise(*window, wasMinimized);
        return activated;
    }
    // No permission or no matching window: only the application is activated, without choosing a
    // window.
    return workspace.activate(item.pid);
}

void WindowControlService::scheduleSecondRaise(const AccessibilityElement &window, bool wasMinimized)
{
    // The handle lives in a shared pointer so the callback can find its own entry in
    // pendingRaises; it is filled in when postDelayed returns, before the delayed callback can
    // run. A restored window waits the longer delay.
    auto handle = std::make_shared<Scheduler::TimerHandle>();
    // The destructor cancels what has not run, so the callback never outlives the service.
    *handle
        = scheduler.postDelayed(wasMinimized ? secondRaiseDelayAfterRestore : secondRaiseDelay, [this, handle, window] {
              pendingRaises.removeOne(*handle);
              accessibility.setAttributeValue(window, AccessibilityAttribute::main, true);
              accessibility.performAction(window, AccessibilityAction::raise);
          });
    pendingRaises << *handle;
}

bool WindowControlService::closeWindow(const TabWindowItem &item)
{
    const auto window = trustedMatchingWindow(item);
    if (!window)
        return false;
    // Closing goes through the close button; a window without one cannot be closed here.
    const auto closeButton = helpers.copyElement(*window, AccessibilityAttribute::closeButton);
    if (!closeButton)
        return false;
    return accessibility.performAction(*closeButton, AccessibilityAction::press) == AccessibilityStatus::success;
}

bool WindowControlService::minimizeWindow(const TabWindowItem &item)
{
    const auto window = trustedMatchingWindow(item);
    if (!window)
        return false;
    // Toggles: an unreadable state falls back to the record's flag to decide the direction.
    const bool minimized = helpers.copyBool(*window, AccessibilityAttribute::minimized).value_or(item.isMinimized);
    if (!minimized)
        return accessibility.setAttributeValue(*window, AccessibilityAttribute::minimized, true)
            == AccessibilityStatus::success;
    // Restoring succeeds once the window accepts being unminimized; the raise and activation that
    // follow do not affect the result.
    if (accessibility.setAttributeValue(*window, AccessibilityAttribute::minimized, false)
        != AccessibilityStatus::success)
        return false;
    accessibility.performAction(*window, AccessibilityAction::raise);
    workspace.activate(item.pid);
    return true;
}

bool WindowControlService::hideApp(qint32 pid)
{
    // Short-circuit: hide is never asked of an application that is absent or terminated.
    return isRunning(pid) && workspace.hide(pid);
}

bool WindowControlService::quitApp(qint32 pid)
{
    return isRunning(pid) && workspace.terminate(pid);
}

} // namespace swivra
