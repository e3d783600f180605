/*
 * Turns the Dock strip's button presses, given as positions in the preview list, into window and
 * application actions, and exposes the hovered target to the view. The target is read from the
 * Dock preview on every call. Its change signal is forwarded as targetChanged so that the three
 * properties are read again.
 */
#include "app/panels/DockStripActions.h"

#include "app/viewmodel/StudioDockPreview.h"
#include "app/viewmodel/StudioWindowActions.h"

namespace swivra {

namespace {

std::optional<TabWindowItem> entryAt(const StudioDockPreview &preview, int index)
{
    const QList<TabWindowItem> &windows = preview.dockPreviewWindows();
    // An index outside the current list makes every caller do nothing.
    if (index < 0 || index >= windows.size())
        return std::nullopt;
    return windows[index];
}

} // namespace

DockStripActions::DockStripActions(const DockPreviewOverlayParts &parts, QObject *parent)
    : QObject(parent)
    , parts(parts)
{
    connect(&parts.dockPreview, &StudioDockPreview::activeDockTargetChanged, this, &DockStripActions::targetChanged);
}

bool DockStripActions::hasTarget() const
{
    return parts.dockPreview.activeDockTarget().has_value();
}

QString DockStripActions::targetAppName() const
{
    const auto target = parts.dockPreview.activeDockTarget();
    return target ? target->appName : QString();
}

qint64 DockStripActions::targetPid() const
{
    const auto target = parts.dockPreview.activeDockTarget();
    // 0 stands for no target.
    return target ? target->pid : 0;
}

void DockStripActions::activate(int index)
{
    const std::optional<TabWindowItem> item = entryAt(parts.dockPreview, index);
    if (!item)
        return;
    parts.dockPreview.hideDockPreview();
    parts.windowActions.focusWindow(*item);
}

void DockStripActions::minimize(int index)
{
    if (const std::optional<TabWindowItem> item = entryAt(parts.dockPreview, index))
        parts.windowActions.minimizeWindow(*item);
}

void DockStripActions::close(int index)
{
    if (const std::optional<TabWindowItem> item = entryAt(parts.dockPreview, index))
        parts.windowActions.closeWindow(*item);
}

void DockStripActions::hideApp()
{
    const auto target = parts.dockPreview.activeDockTarget();
    if (!target)
        return;
    // The application is hidden first and the strip after it; quitApp, by contrast, leaves the
    // strip up.
    parts.windowActions.hideApp(target->pid, target->appName);
    parts.dockPreview.hideDockPreview();
}

void DockStripActions::quitApp()
{
    if (const auto target = parts.dockPreview.activeDockTarget())
        parts.windowActions.quitApp(target->pid, target->appName);
}

void DockStripActions::pointerExited()
{
    // The Dock preview decides whether the strip hides.
    parts.dockPreview.notifyPreviewPanelMouseExited();
}

} // namespace swivra
