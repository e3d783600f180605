#pragma once

#include "app/viewmodel/OrderedSnapshotWriter.h"
#include "app/viewmodel/RunningAppListModel.h"
#include "app/viewmodel/RunningAppOption.h"
#include "app/viewmodel/TabStudioDependencies.h"
#include "app/viewmodel/TabStudioTab.h"
#include "app/viewmodel/TabWindowListModel.h"
#include "core/async/TaskSlot.h"
#include "core/config/SwivraConfig.h"
#include "core/config/TabConfigStore.h"
#include "core/model/AppWindowGroup.h"
#include "core/model/DockHoverTarget.h"
#include "core/model/TabMRUState.h"
#include "core/model/TabWindowItem.h"
#include "core/model/WindowScopeFilter.h"
#include "core/services/AltTabTapAction.h"
#include "kit/localization/QuorLanguage.h"
#include "kit/system/QuorLaunchAtLogin.h"
#include "kit/system/QuorPermissionCenter.h"
#include "kit/system/QuorSystemPermissionKind.h"
#include "platform/KeyEvent.h"
#include "platform/Subscription.h"

#include <QHash>
#include <QImage>
#include <QMetaObject>
#include <QObject>
#include <QSet>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

namespace swivra {

class Accessibility;
class AltTabEventTapService;
class DesktopPlatform;
class Displays;
class DockHoverService;
class EventMonitors;
class QuorGlobalHotkeyManager;
class WindowControlService;
class WindowEnumeratorService;
class WindowThumbnailService;
class Workspace;

// The one controller of the application: owns the window services, the configuration, the
// recency state, the two overlay controllers and every piece of state a view shows, and carries
// out the switcher session, the window actions and the Dock preview.
//
// Main thread only: every operation, every property and every continuation of its background
// work (which it cancels when it goes away). Thumbnails are kept by window id and icons by pid;
// views reach them through image providers keyed the same way, with thumbnailsVersion telling
// them when to ask again.
class TabStudioViewModel final : public QObject
{
    Q_OBJECT

    Q_PROPERTY(SwivraConfig config READ config NOTIFY configChanged)
    Q_PROPERTY(QuorLanguage language READ language NOTIFY languageChanged)
    Q_PROPERTY(QString selectedTab READ selectedTabRawValue WRITE setSelectedTabRawValue NOTIFY selectedTabChanged)
    Q_PROPERTY(TabWindowListModel *windows READ windowsModel NOTIFY windowsChanged)
    Q_PROPERTY(int thumbnailsVersion READ thumbnailsVersion NOTIFY thumbnailsChanged)
    Q_PROPERTY(RunningAppListModel *runningApps READ runningAppsModel NOTIFY runningAppsChanged)
    Q_PROPERTY(QString explorerSearchQuery READ explorerSearchQuery WRITE setExplorerSearchQuery NOTIFY
            explorerSearchQueryChanged)
    Q_PROPERTY(
        QString explorerScope READ explorerScopeRawValue WRITE setExplorerScopeRawValue NOTIFY explorerScopeChanged)
    Q_PROPERTY(bool explorerMinimizedOnly READ explorerMinimizedOnly WRITE setExplorerMinimizedOnly NOTIFY
            explorerMinimizedOnlyChanged)
    Q_PROPERTY(QVariant explorerSelectedAppBundleID READ explorerSelectedAppBundleIDVariant WRITE
            setExplorerSelectedAppBundleIDVariant NOTIFY explorerSelectedAppBundleIDChanged)
    Q_PROPERTY(bool isSwitcherVisible READ isSwitcherVisible NOTIFY isSwitcherVisibleChanged)
    Q_PROPERTY(bool isSwitcherOptionHeld READ isSwitcherOptionHeld NOTIFY isSwitcherOptionHeldChanged)
    Q_PROPERTY(bool isSwitcherSearchVisible READ isSwitcherSearchVisible WRITE setSwitcherSearchVisible NOTIFY
            isSwitcherSearchVisibleChanged)
    Q_PROPERTY(QString switcherScope READ switcherScopeRawValue NOTIFY switcherScopeChanged)
    Q_PROPERTY(QString switcherSearchQuery READ switcherSearchQuery WRITE setSwitcherSearchQuery NOTIFY
            switcherSearchQueryChanged)
    Q_PROPERTY(TabWindowListModel *switcherWindows READ switcherWindowsModel NOTIFY switcherWindowsChanged)
    Q_PROPERTY(int selectedSwitcherIndex READ selectedSwitcherIndex WRITE setSelectedSwitcherIndex NOTIFY
            selectedSwitcherIndexChanged)
    Q_PROPERTY(QVariant activeDockTarget READ activeDockTargetVariant NOTIFY activeDockTargetChanged)
    Q_PROPERTY(TabWindowListModel *dockPreviewWindows READ dockPreviewWindowsModel NOTIFY dockPreviewWindowsChanged)
    Q_PROPERTY(bool hasAccessibilityPermission READ hasAccessibilityPermission NOTIFY hasAccessibilityPermissionChanged)
    Q_PROPERTY(
        bool hasScreenRecordingPermission READ hasScreenRecordingPermission NOTIFY hasScreenRecordingPermissionChanged)
    Q_PROPERTY(bool isAltTabTapActive READ isAltTabTapActive NOTIFY isAltTabTapActiveChanged)
    Q_PROPERTY(
        bool isCarbonAltTabFallbackActive READ isCarbonAltTabFallbackActive NOTIFY isCarbonAltTabFallbackActiveChanged)
    Q_PROPERTY(
        bool tapCreationBlockedDespiteAX READ tapCreationBlockedDespiteAX NOTIFY tapCreationBlockedDespiteAXChanged)
    Q_PROPERTY(bool isDockHoverActive READ isDockHoverActive NOTIFY isDockHoverActiveChanged)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin NOTIFY launchAtLoginChanged)
    Q_PROPERTY(QVariant toastMessage READ toastMessageVariant NOTIFY toastMessageChanged)
    Q_PROPERTY(bool toastIsError READ toastIsError NOTIFY toastIsErrorChanged)
    Q_PROPERTY(bool isVersionLogsSheetPresented READ isVersionLogsSheetPresented WRITE setVersionLogsSheetPresented
            NOTIFY isVersionLogsSheetPresentedChanged)

    Q_PROPERTY(int totalWindowCount READ totalWindowCount NOTIFY windowsChanged)
    Q_PROPERTY(int minimizedWindowCount READ minimizedWindowCount NOTIFY windowsChanged)
    Q_PROPERTY(int activeAppCount READ activeAppCount NOTIFY windowsChanged)
    Q_PROPERTY(bool isOptionTabAvailable READ isOptionTabAvailable NOTIFY optionTabAvailabilityChanged)

public:
    static constexpr int thumbnailCacheEntries = 40;
    static constexpr double thumbnailCacheSeconds = 4;
    static constexpr int thumbnailConcurrency = 4;
    static constexpr int refreshPrefetchLimit = 28;
    static constexpr int switcherPrefetchLimit = 20;
    static constexpr int dockPrefetchLimit = 8;
    static constexpr std::chrono::milliseconds mruSaveDelay { 1500 };
    static constexpr std::chrono::milliseconds toastDuration { 2600 };
    static constexpr std::chrono::milliseconds autoRefreshInterval { 4000 };
    static constexpr std::chrono::milliseconds permissionPollInterval { 1200 };
    static constexpr std::chrono::milliseconds optionReleasePollInterval { 35 };
    // The icon cache is pruned only when it holds more than this many entries beyond the live
    // applications.
    static constexpr int iconCacheSlack = 8;
    // Points around the Dock preview panel that still count as over it.
    static constexpr double previewPanelHorizontalSlack = 18;
    static constexpr double previewPanelVerticalSlack = 22;
    // Posted by the application shell when the user reopens the application with no window.
    static inline const QString quorReopenStudioWindow = QStringLiteral("com.calderra.reopenStudioWindow");

    // The start-up sequence: loads the configuration and recency state, creates the services and
    // the overlays, wires them, checks permissions, starts the first enumeration and the refresh
    // loop.
    explicit TabStudioViewModel(TabStudioDependencies dependencies, QObject *parent = nullptr);
    ~TabStudioViewModel() override;

    // ---- State ----
    const SwivraConfig &config() const { return configValue; }
    QuorLanguage language() const { return languageValue; }
    TabStudioTab selectedTab() const { return selectedTabValue; }
    void setSelectedTab(TabStudioTab tab);
    const QList<TabWindowItem> &windows() const { return windowsList->items(); }
    const QHash<QString, QImage> &thumbnails() const { return thumbnailImages; }
    int thumbnailsVersion() const { return thumbnailRevision; }
    const QList<RunningAppOption> &runningApps() const { return runningAppsList->items(); }
    QString explorerSearchQuery() const { return explorerQuery; }
    void setExplorerSearchQuery(const QString &query);
    WindowScopeFilter explorerScope() const { return explorerScopeValue; }
    void setExplorerScope(WindowScopeFilter scope);
    bool explorerMinimizedOnly() const { return explorerMinimizedOnlyValue; }
    void setExplorerMinimizedOnly(bool minimizedOnly);
    std::optional<QString> explorerSelectedAppBundleID() const { return explorerSelectedApp; }
    void setExplorerSelectedAppBundleID(const std::optional<QString> &bundleID);
    bool isSwitcherVisible() const { return switcherVisible; }
    bool isSwitcherOptionHeld() const { return switcherOptionHeld; }
    bool isSwitcherSearchVisible() const { return switcherSearchVisible; }
    void setSwitcherSearchVisible(bool visible);
    WindowScopeFilter switcherScope() const { return switcherScopeValue; }
    QString switcherSearchQuery() const { return switcherQuery; }
    // Rebuilds the switcher list at once.
    void setSwitcherSearchQuery(const QString &query);
    const QList<TabWindowItem> &switcherWindows() const { return switcherWindowsList->items(); }
    int selectedSwitcherIndex() const { return selectedIndex; }
    void setSelectedSwitcherIndex(int index);
    std::optional<DockHoverTarget> activeDockTarget() const { return dockTarget; }
    const QList<TabWindowItem> &dockPreviewWindows() const { return dockPreviewList->items(); }
    bool hasAccessibilityPermission() const { return accessibilityGranted; }
    bool hasScreenRecordingPermission() const { return screenRecordingGranted; }
    bool isAltTabTapActive() const { return tapActive; }
    bool isCarbonAltTabFallbackActive() const { return carbonFallbackActive; }
    bool tapCreationBlockedDespiteAX() const { return tapBlockedDespiteAX; }
    bool isDockHoverActive() const { return dockHoverActive; }
    bool launchAtLogin() const { return launchAtLoginValue; }
    std::optional<QString> toastMessage() const { return toastText; }
    bool toastIsError() const { return toastError; }
    bool isVersionLogsSheetPresented() const { return versionLogsSheetPresented; }
    void setVersionLogsSheetPresented(bool presented);

    TabWindowListModel *windowsModel() const { return windowsList; }
    TabWindowListModel *switcherWindowsModel() const { return switcherWindowsList; }
    TabWindowListModel *dockPreviewWindowsModel() const { return dockPreviewList; }
    RunningAppListModel *runningAppsModel() const { return runningAppsList; }

    const TabMRUState &mruState() const { return mru; }
    const TabConfigStore &configStore() const { return store; }
    bool hasUnsavedMRUChanges() const { return unsavedMRUChanges; }
    bool isPermissionWatchRunning() const { return permissionPollTask.isRunning(); }
    bool isOptionReleasePollRunning() const { return optionReleasePollTask.isRunning(); }
    bool hasLocalKeyMonitor() const { return localKeyMonitor.isActive(); }
    std::optional<qint32> switcherAnchorActivePID() const { return anchorActivePID; }
    int switcherAnchorScreenIndex() const { return anchorScreenIndex; }

    // ---- Derived ----
    int totalWindowCount() const;
    int minimizedWindowCount() const;
    int activeAppCount() const;
    QList<AppWindowGroup> appGroups() const;
    QList<TabWindowItem> filteredExplorerWindows() const;
    bool isOptionTabAvailable() const { return tapActive || carbonFallbackActive; }
    std::optional<TabWindowItem> selectedSwitcherWindow() const;

    // ---- Services ----
    WindowEnumeratorService &enumerator() const { return *enumeratorService; }
    WindowThumbnailService &thumbnailService() const { return *thumbnailer; }
    WindowControlService &controlService() const { return *control; }
    AltTabEventTapService &altTabTap() const { return *tap; }
    DockHoverService &dockHover() const { return *dockHoverService; }
    AltTabOverlayController *switcherOverlay() const { return switcherOverlayController.get(); }
    DockPreviewController *dockPreviewOverlay() const { return dockPreviewOverlayController.get(); }

    // ---- Start-up, services, configuration ----
    void applyServiceStates();
    // Applies `mutation` to the configuration, clamps it, saves it and re-applies the services.
    void updateConfig(const std::function<void(SwivraConfig &)> &mutation);
    void setLanguage(QuorLanguage language);
    // A text in the view model's language.
    QString t(const QString &en, const QString &tr) const;

    // ---- Refresh, thumbnails, icons ----
    void refreshWindows(bool prefetchThumbnails);
    void applyEnumeratedWindows(const QList<TabWindowItem> &list, bool prefetchThumbnails);
    void triggerThumbnailPrefetch(const QList<TabWindowItem> &windows);
    void forceReloadThumbnails();
    QImage icon(qint32 pid, const QString &bundleID);
    int iconCacheSize() const { return int(iconCache.size()); }

    // ---- Recent use, permissions, toasts ----
    void recordMRU(const std::optional<QString> &windowID, qint32 pid);
    void flushMRUSaveIfNeeded();
    void refreshPermissions(bool notifyOnNewlyGranted);
    void updatePermissionWatcherIfNeeded();
    void showToast(const QString &message, bool isError);
    void bindStudioWindowOpener(std::function<void()> opener);

    // ---- The switcher session ----
    void openSwitcher(bool optionHeldSession, int initialStep);
    Q_INVOKABLE void toggleSwitcherHUD();
    Q_INVOKABLE void stepSwitcherForward();
    Q_INVOKABLE void stepSwitcherBackward();
    Q_INVOKABLE void moveSwitcherSelection(int dx, int dy);
    Q_INVOKABLE void selectNumberShortcut(int number);
    Q_INVOKABLE void cycleSwitcherScope();
    void setSwitcherScope(WindowScopeFilter scope);
    void rebuildSwitcherWindows(bool preserveSelection);
    Q_INVOKABLE void commitSwitcherSelection();
    void selectAndCommitSwitcherWindow(const TabWindowItem &item);
    Q_INVOKABLE void cancelSwitcher();
    Q_INVOKABLE void dismissSwitcherVisuals();
    // What the keyboard tap's actions do.
    void handleTapAction(AltTabTapAction action);
    // The local key monitor's decision about a key-down while the keyboard tap is not active.
    KeyEventDisposition handleSwitcherKeyDown(const KeyEvent &event);

    // ---- Window actions ----
    void focusWindow(const TabWindowItem &item);
    void minimizeWindow(const TabWindowItem &item);
    void closeWindow(const TabWindowItem &item);
    void hideApp(qint32 pid, const QString &appName);
    void quitApp(qint32 pid, const QString &appName);

    // ---- The Dock preview ----
    Q_INVOKABLE void hideDockPreview();
    void handleDockHoverTargetChanged(const std::optional<DockHoverTarget> &target);
    Q_INVOKABLE void simulateDockPreviewTest();
    // Whether the pointer is over the Dock preview panel, with a little slack around it.
    bool isCursorOverPreviewPanel() const;

    // ---- Settings actions ----
    Q_INVOKABLE void addExcludedBundleID(const QString &id);
    Q_INVOKABLE void removeExcludedBundleID(const QString &id);
    Q_INVOKABLE void resetConfigToDefaults();
    Q_INVOKABLE void requestAccessibilityPrompt();
    Q_INVOKABLE void resetStaleAccessibilityAndPrompt();
    Q_INVOKABLE void openInputMonitoringSettings();
    void openPermissionSettings(QuorSystemPermissionKind kind);
    Q_INVOKABLE void toggleLaunchAtLogin(bool enabled);

Q_SIGNALS:
    void configChanged();
    void languageChanged();
    void selectedTabChanged();
    void windowsChanged();
    void thumbnailsChanged();
    void runningAppsChanged();
    void explorerSearchQueryChanged();
    void explorerScopeChanged();
    void explorerMinimizedOnlyChanged();
    void explorerSelectedAppBundleIDChanged();
    void isSwitcherVisibleChanged();
    void isSwitcherOptionHeldChanged();
    void isSwitcherSearchVisibleChanged();
    void switcherScopeChanged();
    void switcherSearchQueryChanged();
    void switcherWindowsChanged();
    void selectedSwitcherIndexChanged();
    void activeDockTargetChanged();
    void dockPreviewWindowsChanged();
    void hasAccessibilityPermissionChanged();
    void hasScreenRecordingPermissionChanged();
    void isAltTabTapActiveChanged();
    void isCarbonAltTabFallbackActiveChanged();
    void tapCreationBlockedDespiteAXChanged();
    void isDockHoverActiveChanged();
    void launchAtLoginChanged();
    void toastMessageChanged();
    void toastIsErrorChanged();
    void isVersionLogsSheetPresentedChanged();
    void optionTabAvailabilityChanged();

private:
    enum class DelayedRefresh { focus, hide, minimize, close, quit };

    // Start-up and services.
    void configureEventServices();
    void registerGlobalHotkeys();
    void syncCarbonAltTabFallback();
    void observeWorkspaceNotifications();
    void startLightweightRefreshLoop();
    void runLightweightRefresh();
    void scheduleDebouncedMRUSave();
    void runPermissionWatch();
    void rebuildRunningAppsList();
    QString ownBundleID() const;
    QSet<QString> excludedBundleIDSet() const;

    // Switcher.
    void startFallbackSwitcherMonitors(bool optionHeldSession);
    void stopFallbackSwitcherMonitors();
    void pollOptionRelease();
    void actOnSelectedWindow(const std::function<void(const TabWindowItem &)> &action);
    // Sets the query without rebuilding; true when it changed.
    bool assignSwitcherQuery(const QString &query);

    // Actions.
    void scheduleDelayedRefresh(DelayedRefresh kind);
    void removeFromLists(const std::function<bool(const TabWindowItem &)> &isGone);

    // Setters that announce a change only when the value changes.
    void setWindows(const QList<TabWindowItem> &list);
    void setSwitcherWindows(const QList<TabWindowItem> &list);
    void setDockPreviewWindows(const QList<TabWindowItem> &list);
    void setSwitcherVisible(bool visible);
    void setSwitcherOptionHeld(bool held);
    void setSwitcherScopeValue(WindowScopeFilter scope);
    void setActiveDockTarget(const std::optional<DockHoverTarget> &target);
    void setAccessibilityGranted(bool granted);
    void setScreenRecordingGranted(bool granted);
    void setTapActive(bool active);
    void setCarbonFallbackActive(bool active);
    void setTapBlockedDespiteAX(bool blocked);
    void setDockHoverActive(bool active);
    void setLaunchAtLogin(bool enabled);
    void setConfigValue(const SwivraConfig &config);
    void storeThumbnails(const QHash<QString, QImage> &images);

    // QML-facing forms of the typed properties.
    QString selectedTabRawValue() const { return rawValue(selectedTabValue); }
    void setSelectedTabRawValue(const QString &raw);
    QString explorerScopeRawValue() const { return rawValue(explorerScopeValue); }
    void setExplorerScopeRawValue(const QString &raw);
    QVariant explorerSelectedAppBundleIDVariant() const;
    void setExplorerSelectedAppBundleIDVariant(const QVariant &value);
    QString switcherScopeRawValue() const { return rawValue(switcherScopeValue); }
    QVariant activeDockTargetVariant() const;
    QVariant toastMessageVariant() const;

    // Dependencies.
    DesktopPlatform &platform;
    Workspace &workspace;
    Displays &displays;
    Accessibility &accessibility;
    EventMonitors &eventMonitors;
    Scheduler &scheduler;
    Executor &utilityExecutor;
    StudioWindowPresence *studioWindows = nullptr;
    // The desktop's facts, and its permissions and login item seen through the kit.
    QuorPermissionCenter permissionCenter;
    QuorLaunchAtLogin loginItem;
    std::function<void(const QuorProcessRunner::Parameters &)> runTool;

    // Observable state.
    SwivraConfig configValue;
    QuorLanguage languageValue;
    TabStudioTab selectedTabValue = TabStudioTab::explorer;
    TabWindowListModel *windowsList = nullptr;
    QHash<QString, QImage> thumbnailImages;
    int thumbnailRevision = 0;
    RunningAppListModel *runningAppsList = nullptr;
    QString explorerQuery;
    WindowScopeFilter explorerScopeValue = WindowScopeFilter::allWindows;
    bool explorerMinimizedOnlyValue = false;
    std::optional<QString> explorerSelectedApp;
    bool switcherVisible = false;
    bool switcherOptionHeld = false;
    bool switcherSearchVisible = false;
    WindowScopeFilter switcherScopeValue = WindowScopeFilter::allWindows;
    QString switcherQuery;
    TabWindowListModel *switcherWindowsList = nullptr;
    int selectedIndex = 0;
    std::optional<DockHoverTarget> dockTarget;
    TabWindowListModel *dockPreviewList = nullptr;
    bool accessibilityGranted = false;
    bool screenRecordingGranted = false;
    bool tapActive = false;
    bool carbonFallbackActive = false;
    bool tapBlockedDespiteAX = false;
    bool dockHoverActive = false;
    bool launchAtLoginValue = false;
    std::optional<QString> toastText;
    bool toastError = false;
    bool versionLogsSheetPresented = false;

    // Plain state.
    std::shared_ptr<QuorAppLogger> logger;
    TabConfigStore store;
    std::unique_ptr<WindowEnumeratorService> enumeratorService;
    std::unique_ptr<WindowThumbnailService> thumbnailer;
    std::unique_ptr<WindowControlService> control;
    std::unique_ptr<AltTabEventTapService> tap;
    std::unique_ptr<DockHoverService> dockHoverService;
    std::unique_ptr<QuorGlobalHotkeyManager> hotkeyManager;
    std::unique_ptr<AltTabOverlayController> switcherOverlayController;
    std::unique_ptr<DockPreviewController> dockPreviewOverlayController;
    TabMRUState mru;
    QHash<qint32, QImage> iconCache;
    std::vector<Subscription> cancellables;
    TaskSlot toastTask;
    TaskSlot enumerateTask;
    TaskSlot dockEnumerateTask;
    TaskSlot thumbnailTask;
    TaskSlot dockThumbnailTask;
    TaskSlot autoRefreshTask;
    TaskSlot permissionPollTask;
    TaskSlot optionReleasePollTask;
    Subscription localKeyMonitor;
    std::optional<quint32> fallbackAltTabHotkeyID;
    std::optional<quint32> fallbackAltShiftTabHotkeyID;
    TaskSlot mruSaveTask;
    bool unsavedMRUChanges = false;
    // Shared with the background writes, which may finish after the view model is gone.
    std::shared_ptr<OrderedSnapshotWriter> mruWriter = std::make_shared<OrderedSnapshotWriter>();
    std::optional<qint32> anchorActivePID;
    int anchorScreenIndex = 0;
    std::function<void()> studioWindowOpener;
    QMetaObject::Connection reopenWindowObserver;
};

} // namespace swivra
