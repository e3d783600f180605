// Actions on windows and applications, from every surface: immediate list edits, toasts and the
// delayed refresh that lets the lists converge on what the platform reports.
#include "app/viewmodel/StudioWindowActions.h"

#include "app/overlays/AltTabOverlayController.h"
#include "app/viewmodel/StudioDockPreview.h"
#include "app/viewmodel/StudioServices.h"
#include "app/viewmodel/StudioShared.h"
#include "app/viewmodel/StudioSwitcher.h"
#include "app/viewmodel/StudioToasts.h"
#include "core/async/Scheduler.h"
#include "core/model/WindowCatalogEngine.h"
#include "core/services/WindowControlService.h"
#include "kit/foundation/QuorMainThread.h"

#include <QPointer>

namespace swivra {

// Keeps the context by reference only, so the context and the parts it points to (shared, toasts,
// switcher, dock preview, services) must outlive this object.
StudioWindowActions::StudioWindowActions(StudioContext &context, QObject *parent)
    : QObject(parent)
    , context(context)
{ }

// Both texts are fully built by every caller before this runs; the shared part's t decides which
// one comes back.
QString StudioWindowActions::t(const QString &en, const QString &tr) const
{
    return context.shared->t(en, tr);
}

void StudioWindowActions::showToast(const QString &message, bool isError)
{
    context.toasts->showToast(message, isError);
}

// Each kind waits its own time before re-enumerating: focus 160 ms, hide 180, minimize 220, close
// 250, quit 350. Only minimize turns prefetch on. The 160 ms starting value matters only if a kind
// matches no case.
void StudioWindowActions::scheduleDelayedRefresh(DelayedRefresh kind)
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
    // The shared part is captured through a QPointer, so a refresh that comes due after the part
    // was destroyed does nothing. Each action posts its own refresh; quick repeated actions are
    // not merged into one.
    context.scheduler.postDelayed(delay, [shared = QPointer(context.shared), prefetch] {
        if (shared)
            shared->refreshWindows(prefetch);
    });
}

void StudioWindowActions::focusWindow(const TabWindowItem &item)
{
    QUOR_ASSERT_MAIN_THREAD();
    // Recency is recorded before the focus attempt, so even a failed focus moves the window up in
    // recency order.
    context.shared->recordMRU(item.id, item.pid);
    // A failure only adds an error toast. The refresh is scheduled in both cases so the lists
    // settle on whatever state the platform actually reached.
    if (!context.controlService.focusWindow(item)) {
        showToast(t(QStringLiteral("Could not focus ") % item.appName,
                      item.appName % QStringLiteral(" penceresine odaklanılamadı")),
            true);
    }
    scheduleDelayedRefresh(DelayedRefresh::focus);
}

void StudioWindowActions::minimizeWindow(const TabWindowItem &item)
{
    QUOR_ASSERT_MAIN_THREAD();
    // Without Accessibility permission the action stops here: an error toast, no platform call and
    // no refresh.
    if (!context.services->hasAccessibilityPermission()) {
        showToast(t(QStringLiteral("Grant Accessibility permission to minimize or restore windows"),
                      QStringLiteral("Pencere küçültmek/geri yüklemek için Erişilebilirlik izni gerekli")),
            true);
        return;
    }
    // Read before the call because the same call serves both ways. A true result on an item that
    // was minimized is reported as a restore, and otherwise as a minimize.
    const bool wasMinimized = item.isMinimized;
    if (context.controlService.minimizeWindow(item)) {
        const QString title = item.displayTitle();
        showToast(wasMinimized ? t(QStringLiteral("Restored ") % title, QStringLiteral("Geri yüklendi: ") % title)
                               : t(QStringLiteral("Minimized ") % title, QStringLiteral("Küçültüldü: ") % title),
            false);
    } else {
        showToast(t(QStringLiteral("Window does not support minimize"),
                      QStringLiteral("Bu pencere küçültmeyi desteklemiyor")),
            true);
    }
    // Nothing is edited in the lists here; the new minimized state appears only when this delayed
    // refresh, with prefetch on, re-enumerates.
    scheduleDelayedRefresh(DelayedRefresh::minimize);
}

// Applies one predicate to three lists: the shared windows, the switcher's windows and the Dock
// preview's windows. Each list is copied, filtered and set back. The switcher selection is then
// clamped to the shorter list. A visible switcher left with no windows is dismissed; otherwise the
// overlay, if there is one, is asked to relayout.
void StudioWindowActions::removeFromLists(const std::function<bool(const TabWindowItem &)> &isGone)
{
    StudioSwitcher &switcher = *context.switcher;
    const auto without = [&isGone](QList<TabWindowItem> list) {
        list.removeIf(isGone);
        return list;
    };
    context.shared->setWindows(without(context.shared->windows()));
    switcher.setSwitcherWindows(without(switcher.switcherWindows()));
    context.dockPreview->setDockPreviewWindows(without(context.dockPreview->dockPreviewWindows()));
    // Runs after the switcher list was replaced, so clampSelection gets the new count. For
    // example, index 4 with 3 windows left is passed as (4, 3).
    switcher.setSelectedSwitcherIndex(
        WindowCatalogEngine::clampSelection(switcher.selectedSwitcherIndex(), int(switcher.switcherWindows().size())));
    if (switcher.isSwitcherVisible() && switcher.switcherWindows().isEmpty())
        switcher.dismissSwitcherVisuals();
    else if (context.switcherOverlay)
        context.switcherOverlay->updateLayoutIfVisible();
}

void StudioWindowActions::closeWindow(const TabWindowItem &item)
{
    QUOR_ASSERT_MAIN_THREAD();
    if (!context.services->hasAccessibilityPermission()) {
        showToast(t(QStringLiteral("Grant Accessibility permission to close windows"),
                      QStringLiteral("Pencere kapatmak için Erişilebilirlik izni gerekli")),
            true);
        return;
    }
    // Only a successful close removes the window at once. It is matched by id in every list
    // instead of waiting for the refresh, and a failure leaves the lists as they were.
    if (context.controlService.closeWindow(item)) {
        const QString id = item.id;
        removeFromLists([&id](const TabWindowItem &window) { return window.id == id; });
        // The preview is hidden only when a Dock target is active and this close emptied its list;
        // other windows of that app keep the preview open.
        if (context.dockPreview->activeDockTarget() && context.dockPreview->dockPreviewWindows().isEmpty())
            context.dockPreview->hideDockPreview();
        const QString title = item.displayTitle();
        showToast(t(QStringLiteral("Closed ") % title, QStringLiteral("Kapatıldı: ") % title), false);
    } else {
        showToast(t(QStringLiteral("Could not press close button for window"),
                      QStringLiteral("Pencere kapatma düğmesine erişilemedi")),
            true);
    }
    scheduleDelayedRefresh(DelayedRefresh::close);
}

void StudioWindowActions::hideApp(qint32 pid, const QString &appName)
{
    QUOR_ASSERT_MAIN_THREAD();
    // A failed hide returns silently: no toast, no refresh. A successful hide does not touch the
    // lists and leaves their update to the refresh.
    if (!context.controlService.hideApp(pid))
        return;
    showToast(t(QStringLiteral("Hidden ") % appName, QStringLiteral("Gizlendi: ") % appName), false);
    scheduleDelayedRefresh(DelayedRefresh::hide);
}

void StudioWindowActions::quitApp(qint32 pid, const QString &appName)
{
    QUOR_ASSERT_MAIN_THREAD();
    // As with hide, a failed quit request returns with no toast and no refresh.
    if (!context.controlService.quitApp(pid))
        return;
    // Every window of the process is removed, not just one. The Dock preview is then hidden only
    // if it targets that same pid.
    removeFromLists([pid](const TabWindowItem &window) { return window.pid == pid; });
    const std::optional<DockHoverTarget> dockTarget = context.dockPreview->activeDockTarget();
    if (dockTarget && dockTarget->pid == pid)
        context.dockPreview->hideDockPreview();
    // The wording reports a request rather than a finished quit, and the refresh for quit waits
    // the longest of all kinds.
    showToast(t(QStringLiteral("Requested quit for ") % appName, appName % QStringLiteral(" için kapatma gönderildi")),
        false);
    scheduleDelayedRefresh(DelayedRefresh::quit);
}

} // namespace swivra
