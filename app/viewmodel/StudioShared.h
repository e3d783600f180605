#pragma once

#include "app/viewmodel/StudioContext.h"
#include "app/viewmodel/TabWindowListModel.h"
#include "core/async/TaskSlot.h"
#include "core/config/SwivraConfig.h"
#include "core/config/TabMRUBookkeeper.h"
#include "core/model/TabMRUState.h"
#include "core/model/TabWindowItem.h"
#include "core/services/WindowEnumeratorService.h"
#include "kit/localization/QuorLanguage.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <chrono>
#include <optional>

namespace swivra {

// What every part of the studio view model reads: the configuration and the language, the window
// catalog (the enumerated windows, their thumbnails with a version counter, application icons),
// the recent-use state, and the refresh pipeline that keeps the catalog current. The overlays get
// it read-only to draw.
//
// Main thread only: every operation and every continuation of its background work. Thumbnails
// are kept by window id and icons by pid; views reach them through image providers keyed the
// same way, with thumbnailsVersion telling them when to ask again.
class StudioShared final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(SwivraConfig config READ config NOTIFY configChanged)
    Q_PROPERTY(QuorLanguage language READ language NOTIFY languageChanged)
    Q_PROPERTY(TabWindowListModel *windows READ windowsModel NOTIFY windowsChanged)
    Q_PROPERTY(int thumbnailsVersion READ thumbnailsVersion NOTIFY thumbnailsChanged)
    // What the views draw with, from the configuration and the language.
    Q_PROPERTY(QString appearanceStyle READ appearanceStyleRawValue NOTIFY configChanged)
    Q_PROPERTY(int maxThumbnailsPerRow READ maxThumbnailsPerRow NOTIFY configChanged)
    Q_PROPERTY(bool showNumberShortcuts READ showNumberShortcuts NOTIFY configChanged)
    Q_PROPERTY(QString languageCode READ languageCode NOTIFY languageChanged)

public:
    static constexpr int thumbnailConcurrency = 4;
    static constexpr int refreshPrefetchLimit = 28;
    static constexpr std::chrono::milliseconds autoRefreshInterval { 4000 };
    // The icon cache is pruned only when it holds more than this many entries beyond the live
    // applications.
    static constexpr int iconCacheSlack = 8;

    // Loads the configuration and the recent-use state from the store; takes the kit's language.
    StudioShared(StudioContext &context, QObject *parent);

    const SwivraConfig &config() const { return configValue; }
    QuorLanguage language() const { return languageValue; }
    const QList<TabWindowItem> &windows() const { return windowsList->items(); }
    TabWindowListModel *windowsModel() const { return windowsList; }
    const QHash<QString, QImage> &thumbnails() const { return thumbnailImages; }
    int thumbnailsVersion() const { return thumbnailRevision; }
    // The version of one window's thumbnail: it changes only when that window's image does (0 while
    // there is none), so a view bound to it asks again for that image alone.
    Q_INVOKABLE int thumbnailRevisionOf(const QString &windowID) const { return thumbnailRevisions.value(windowID); }
    QString appearanceStyleRawValue() const { return rawValue(configValue.appearanceStyle); }
    int maxThumbnailsPerRow() const { return configValue.maxThumbnailsPerRow; }
    bool showNumberShortcuts() const { return configValue.showNumberShortcuts; }
    QString languageCode() const { return languageValue.rawValue(); }
    const TabMRUState &mruState() const { return mru.mruState(); }
    bool hasUnsavedMRUChanges() const { return mru.hasUnsavedMRUChanges(); }

    void setLanguage(QuorLanguage language);
    // A text in the view model's language.
    QString t(const QString &en, const QString &tr) const;

    // ---- Refresh, thumbnails, icons ----
    void refreshWindows(bool prefetchThumbnails);
    void applyEnumeratedWindows(const QList<TabWindowItem> &list, bool prefetchThumbnails);
    void triggerThumbnailPrefetch(const QList<TabWindowItem> &windows);
    Q_INVOKABLE void forceReloadThumbnails();
    void startLightweightRefreshLoop();
    // Cached by pid (the cache is not part of the state).
    QImage icon(qint32 pid, const QString &bundleID) const;
    // The icon of a process the catalog lists, with the bundle identifier its windows carry.
    QImage iconOfProcess(qint32 pid) const;
    int iconCacheSize() const { return int(iconCache.size()); }
    // Keeps only the icons of `livePIDs` once the cache holds more than iconCacheSlack others.
    void pruneIconCache(const QSet<qint32> &livePIDs);

    // ---- Recent use ----
    void recordMRU(const std::optional<QString> &windowID, qint32 pid);
    void flushMRUSaveIfNeeded();

    // ---- For the other parts ----
    // The configuration as it is now: clamping and saving are the services part's.
    void setConfigValue(const SwivraConfig &config);
    void setWindows(const QList<TabWindowItem> &list);
    void storeThumbnails(const QHash<QString, QImage> &images);
    // The enumeration of the configuration's windows in recent-use order, of one application or all.
    WindowEnumeratorService::Request enumerationRequest(std::optional<qint32> filterPID = std::nullopt) const;
    QSet<QString> excludedBundleIDSet() const;
    // The workspace's identifier of this application, else the one the desktop declares.
    QString ownBundleID() const;
    // The running enumeration of the whole list, which the switcher's opening shares.
    TaskSlot &enumerateTask() { return enumerateSlot; }

Q_SIGNALS:
    void configChanged();
    void languageChanged();
    void windowsChanged();
    void thumbnailsChanged();

private:
    void runLightweightRefresh();

    StudioContext &context;
    SwivraConfig configValue;
    QuorLanguage languageValue;
    TabWindowListModel *windowsList = nullptr;
    QHash<QString, QImage> thumbnailImages;
    int thumbnailRevision = 0;
    // Per window: the value of thumbnailRevision when its image last changed.
    QHash<QString, int> thumbnailRevisions;
    mutable QHash<qint32, QImage> iconCache;
    TabMRUBookkeeper mru;
    TaskSlot enumerateSlot;
    TaskSlot thumbnailTask;
    TaskSlot autoRefreshTask;
};

} // namespace swivra
