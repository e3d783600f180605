// Actions on windows and applications, from every surface: immediate list edits, toasts and the
// delayed refresh that lets the lists converge on what the platform reports.
#include "app/overlays/AltTabOverlayController.h"
#include "app/viewmodel/TabStudioViewModel.h"
#include "core/async/Scheduler.h"
#include "core/model/WindowCatalogEngine.h"
#include "core/services/WindowControlService.h"

#include <QPointer>

namespace swivra {

// Same delays per kind as elsewhere: 160, 180, 220, 250 and 350 ms for focus, hide, minimize,
// close and quit. Prefetch is on for minimize only.
void TabStudioViewModel::scheduleDelayedRefresh(DelayedRefresh kind)
{
    using namespace std::chrono_literals;
    std::chrono::milliseconds delay = 160ms;
    bool prefetch = false;
    switch (kind) {
    case DelayedRefresh::focus:
        delay = 160ms;
        break;
    case DelayedRefresh::hide:
        delay = 180ms;
        break;
    case DelayedRefresh::minimize:
        delay = 220ms;
        prefetch = true;
        break;
    case DelayedRefresh::close:
        delay = 250ms;
        break;
    case DelayedRefresh::quit:
        delay = 350ms;
        break;
    }
    // Capturing this through a QPointer makes a refresh that comes due after the view model was
    // destroyed a no-op.
    scheduler.postDelayed(delay, [self = QPointer(this), prefetch] {
        if (self)
            self->refreshWindows(prefetch);
    });
}

void TabStudioViewModel::focusWindow(const TabWindowItem &item)
{
    // Recency is updated first, so a focus that fails still moves the window up in recency order.
    recordMRU(item.id, item.pid);
    if (!control->focusWindow(item)) {
        showToast(t(QStringLiteral("Could not focus ") % item.appName,
                      item.appName % QStringLiteral(" penceresine odaklanılamadı")),
            true);
    }
    scheduleDelayedRefresh(DelayedRefresh::focus);
}

void TabStudioViewModel::minimizeWindow(const TabWindowItem &item)
{
    // Uses the stored permission flag, so the check reflects the last permission refresh, not a
    // fresh query. Without the permission nothing else runs, not even the refresh.
    if (!accessibilityGranted) {
        showToast(t(QStringLiteral("Grant Accessibility permission to minimize or restore windows"),
                      QStringLiteral("Pencere küçültmek/geri yüklemek için Erişilebilirlik izni gerekli")),
            true);
        return;
    }
    // The call toggles, so the item's state before the call picks the wording: "Restored" for an
    // item that was minimized, "Minimized" otherwise.
    const bool wasMinimized = item.isMinimized;
    if (control->minimizeWindow(item)) {
        const QString title = item.displayTitle();
        showToast(wasMinimized ? t(QStringLiteral("Restored ") % title, QStringLiteral("Geri yüklendi: ") % title)
                               : t(QStringLiteral("Minimized ") % title, QStringLiteral("Küçültüldü: ") % title),
            false);
    } else {
        showToast(t(QStringLiteral("Window does not support minimize"),
                      QStringLiteral("Bu pencere küçültmeyi desteklemiyor")),
            true);
    }
    scheduleDelayedRefresh(DelayedRefresh::minimize);
}

// One predicate filters copies of the shared, switcher and Dock preview lists, and each filtered
// copy is set back.
void TabStudioViewModel::removeFromLists(const std::function<bool(const TabWindowItem &)> &isGone)
{
    const auto without = [&isGone](QList<TabWindowItem> list) {
        list.removeIf(isGone);
        return list;
    };
    setWindows(without(windows()));
    setSwitcherWindows(without(switcherWindows()));
    setDockPreviewWindows(without(dockPreviewWindows()));
    // Uses the switcher list after it was replaced. An emptied visible switcher is then dismissed
    // instead of relaid out.
    setSelectedSwitcherIndex(WindowCatalogEngine::clampSelection(selectedIndex, int(switcherWindows().size())));
    if (switcherVisible && switcherWindows().isEmpty())
        dismissSwitcherVisuals();
    else if (switcherOverlayController)
        switcherOverlayController->updateLayoutIfVisible();
}

void TabStudioViewModel::closeWindow(const TabWindowItem &item)
{
    if (!accessibilityGranted) {
        showToast(t(QStringLiteral("Grant Accessibility permission to close windows"),
                      QStringLiteral("Pencere kapatmak için Erişilebilirlik izni gerekli")),
            true);
        return;
    }
    // Only a successful close removes the window at once; on failure the lists wait for the
    // refresh.
    if (control->closeWindow(item)) {
        const QString id = item.id;
        removeFromLists([&id](const TabWindowItem &window) { return window.id == id; });
        // Hides the preview only when a Dock target exists and the close left its list empty.
        if (dockTarget && dockPreviewWindows().isEmpty())
            hideDockPreview();
        const QString title = item.displayTitle();
        showToast(t(QStringLiteral("Closed ") % title, QStringLiteral("Kapatıldı: ") % title), false);
    } else {
        showToast(t(QStringLiteral("Could not press close button for window"),
                      QStringLiteral("Pencere kapatma düğmesine erişilemedi")),
            true);
    }
    scheduleDelayedRefresh(DelayedRefresh::close);
}

void TabStudioViewModel::hideApp(qint32 pid, const QString &appName)
{
    // A failed hide or quit returns before any toast or refresh.
    if (!control->hideApp(pid))
        return;
    showToast(t(QStringLiteral("Hidden ") % appName, QStringLiteral("Gizlendi: ") % appName), false);
    scheduleDelayedRefresh(DelayedRefresh::hide);
}

void TabStudioViewModel::quitApp(qint32 pid, const QString &appName)
{
    if (!control->quitApp(pid))
        return;
    // Quitting removes every window with that pid, then closes the Dock preview if it was showing
    // the same process.
    removeFromLists([pid](const TabWindowItem &window) { return window.pid == pid; });
    if (dockTarget && dockTarget->pid == pid)
        hideDockPreview();
    showToast(t(QStringLiteral("Requested quit for ") % appName, appName % QStringLiteral(" için kapatma gönderildi")),
        false);
    scheduleDelayedRefresh(DelayedRefresh::quit);
}

} // namespace swivra
