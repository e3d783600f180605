// The configuration, the language, the window catalog and its refresh pipeline, and recent use.
#include "app/viewmodel/StudioShared.h"

#include "app/viewmodel/StudioDockPreview.h"
#include "app/viewmodel/StudioExplorer.h"
#include "app/viewmodel/StudioPropertyAssign.h"
#include "app/viewmodel/StudioServices.h"
#include "app/viewmodel/StudioSwitcher.h"
#include "app/viewmodel/StudioToasts.h"
#include "app/viewmodel/StudioWindowPresence.h"
#include "core/services/WindowThumbnailService.h"
#include "kit/localization/QuorText.h"
#include "kit/system/QuorPermissionCenter.h"
#include "platform/Workspace.h"

#include <QPointer>

namespace swivra {

// The configuration is loaded from the store once, here. The window model is parented to this
// object.
StudioShared::StudioShared(StudioContext &context, QObject *parent)
    : QObject(parent)
    , context(context)
    , configValue(context.configStore.loadConfig())
    , languageValue(QuorLanguage::current())
    , windowsList(new TabWindowListModel(this))
    , mru(context.configStore, context.scheduler, context.utilityExecutor)
{ }

void StudioShared::setLanguage(QuorLanguage language)
{
    QUOR_ASSERT_MAIN_THREAD();
    // Only a real change emits, but setCurrent always runs, so the process-wide language is kept
    // in step even when the value is the same.
    if (!(languageValue == language)) {
        languageValue = language;
        Q_EMIT languageChanged();
    }
    QuorLanguage::setCurrent(language);
}

QString StudioShared::t(const QString &en, const QString &tr) const
{
    return quorText(en, tr, languageValue);
}

// ---- Refresh ----

WindowEnumeratorService::Request StudioShared::enumerationRequest(std::optional<qint32> filterPID) const
{
    // The app's own windows are kept in the enumeration. filterPID, when given, narrows the
    // request to one process.
    return { .excludedBundleIDs = excludedBundleIDSet(),
        .mruState = mru.mruState(),
        .excludeOwnApp = false,
        .filterPID = filterPID };
}

void StudioShared::refreshWindows(bool prefetchThumbnails)
{
    QUOR_ASSERT_MAIN_THREAD();
    const WindowEnumeratorService::Request request = enumerationRequest();
    // An empty list is first filled synchronously by the fast enumeration, without prefetch, so
    // the views have content while the full asynchronous pass runs.
    if (windows().isEmpty())
        applyEnumeratedWindows(context.enumerator.enumerateWindowsFastCGOnly(request), false);

    enumerateSlot.launch(
        [this, &request](const CancellationToken &token, auto continuation) {
            context.enumerator.enumerateWindowsAsync(request, token, std::move(continuation));
        },
        [this, prefetchThumbnails](
            QList<TabWindowItem> result) { applyEnumeratedWindows(result, prefetchThumbnails); });
}

void StudioShared::applyEnumeratedWindows(const QList<TabWindowItem> &list, bool prefetchThumbnails)
{
    QUOR_ASSERT_MAIN_THREAD();
    setWindows(list);
    // The running apps are rebuilt after setWindows, because they are derived from the new list.
    // The switcher is rebuilt only while it is visible.
    context.explorer->rebuildRunningAppsList();
    if (context.switcher->isSwitcherVisible())
        context.switcher->rebuildSwitcherWindows(true);
    context.dockPreview->followEnumeratedWindows(list);
    if (prefetchThumbnails && context.services->hasScreenRecordingPermission())
        triggerThumbnailPrefetch(list.mid(0, refreshPrefetchLimit));
}

void StudioShared::triggerThumbnailPrefetch(const QList<TabWindowItem> &windows)
{
    QUOR_ASSERT_MAIN_THREAD();
    // The permission is checked again here because callers other than applyEnumeratedWindows reach
    // this method directly.
    if (!context.services->hasScreenRecordingPermission())
        return;
    thumbnailTask.launch(
        [this, &windows](const CancellationToken &token, auto continuation) {
            context.thumbnailService.prefetchThumbnails(
                windows, configValue.thumbnailQuality, thumbnailConcurrency, token, std::move(continuation));
        },
        [this](QHash<QString, QImage> images) { storeThumbnails(images); });
}

void StudioShared::forceReloadThumbnails()
{
    QUOR_ASSERT_MAIN_THREAD();
    // After invalidation, both caches are cleared and the revision is bumped so every view
    // reloads. A refresh then fetches fresh thumbnails. The QPointer makes a late completion a
    // no-op.
    context.thumbnailService.invalidateAll([self = QPointer(this)] {
        if (!self)
            return;
        self->thumbnailImages.clear();
        self->thumbnailRevisions.clear();
        ++self->thumbnailRevision;
        Q_EMIT self->thumbnailsChanged();
        self->refreshWindows(true);
        self->context.toasts->showToast(
            self->t(QStringLiteral("Live thumbnails refreshed"), QStringLiteral("Canlı önizlemeler yenilendi")), false);
    });
}

void StudioShared::startLightweightRefreshLoop()
{
    QUOR_ASSERT_MAIN_THREAD();
    // This is a one-shot timer. runLightweightRefresh re-arms it on every pass, which forms the
    // loop.
    autoRefreshTask.startAfter(context.scheduler, autoRefreshInterval, [this] { runLightweightRefresh(); });
}

void StudioShared::runLightweightRefresh()
{
    // Only an open studio window shows the list between sessions; the overlays and the menu bar
    // item refresh on their own occasions, so the loop costs nothing while they are all there is.
    if (context.studioWindows && context.studioWindows->isStudioWindowOpen() && !context.switcher->isSwitcherVisible())
        refreshWindows(true);
    // The loop is re-armed whether or not this pass refreshed.
    startLightweightRefreshLoop();
}

QImage StudioShared::icon(qint32 pid, const QString &bundleID) const
{
    QUOR_ASSERT_MAIN_THREAD();
    // The lookup order is: the cache by PID, then the running application's icon, then the icon of
    // the bundle's file. Only successes are cached, so a miss is retried on the next call.
    if (const auto cached = iconCache.constFind(pid); cached != iconCache.constEnd())
        return *cached;
    if (const std::optional<RunningApplication> application = context.workspace.runningApplication(pid);
        application && !application->icon.isNull()) {
        iconCache.insert(pid, application->icon);
        return application->icon;
    }
    if (!bundleID.isEmpty()) {
        if (const std::optional<QUrl> location = context.workspace.urlForApplication(bundleID)) {
            const QImage fileIcon = context.workspace.iconForFile(location->toLocalFile());
            if (!fileIcon.isNull()) {
                iconCache.insert(pid, fileIcon);
                return fileIcon;
            }
        }
    }
    // The generic window symbol comes from the views' own icon set; here it is the empty image.
    return QImage();
}

QImage StudioShared::iconOfProcess(qint32 pid) const
{
    QString bundleID;
    // The first window of the process supplies the bundle ID. With no such window, the ID stays
    // empty and only the running-application lookup can succeed.
    for (const TabWindowItem &window : windows()) {
        if (window.pid == pid) {
            bundleID = window.bundleID;
            break;
        }
    }
    return icon(pid, bundleID);
}

void StudioShared::pruneIconCache(const QSet<qint32> &livePIDs)
{
    // The cache is left alone until it exceeds the live count plus iconCacheSlack. It is then cut
    // to live PIDs only. For example, with 12 live processes nothing is removed until the cache
    // holds more than 12 + iconCacheSlack entries.
    if (iconCache.size() > livePIDs.size() + iconCacheSlack)
        iconCache.removeIf([&livePIDs](const auto &entry) { return !livePIDs.contains(entry.key()); });
}

// ---- Recent use ----

void StudioShared::recordMRU(const std::optional<QString> &windowID, qint32 pid)
{
    mru.recordMRU(windowID, pid);
}

void StudioShared::flushMRUSaveIfNeeded()
{
    mru.flushMRUSaveIfNeeded();
}

// ---- State for the other parts ----

void StudioShared::setConfigValue(const SwivraConfig &config)
{
    studioAssign(this, configValue, config, &StudioShared::configChanged);
}

void StudioShared::setWindows(const QList<TabWindowItem> &list)
{
    QUOR_ASSERT_MAIN_THREAD();
    if (windowsList->setItems(list))
        Q_EMIT windowsChanged();
}

void StudioShared::storeThumbnails(const QHash<QString, QImage> &images)
{
    QUOR_ASSERT_MAIN_THREAD();
    if (images.isEmpty())
        return;
    bool changed = false;
    for (auto it = images.begin(); it != images.end(); ++it) {
        // operator[] inserts a null image for a new key, so isNull() below marks first arrivals.
        QImage &held = thumbnailImages[it.key()];
        // A capture that hands back the very same image changes nothing on screen.
        if (!held.isNull() && held.cacheKey() == it.value().cacheKey())
            continue;
        held = it.value();
        // The revision is bumped once per batch, and every changed key gets the same new value.
        // For example, at revision 4, two changed images out of three both get 5, and the
        // unchanged one keeps its old revision.
        if (!changed)
            ++thumbnailRevision;
        changed = true;
        thumbnailRevisions.insert(it.key(), thumbnailRevision);
    }
    if (changed)
        Q_EMIT thumbnailsChanged();
}

QSet<QString> StudioShared::excludedBundleIDSet() const
{
    // The set is built without case folding, although adding and removing exclusions compare
    // identifiers without case.
    return QSet<QString>(configValue.excludedBundleIDs.begin(), configValue.excludedBundleIDs.end());
}

QString StudioShared::ownBundleID() const
{
    const QString own = context.workspace.ownBundleIdentifier();
    return own.isEmpty() ? context.permissionCenter.facts().ownBundleIdentifier : own;
}

} // namespace swivra
