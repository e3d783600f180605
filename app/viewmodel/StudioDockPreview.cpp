// The Dock preview: following the hover service's targets, and the preview the settings show.
#include "app/viewmodel/StudioDockPreview.h"

#include "app/overlays/DockPreviewController.h"
#include "app/viewmodel/StudioPropertyAssign.h"
#include "app/viewmodel/StudioServices.h"
#include "app/viewmodel/StudioShared.h"
#include "app/viewmodel/StudioSwitcher.h"
#include "app/viewmodel/StudioToasts.h"
#include "core/model/WindowCatalogEngine.h"
#include "core/services/DockHoverService.h"
#include "core/services/WindowEnumeratorService.h"
#include "core/services/WindowThumbnailService.h"
#include "platform/Displays.h"

namespace swivra {

// The list model is parented to this object and is deleted with it.
StudioDockPreview::StudioDockPreview(StudioContext &context, QObject *parent)
    : QObject(parent)
    , context(context)
    , dockPreviewList(new TabWindowListModel(this))
{ }

void StudioDockPreview::hideDockPreview()
{
    QUOR_ASSERT_MAIN_THREAD();
    setActiveDockTarget(std::nullopt);
    setDockPreviewWindows({});
    // The target and windows are cleared first. The panel is ordered out only when the overlay
    // exists and has a panel.
    if (context.dockPreviewOverlay && context.dockPreviewOverlay->hasPanel())
        context.dockPreviewOverlay->orderOutPanel();
}

bool StudioDockPreview::isCursorOverPreviewPanel() const
{
    QUOR_ASSERT_MAIN_THREAD();
    const DockPreviewController *overlay = context.dockPreviewOverlay;
    if (!overlay || !overlay->hasPanel() || !overlay->isPanelVisible())
        return false;
    // The frame grows 18 points on the left and right and 22 on the top and bottom. For example,
    // 300 by 200 at (100, 500) becomes 336 by 244 at (82, 478).
    const QRectF grown = overlay->panelFrame().adjusted(-previewPanelHorizontalSlack, -previewPanelVerticalSlack,
        previewPanelHorizontalSlack, previewPanelVerticalSlack);
    return grown.contains(context.displays.pointerLocation());
}

void StudioDockPreview::notifyPreviewPanelMouseExited()
{
    QUOR_ASSERT_MAIN_THREAD();
    context.dockHover.notifyPreviewPanelMouseExited();
}

void StudioDockPreview::handleDockHoverTargetChanged(const std::optional<DockHoverTarget> &target)
{
    QUOR_ASSERT_MAIN_THREAD();
    const StudioShared &shared = *context.shared;
    // The preview hides when previews are turned off, when the switcher is visible, or when there
    // is no target.
    if (!shared.config().enableDockHoverPreview || context.switcher->isSwitcherVisible() || !target) {
        hideDockPreview();
        return;
    }
    // The request is built from the hovered application's pid before the enumeration starts.
    const WindowEnumeratorService::Request request = shared.enumerationRequest(target->pid);
    dockEnumerateTask.launch(
        [this, &request](const CancellationToken &token, auto continuation) {
            context.enumerator.enumerateWindowsAsync(request, token, std::move(continuation));
        },
        [this, target = *target](QList<TabWindowItem> result) {
            // The user may have turned previews off or opened the switcher while this ran.
            if (!context.shared->config().enableDockHoverPreview || context.switcher->isSwitcherVisible())
                return;
            // An application with no listed windows hides the preview rather than showing an empty
            // panel.
            if (result.isEmpty()) {
                hideDockPreview();
                return;
            }
            // The target and windows are set before the panel is shown, and the panel is told the
            // window count.
            setActiveDockTarget(target);
            setDockPreviewWindows(result);
            if (context.dockPreviewOverlay)
                context.dockPreviewOverlay->show(target, int(result.size()));
            // Without screen recording permission no thumbnails are fetched here, but the panel
            // stays shown.
            if (!context.services->hasScreenRecordingPermission())
                return;
            dockThumbnailTask.launch(
                [this, &result](const CancellationToken &token, auto continuation) {
                    // At most the first dockPrefetchLimit windows are prefetched. With 12 windows,
                    // 8 are prefetched; with 3, all 3 are. Quality comes from the config.
                    context.thumbnailService.prefetchThumbnails(result.mid(0, dockPrefetchLimit),
                        context.shared->config().thumbnailQuality, StudioShared::thumbnailConcurrency, token,
                        std::move(continuation));
                },
                [this](QHash<QString, QImage> images) { context.shared->storeThumbnails(images); });
        });
}

void StudioDockPreview::followEnumeratedWindows(const QList<TabWindowItem> &list)
{
    QUOR_ASSERT_MAIN_THREAD();
    // With no target there is no shown preview to follow, so the list is ignored.
    if (!dockTarget)
        return;
    QList<TabWindowItem> preview;
    // Only the target's own windows are kept, matched by pid and in list order.
    for (const TabWindowItem &window : list) {
        if (window.pid == dockTarget->pid)
            preview.append(window);
    }
    setDockPreviewWindows(preview);
    // hideDockPreview also clears the target and orders the panel out.
    if (preview.isEmpty())
        hideDockPreview();
}

void StudioDockPreview::simulateDockPreviewTest()
{
    QUOR_ASSERT_MAIN_THREAD();
    StudioShared &shared = *context.shared;
    // The shared window list is refreshed first, so the grouping below sees current windows.
    shared.refreshWindows(true);
    const QList<AppWindowGroup> groups = WindowCatalogEngine::groupByApp(shared.windows());
    if (groups.isEmpty()) {
        context.toasts->showToast(shared.t(QStringLiteral("No open windows available to preview"),
                                      QStringLiteral("Önizlenecek açık pencere bulunamadı")),
            true);
        return;
    }
    // The largest group is the first one with the most windows. The comparison is strict, so a tie
    // keeps the earlier group.
    const AppWindowGroup *largest = &groups.first();
    for (const AppWindowGroup &group : groups) {
        if (group.windows.size() > largest->windows.size())
            largest = &group;
    }

    // The main screen is used if there is one, else the first screen, else a fixed 1440 by 900
    // frame at the origin.
    QRectF screenFrame(0, 0, 1440, 900);
    if (const std::optional<DisplayScreen> main = context.displays.mainScreen())
        screenFrame = main->frame;
    else if (const QList<DisplayScreen> screens = context.displays.screens(); !screens.isEmpty())
        screenFrame = screens.first().frame;

    // The icon rectangle is a 56-point square, horizontally centred and 12 points below the screen
    // top. With the fallback frame it is (692, 12, 56, 56).
    const DockHoverTarget target { largest->appName, largest->bundleID, largest->pid,
        QRectF(screenFrame.center().x() - 28, screenFrame.top() + 12, 56, 56), DockEdge::bottom };
    setActiveDockTarget(target);
    setDockPreviewWindows(largest->windows);
    const int count = int(largest->windows.size());
    if (context.dockPreviewOverlay)
        context.dockPreviewOverlay->show(target, count);
    const QString n = QString::number(count);
    context.toasts->showToast(
        shared.t(QStringLiteral("Showing live Dock preview for ") % target.appName % QStringLiteral(" (") % n
                % QStringLiteral(" windows)"),
            target.appName % QStringLiteral(" için canlı Dock önizlemesi açıldı (") % n % QStringLiteral(" pencere)")),
        false);
}

void StudioDockPreview::setDockPreviewWindows(const QList<TabWindowItem> &list)
{
    QUOR_ASSERT_MAIN_THREAD();
    // The signal fires only when setItems reports that the list changed.
    if (dockPreviewList->setItems(list))
        Q_EMIT dockPreviewWindowsChanged();
}

void StudioDockPreview::setActiveDockTarget(const std::optional<DockHoverTarget> &target)
{
    studioAssign(this, dockTarget, target, &StudioDockPreview::activeDockTargetChanged);
}

QVariant StudioDockPreview::activeDockTargetVariant() const
{
    // With no target, QML gets a null variant.
    return dockTarget ? QVariant::fromValue(*dockTarget) : QVariant();
}

} // namespace swivra
