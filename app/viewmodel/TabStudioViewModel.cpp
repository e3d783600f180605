// State, start-up, service switching, configuration, recent use, permissions and toasts.
#include "app/viewmodel/TabStudioViewModel.h"

#include "app/overlays/AltTabOverlayController.h"
#include "app/overlays/DockPreviewController.h"
#include "app/viewmodel/StudioWindowPresence.h"
#include "core/async/Scheduler.h"
#include "core/model/WindowCatalogEngine.h"
#include "core/services/AltTabEventTapService.h"
#include "core/services/DockHoverService.h"
#include "core/services/WindowControlService.h"
#include "core/services/WindowEnumeratorService.h"
#include "core/services/WindowThumbnailService.h"
#include "kit/foundation/QuorNotificationCenter.h"
#include "kit/localization/QuorText.h"
#include "kit/logging/QuorAppLogger.h"
#include "kit/system/QuorGlobalHotkeyManager.h"
#include "platform/DesktopPlatform.h"
#include "platform/Displays.h"
#include "platform/KeyCodes.h"
#include "platform/Workspace.h"

#include <QPointer>
#include <QSet>

namespace swivra {

TabStudioViewModel::TabStudioViewModel(TabStudioDependencies dependencies, QObject *parent)
    : QObject(parent)
    , platform(dependencies.platform)
    , workspace(platform.workspace())
    , displays(platform.displays())
    , accessibility(platform.accessibility())
    , eventMonitors(platform.eventMonitors())
    , scheduler(dependencies.scheduler)
    , utilityExecutor(dependencies.utilityExecutor)
    , studioWindows(dependencies.studioWindows)
    , permissionCenter(platform)
    , loginItem(platform.loginItem())
    , runTool(dependencies.runTool)
    , windowsList(new TabWindowListModel(this))
    , runningAppsList(new RunningAppListModel(this))
    , switcherWindowsList(new TabWindowListModel(this))
    , dockPreviewList(new TabWindowListModel(this))
    , store(dependencies.configStore)
{
    logger = dependencies.logger ? dependencies.logger : QuorAppLogger::shared(QStringLiteral("Swivra"));
    enumeratorService
        = std::make_unique<WindowEnumeratorService>(platform, scheduler, dependencies.accessibilityExecutor);
    thumbnailer = std::make_unique<WindowThumbnailService>(platform.screenCapture(), platform.permissions(), scheduler,
        dependencies.thumbnailExecutor, thumbnailCacheEntries, thumbnailCacheSeconds);
    control = std::make_unique<WindowControlService>(workspace, accessibility, platform.permissions(), scheduler);
    tap = std::make_unique<AltTabEventTapService>(platform.eventTapHost(), platform.permissions(), scheduler);
    dockHoverService = std::make_unique<DockHoverService>(platform, scheduler);
    hotkeyManager = std::make_unique<QuorGlobalHotkeyManager>(platform.hotkeyHost(),
        [scheduler = &scheduler](std::function<void()> task) { scheduler->post(std::move(task)); });

    configValue = store.loadConfig();
    mru = store.loadMRU();
    languageValue = QuorLanguage::current();
    launchAtLoginValue = loginItem.isEnabled();

    if (dependencies.makeSwitcherOverlay)
        switcherOverlayController = dependencies.makeSwitcherOverlay(*this);
    if (dependencies.makeDockPreviewOverlay)
        dockPreviewOverlayController = dependencies.makeDockPreviewOverlay(*this);

    configureEventServices();
    registerGlobalHotkeys();
    observeWorkspaceNotifications();
    refreshPermissions(false);
    refreshWindows(true);
    startLightweightRefreshLoop();

    const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    logger->info(QStringLiteral("Swivra initialized (⌥Tab tap: ") % flag(tapActive) % QStringLiteral(", Dock hover: ")
            % flag(dockHoverActive) % QStringLiteral(")"),
        QStringLiteral("lifecycle"));
}

TabStudioViewModel::~TabStudioViewModel()
{
    if (reopenWindowObserver)
        QObject::disconnect(reopenWindowObserver);
    autoRefreshTask.cancel();
    permissionPollTask.cancel();
    optionReleasePollTask.cancel();
    toastTask.cancel();
    enumerateTask.cancel();
    dockEnumerateTask.cancel();
    thumbnailTask.cancel();
    dockThumbnailTask.cancel();
    mruSaveTask.cancel();
    localKeyMonitor.cancel();
    cancellables.clear();
    // The services' callbacks point back here; silence them before the members go.
    dockHoverService->onTargetChanged = nullptr;
    dockHoverService->isCursorOverPreviewPanel = nullptr;
    tap->setActionHandler(nullptr);
}

// ---- Start-up and services ----

void TabStudioViewModel::configureEventServices()
{
    tap->setActionHandler([self = QPointer(this)](AltTabTapAction action) {
        if (self)
            self->handleTapAction(action);
    });
    dockHoverService->hoverDelayMs = configValue.dockHoverDelayMs;
    dockHoverService->isCursorOverPreviewPanel
        = [self = QPointer(this)] { return self && self->isCursorOverPreviewPanel(); };
    dockHoverService->onTargetChanged = [self = QPointer(this)](std::optional<DockHoverTarget> target) {
        if (self)
            self->handleDockHoverTargetChanged(target);
    };
}

void TabStudioViewModel::registerGlobalHotkeys()
{
    (void)hotkeyManager->registerHotkey(
        { .keyCode = KeyCodes::w, .carbonModifiers = QuorHotkeyDescriptor::cmdOptionFlag }, [self = QPointer(this)] {
            if (!self)
                return;
            if (self->switcherVisible)
                self->dismissSwitcherVisuals();
            else
                self->openSwitcher(false, 0);
        });
}

void TabStudioViewModel::applyServiceStates()
{
    if (configValue.enableAltTabCapture && accessibilityGranted) {
        setTapActive(tap->start());
        setTapBlockedDespiteAX(
            !tapActive && tap->lastFailureReason() == AltTabTapFailureReason::eventTapCreationFailed);
    } else {
        tap->stop();
        setTapActive(false);
        setTapBlockedDespiteAX(false);
    }
    syncCarbonAltTabFallback();
    dockHoverService->hoverDelayMs = configValue.dockHoverDelayMs;
    if (configValue.enableDockHoverPreview && accessibilityGranted) {
        dockHoverService->start();
        setDockHoverActive(dockHoverService->isMonitoring());
    } else {
        dockHoverService->stop();
        hideDockPreview();
        setDockHoverActive(false);
    }
}

void TabStudioViewModel::syncCarbonAltTabFallback()
{
    if (!configValue.enableAltTabCapture || tapActive) {
        for (std::optional<quint32> *id : { &fallbackAltTabHotkeyID, &fallbackAltShiftTabHotkeyID }) {
            if (*id)
                hotkeyManager->unregister(**id);
            id->reset();
        }
        setCarbonFallbackActive(false);
        return;
    }
    const QPointer<TabStudioViewModel> self(this);
    if (!fallbackAltTabHotkeyID) {
        fallbackAltTabHotkeyID = hotkeyManager->registerHotkey(
            { .keyCode = KeyCodes::tab, .carbonModifiers = HotkeyHost::optionModifier }, [self] {
                if (self)
                    self->stepSwitcherForward();
            });
    }
    if (!fallbackAltShiftTabHotkeyID) {
        fallbackAltShiftTabHotkeyID = hotkeyManager->registerHotkey(
            { .keyCode = KeyCodes::tab, .carbonModifiers = HotkeyHost::optionModifier | HotkeyHost::shiftModifier },
            [self] {
                if (self)
                    self->stepSwitcherBackward();
            });
    }
    setCarbonFallbackActive(fallbackAltTabHotkeyID.has_value());
}

void TabStudioViewModel::updateConfig(const std::function<void(SwivraConfig &)> &mutation)
{
    SwivraConfig changed = configValue;
    mutation(changed);
    changed.dockHoverDelayMs = SwivraConfig::clampedDockHoverDelayMs(changed.dockHoverDelayMs);
    changed.maxThumbnailsPerRow = SwivraConfig::clampedThumbnailsPerRow(changed.maxThumbnailsPerRow);
    setConfigValue(changed);
    (void)store.saveConfig(configValue);
    applyServiceStates();
}

void TabStudioViewModel::setLanguage(QuorLanguage language)
{
    if (!(languageValue == language)) {
        languageValue = language;
        Q_EMIT languageChanged();
    }
    QuorLanguage::setCurrent(language);
}

QString TabStudioViewModel::t(const QString &en, const QString &tr) const
{
    return quorText(en, tr, languageValue);
}

void TabStudioViewModel::observeWorkspaceNotifications()
{
    const QPointer<TabStudioViewModel> self(this);
    cancellables.push_back(workspace.observeApplicationActivated([self](const RunningApplication &application) {
        if (self && !application.isTerminated)
            self->recordMRU(std::nullopt, application.pid);
    }));
    cancellables.push_back(workspace.observeOwnApplicationBecameActive([self] {
        if (!self)
            return;
        self->refreshPermissions(false);
        self->refreshWindows(true);
    }));
    cancellables.push_back(workspace.observeOwnApplicationWillTerminate([self] {
        if (self)
            self->flushMRUSaveIfNeeded();
    }));
}

void TabStudioViewModel::startLightweightRefreshLoop()
{
    autoRefreshTask.startAfter(scheduler, autoRefreshInterval, [this] { runLightweightRefresh(); });
}

void TabStudioViewModel::runLightweightRefresh()
{
    // Only an open studio window shows the list between sessions; the overlays and the menu bar
    // item refresh on their own occasions, so the loop costs nothing while they are all there is.
    if (studioWindows && studioWindows->isStudioWindowOpen() && !switcherVisible)
        refreshWindows(true);
    startLightweightRefreshLoop();
}

// ---- Recent use ----

void TabStudioViewModel::recordMRU(const std::optional<QString> &windowID, qint32 pid)
{
    mru.record(windowID, pid);
    scheduleDebouncedMRUSave();
}

void TabStudioViewModel::scheduleDebouncedMRUSave()
{
    unsavedMRUChanges = true;
    mruSaveTask.startAfter(scheduler, mruSaveDelay, [this] {
        if (!unsavedMRUChanges)
            return;
        const TabMRUState snapshot = mru;
        const quint64 generation = mruWriter->nextGeneration();
        unsavedMRUChanges = false;
        // The write runs to its end even when a newer recording supersedes this task; the slot
        // only tells whether a save is still under way.
        const CancellationToken token = mruSaveTask.start();
        utilityExecutor.submit(
            [store = store, snapshot, generation, writer = mruWriter] {
                return writer->write(generation, [&] { return store.saveMRU(snapshot); });
            },
            [self = QPointer(this), token](bool) {
                if (self)
                    self->mruSaveTask.finish(token);
            });
    });
}

void TabStudioViewModel::flushMRUSaveIfNeeded()
{
    mruSaveTask.cancel();
    if (!unsavedMRUChanges)
        return;
    unsavedMRUChanges = false;
    // A background write of an older snapshot may still be running; the writer keeps it from
    // landing after this one.
    (void)mruWriter->write(mruWriter->nextGeneration(), [this] { return store.saveMRU(mru); });
}

// ---- Permissions ----

void TabStudioViewModel::refreshPermissions(bool notifyOnNewlyGranted)
{
    const bool hadAccessibility = accessibilityGranted;
    const bool hadTap = tapActive;
    setAccessibilityGranted(permissionCenter.isAccessibilityGranted(false));
    setScreenRecordingGranted(permissionCenter.isScreenRecordingGranted());
    setLaunchAtLogin(loginItem.isEnabled());
    applyServiceStates();
    updatePermissionWatcherIfNeeded();
    if (notifyOnNewlyGranted && ((!hadAccessibility && accessibilityGranted) || (!hadTap && tapActive))) {
        refreshWindows(true);
        showToast(t(QStringLiteral("Accessibility active — global ⌥Tab & Dock preview are live!"),
                      QStringLiteral("Erişilebilirlik izni aktif — global ⌥Tab ve Dock önizleme hazır!")),
            false);
    }
}

void TabStudioViewModel::updatePermissionWatcherIfNeeded()
{
    const bool needed = !accessibilityGranted || (configValue.enableAltTabCapture && !tapActive);
    if (!needed) {
        permissionPollTask.cancel();
        return;
    }
    if (permissionPollTask.isRunning())
        return;
    permissionPollTask.startAfter(scheduler, permissionPollInterval, [this] { runPermissionWatch(); });
}

void TabStudioViewModel::runPermissionWatch()
{
    // The slot is empty while this runs: whatever starts the watch again meanwhile (the refresh
    // below) is the loop going on.
    const auto goOn = [this] {
        if (!permissionPollTask.isRunning())
            permissionPollTask.startAfter(scheduler, permissionPollInterval, [this] { runPermissionWatch(); });
    };
    const bool accessibilityNow = permissionCenter.isAccessibilityGranted(false);
    const bool screenRecordingNow = permissionCenter.isScreenRecordingGranted();
    if (accessibilityNow == accessibilityGranted && screenRecordingNow == screenRecordingGranted
        && (!accessibilityNow || !configValue.enableAltTabCapture || tapActive)) {
        goOn();
        return;
    }
    refreshPermissions(true);
    if (!accessibilityGranted)
        goOn();
    else if (!configValue.enableAltTabCapture || tapActive)
        permissionPollTask.cancel();
    else
        goOn();
}

// ---- Toasts and the studio window ----

void TabStudioViewModel::showToast(const QString &message, bool isError)
{
    const bool messageChanged = toastText != message;
    toastText = message;
    if (messageChanged)
        Q_EMIT toastMessageChanged();
    if (toastError != isError) {
        toastError = isError;
        Q_EMIT toastIsErrorChanged();
    }
    toastTask.startAfter(scheduler, toastDuration, [this] {
        toastText.reset();
        Q_EMIT toastMessageChanged();
    });
}

void TabStudioViewModel::bindStudioWindowOpener(std::function<void()> opener)
{
    studioWindowOpener = std::move(opener);
    if (reopenWindowObserver)
        return;
    reopenWindowObserver = QuorNotificationCenter::defaultCenter().observe(
        quorReopenStudioWindow, this, [self = QPointer(this), scheduler = &scheduler](const QVariant &) {
            scheduler->post([self] {
                if (self && self->studioWindowOpener)
                    self->studioWindowOpener();
            });
        });
}

QSet<QString> TabStudioViewModel::excludedBundleIDSet() const
{
    return QSet<QString>(configValue.excludedBundleIDs.begin(), configValue.excludedBundleIDs.end());
}

QString TabStudioViewModel::ownBundleID() const
{
    const QString own = workspace.ownBundleIdentifier();
    return own.isEmpty() ? permissionCenter.facts().ownBundleIdentifier : own;
}

// ---- Derived ----

int TabStudioViewModel::totalWindowCount() const
{
    return int(windows().size());
}

int TabStudioViewModel::minimizedWindowCount() const
{
    return int(std::count_if(windows().begin(), windows().end(), [](const TabWindowItem &w) { return w.isMinimized; }));
}

int TabStudioViewModel::activeAppCount() const
{
    QSet<qint32> pids;
    for (const TabWindowItem &window : windows())
        pids.insert(window.pid);
    return int(pids.size());
}

QList<AppWindowGroup> TabStudioViewModel::appGroups() const
{
    return WindowCatalogEngine::groupByApp(windows());
}

QList<TabWindowItem> TabStudioViewModel::filteredExplorerWindows() const
{
    return WindowCatalogEngine::filterWindows(windows(),
        { .query = explorerQuery,
            .scope = explorerScopeValue,
            .activePID = enumeratorService->activeApplicationPID(),
            .activeScreenIndex = enumeratorService->activeScreenIndex(),
            .showMinimized = configValue.showMinimizedWindows,
            .showHidden = configValue.showHiddenApps,
            .minimizedOnly = explorerMinimizedOnlyValue,
            .appBundleFilter = explorerSelectedApp,
            .excludedBundleIDs = excludedBundleIDSet() });
}

std::optional<TabWindowItem> TabStudioViewModel::selectedSwitcherWindow() const
{
    const QList<TabWindowItem> &list = switcherWindows();
    if (selectedIndex < 0 || selectedIndex >= list.size())
        return std::nullopt;
    return list[selectedIndex];
}

} // namespace swivra
