// The window list: enumeration, running applications, thumbnails and icons.
#include "app/viewmodel/TabStudioViewModel.h"
#include "core/services/WindowEnumeratorService.h"
#include "core/services/WindowThumbnailService.h"
#include "platform/Workspace.h"

#include <QCollator>
#include <QPointer>
#include <QSet>
#include <algorithm>

namespace swivra {

// Works in two passes. A synchronous fast enumeration fills the list only when it is empty, so the
// first view is not blank. An asynchronous full enumeration then replaces it.
void TabStudioViewModel::refreshWindows(bool prefetchThumbnails)
{
    // One request is built and shared by both passes, so they apply the same exclusions and MRU
    // state.
    const WindowEnumeratorService::Request request {
        .excludedBundleIDs = excludedBundleIDSet(), .mruState = mru, .excludeOwnApp = false, .filterPID = {}
    };
    if (windows().isEmpty())
        applyEnumeratedWindows(enumeratorService->enumerateWindowsFastCGOnly(request), false);

    // Starting the task issues a new token, which makes any enumeration still pending from an
    // earlier call stale.
    const CancellationToken token = enumerateTask.start();
    enumeratorService->enumerateWindowsAsync(
        request, token, [this, token, prefetchThumbnails](QList<TabWindowItem> result) {
            // Results from a superseded request are dropped, so a slower older enumeration cannot
            // overwrite a newer list.
            if (!enumerateTask.isCurrent(token))
                return;
            enumerateTask.finish(token);
            // Only this full pass honours `prefetchThumbnails`; the fast pass above always passes
            // false.
            applyEnumeratedWindows(result, prefetchThumbnails);
        });
}

void TabStudioViewModel::applyEnumeratedWindows(const QList<TabWindowItem> &list, bool prefetchThumbnails)
{
    // The window list is set first because the running-apps list and the switcher rebuild below
    // both work from the current windows.
    setWindows(list);
    rebuildRunningAppsList();
    // Rebuilds with `preserveSelection` true, so an open switcher keeps the same window selected
    // by id even if its row moves.
    if (switcherVisible)
        rebuildSwitcherWindows(true);
    // The dock preview is refiltered to the hovered app's pid. If that app has no windows left,
    // the preview is hidden instead of showing an empty strip.
    if (dockTarget) {
        QList<TabWindowItem> preview;
        for (const TabWindowItem &window : list) {
            if (window.pid == dockTarget->pid)
                preview.append(window);
        }
        setDockPreviewWindows(preview);
        if (preview.isEmpty())
            hideDockPreview();
    }
    // Only the first `refreshPrefetchLimit` windows are prefetched; `mid` returns the whole list
    // when it is shorter than the limit.
    if (prefetchThumbnails && screenRecordingGranted)
        triggerThumbnailPrefetch(list.mid(0, refreshPrefetchLimit));
}

void TabStudioViewModel::triggerThumbnailPrefetch(const QList<TabWindowItem> &windows)
{
    // Checked again here because this method is also called directly, not only from
    // `applyEnumeratedWindows`.
    if (!screenRecordingGranted)
        return;
    const CancellationToken token = thumbnailTask.start();
    thumbnailer->prefetchThumbnails(windows, configValue.thumbnailQuality, thumbnailConcurrency, token,
        [this, token](QHash<QString, QImage> images) {
            // A batch from a superseded prefetch is discarded, so images from an older request
            // cannot be stored after a newer one started.
            if (!thumbnailTask.isCurrent(token))
                return;
            thumbnailTask.finish(token);
            storeThumbnails(images);
        });
}

void TabStudioViewModel::forceReloadThumbnails()
{
    // The callback holds a `QPointer`, so it does nothing if the view model is destroyed before
    // invalidation completes.
    thumbnailer->invalidateAll([self = QPointer(this)] {
        if (!self)
            return;
        // The cache is cleared and the revision bumped before the refresh, so views drop old
        // images first and then receive the prefetched ones.
        self->thumbnailImages.clear();
        ++self->thumbnailRevision;
        Q_EMIT self->thumbnailsChanged();
        self->refreshWindows(true);
        self->showToast(
            self->t(QStringLiteral("Live thumbnails refreshed"), QStringLiteral("Canlı önizlemeler yenilendi")), false);
    });
}

void TabStudioViewModel::rebuildRunningAppsList()
{
    const QString own = ownBundleID();
    QSet<qint32> livePIDs;
    QSet<QString> seen;
    QList<RunningAppOption> options;
    for (const RunningApplication &application : workspace.runningApplications()) {
        // Only regular, non-terminated apps count. Their pid is recorded as live before the bundle
        // checks, so apps left out of the options still keep their cached icons.
        if (application.activationPolicy != RunningApplication::ActivationPolicy::regular || application.isTerminated)
            continue;
        livePIDs.insert(application.pid);
        const QString &bundleID = application.bundleIdentifier;
        // Options are deduplicated by bundle ID and the first occurrence wins. Apps with no bundle
        // ID and this app itself are left out.
        if (bundleID.isEmpty() || bundleID == own || seen.contains(bundleID))
            continue;
        seen.insert(bundleID);
        options.append({ .bundleID = bundleID,
            .name = application.localizedName.isEmpty() ? bundleID : application.localizedName,
            .pid = application.pid });
    }
    // The cache is pruned only when it exceeds the live pid count by more than `iconCacheSlack`.
    // For example, with 10 live pids nothing is removed until the cache holds more than 10 plus
    // the slack.
    if (iconCache.size() > livePIDs.size() + iconCacheSlack)
        iconCache.removeIf([&livePIDs](const auto &entry) { return !livePIDs.contains(entry.key()); });

    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The stable sort with a case-insensitive collator keeps workspace order for names that
    // compare equal.
    std::stable_sort(options.begin(), options.end(), [&collator](const RunningAppOption &a, const RunningAppOption &b) {
        return collator.compare(a.name, b.name) < 0;
    });
    if (runningAppsList->setItems(options))
        Q_EMIT runningAppsChanged();
}

QImage TabStudioViewModel::icon(qint32 pid, const QString &bundleID)
{
    // Lookup order is the pid cache, then the running app's own icon, then the icon of the
    // application file found by bundle ID. Both found icons are cached under the pid.
    if (const auto cached = iconCache.constFind(pid); cached != iconCache.constEnd())
        return *cached;
    if (const std::optional<RunningApplication> application = workspace.runningApplication(pid);
        application && !application->icon.isNull()) {
        iconCache.insert(pid, application->icon);
        return application->icon;
    }
    if (!bundleID.isEmpty()) {
        if (const std::optional<QUrl> location = workspace.urlForApplication(bundleID)) {
            const QImage fileIcon = workspace.iconForFile(location->toLocalFile());
            if (!fileIcon.isNull()) {
                iconCache.insert(pid, fileIcon);
                return fileIcon;
            }
        }
    }
    // The generic window symbol comes from the views' own icon set; here it is the empty image.
    return QImage();
}

} // namespace swivra
