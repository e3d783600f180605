// The Dock preview: following the hover service's targets, and the preview the settings show.
#include "app/overlays/DockPreviewController.h"
#include "app/viewmodel/TabStudioViewModel.h"
#include "core/model/WindowCatalogEngine.h"
#include "core/services/WindowEnumeratorService.h"
#include "core/services/WindowThumbnailService.h"
#include "platform/Displays.h"

#include <QSet>

namespace swivra {

// Target and list are cleared before the panel is ordered out. The panel is touched only when a
// controller exists and has built its panel.
void TabStudioViewModel::hideDockPreview()
{
    setActiveDockTarget(std::nullopt);
    setDockPreviewWindows({});
    if (dockPreviewOverlayController && dockPreviewOverlayController->hasPanel())
        dockPreviewOverlayController->orderOutPanel();
}

// The panel frame is grown by the slack on each side. With slacks h and v the test region is 2h
// wider and 2v taller, so a pointer just off the panel's edge still counts as over it.
bool TabStudioViewModel::isCursorOverPreviewPanel() const
{
    if (!dockPreviewOverlayController || !dockPreviewOverlayController->hasPanel()
        || !dockPreviewOverlayController->isPanelVisible())
        return false;
    const QRectF grown = dockPreviewOverlayController->panelFrame().adjusted(-previewPanelHorizontalSlack,
        -previewPanelVerticalSlack, previewPanelHorizontalSlack, previewPanelVerticalSlack);
    return grown.contains(displays.pointerLocation());
}

void TabStudioViewModel::handleDockHoverTargetChanged(const std::optional<DockHoverTarget> &target)
{
    // Previews turned off, a visible switcher or a lost target all hide the preview at once, with
    // no enumeration.
    if (!configValue.enableDockHoverPreview || switcherVisible || !target) {
        hideDockPreview();
        return;
    }
    // Enumerates only the hovered process's windows, and includes this application's own windows.
    const WindowEnumeratorService::Request request {
        .excludedBundleIDs = excludedBundleIDSet(), .mruState = mru, .excludeOwnApp = false, .filterPID = target->pid
    };
    // Each hover starts the task anew with a fresh token. A result from an older hover then fails
    // isCurrent and is dropped.
    const CancellationToken token = dockEnumerateTask.start();
    enumeratorService->enumerateWindowsAsync(
        request, token, [this, token, target = *target](QList<TabWindowItem> result) {
            if (!dockEnumerateTask.isCurrent(token))
                return;
            dockEnumerateTask.finish(token);
            // The user may have turned previews off or opened the switcher while this ran.
            if (!configValue.enableDockHoverPreview || switcherVisible)
                return;
            // A process with no listed windows gets no preview at all, rather than an empty panel.
            if (result.isEmpty()) {
                hideDockPreview();
                return;
            }
            setActiveDockTarget(target);
            setDockPreviewWindows(result);
            if (dockPreviewOverlayController)
                dockPreviewOverlayController->show(target, int(result.size()));
            // Thumbnails are fetched only with screen recording permission, and only for the first
            // dockPrefetchLimit windows; a newer batch makes an older one stale.
            if (!screenRecordingGranted)
                return;
            const CancellationToken thumbnailToken = dockThumbnailTask.start();
            thumbnailer->prefetchThumbnails(result.mid(0, dockPrefetchLimit), configValue.thumbnailQuality,
                thumbnailConcurrency, thumbnailToken, [this, thumbnailToken](QHash<QString, QImage> images) {
                    if (!dockThumbnailTask.isCurrent(thumbnailToken))
                        return;
                    dockThumbnailTask.finish(thumbnailToken);
                    storeThumbnails(images);
                });
        });
}

void TabStudioViewModel::simulateDockPreviewTest()
{
    // Refreshes first, then groups whatever windows() holds by application.
    refreshWindows(true);
    const QList<AppWindowGroup> groups = WindowCatalogEngine::groupByApp(windows());
    if (groups.isEmpty()) {
        showToast(t(QStringLiteral("No open windows available to preview"),
                      QStringLiteral("Önizlenecek açık pencere bulunamadı")),
            true);
        return;
    }
    // Picks the group with the most windows. The comparison is strict, so on a tie the earlier
    // group stays.
    const AppWindowGroup *largest = &groups.first();
    for (const AppWindowGroup &group : groups) {
        if (group.windows.size() > largest->windows.size())
            largest = &group;
    }

    // Falls back to 1440×900 when no screen is reported. The target is a 56-unit square centred
    // horizontally, 12 units below the top: in that frame its rect is (692, 12, 56, 56).
    QRectF screenFrame(0, 0, 1440, 900);
    if (const std::optional<DisplayScreen> main = displays.mainScreen())
        screenFrame = main->frame;
    else if (const QList<DisplayScreen> screens = displays.screens(); !screens.isEmpty())
        screenFrame = screens.first().frame;

    const DockHoverTarget target { largest->appName, largest->bundleID, largest->pid,
        QRectF(screenFrame.center().x() - 28, screenFrame.top() + 12, 56, 56), DockEdge::bottom };
    setActiveDockTarget(target);
    setDockPreviewWindows(largest->windows);
    const int count = int(largest->windows.size());
    if (dockPreviewOverlayController)
        dockPreviewOverlayController->show(target, count);
    const QString n = QString::number(count);
    showToast(
        t(QStringLiteral("Showing live Dock preview for ") % target.appName % QStringLiteral(" (") % n
                % QStringLiteral(" windows)"),
            target.appName % QStringLiteral(" için canlı Dock önizlemesi açıldı (") % n % QStringLiteral(" pencere)")),
        false);
}

} // namespace swivra
