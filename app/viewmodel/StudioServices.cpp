// Services, permissions, the hot keys and workspace notifications, and the settings actions.
#include "app/viewmodel/StudioServices.h"

#include "app/viewmodel/StudioDockPreview.h"
#include "app/viewmodel/StudioPropertyAssign.h"
#include "app/viewmodel/StudioShared.h"
#include "app/viewmodel/StudioSwitcher.h"
#include "app/viewmodel/StudioToasts.h"
#include "core/config/TabConfigStore.h"
#include "core/services/AltTabEventTapService.h"
#include "core/services/DockHoverService.h"
#include "core/services/SwitcherKeyTable.h"
#include "kit/logging/QuorAppLogger.h"
#include "kit/system/QuorGlobalHotkeyManager.h"
#include "kit/system/QuorLaunchAtLogin.h"
#include "kit/system/QuorPermissionCenter.h"
#include "platform/DesktopFacts.h"
#include "platform/KeyCodes.h"
#include "platform/Workspace.h"

#include <QFileInfo>
#include <QPointer>

namespace swivra {

// Only the login-item flag is read here; every permission and service flag stays false until
// refreshPermissions or applyServiceStates sets it.
StudioServices::StudioServices(StudioContext &context, QObject *parent)
    : QObject(parent)
    , context(context)
    , launchAtLoginValue(context.loginItem.isEnabled())
{ }

StudioServices::~StudioServices()
{
    // Releases the workspace subscriptions kept by observeWorkspaceNotifications, then detaches
    // the hover callbacks and the tap handler that configureEventServices installed, so these
    // services hold no lambdas from this object.
    cancellables.clear();
    context.dockHover.onTargetChanged = nullptr;
    context.dockHover.isCursorOverPreviewPanel = nullptr;
    context.altTabTap.setActionHandler(nullptr);
}

QString StudioServices::t(const QString &en, const QString &tr) const
{
    return context.shared->t(en, tr);
}

void StudioServices::showToast(const QString &message, bool isError)
{
    context.toasts->showToast(message, isError);
}

// ---- Start-up ----

void StudioServices::configureEventServices()
{
    QUOR_ASSERT_MAIN_THREAD();
    // The handler holds a QPointer to the switcher, so a tap action that arrives after the
    // switcher is destroyed does nothing.
    context.altTabTap.setActionHandler([switcher = QPointer(context.switcher)](AltTabTapAction action) {
        if (switcher)
            switcher->handleTapAction(action);
    });
    // The delay is set here and again in applyServiceStates, so a later configuration change also
    // reaches the hover service.
    context.dockHover.hoverDelayMs = context.shared->config().dockHoverDelayMs;
    // Answers false once the preview object is gone, so the hover service then treats the cursor
    // as outside the panel.
    context.dockHover.isCursorOverPreviewPanel = [dockPreview = QPointer(context.dockPreview)] {
        return dockPreview && dockPreview->isCursorOverPreviewPanel();
    };
    context.dockHover.onTargetChanged
        = [dockPreview = QPointer(context.dockPreview)](std::optional<DockHoverTarget> target) {
              if (dockPreview)
                  dockPreview->handleDockHoverTargetChanged(target);
          };
}

// The identifier returned for the toggle key is not stored. The fallback hot keys, by contrast,
// are tracked so that syncCarbonAltTabFallback can unregister them.
void StudioServices::registerGlobalHotkeys()
{
    QUOR_ASSERT_MAIN_THREAD();
    (void)context.hotkeyManager.registerHotkey(
        { .keyCode = SwitcherKeyTable::toggleKeyCode, .carbonModifiers = SwitcherKeyTable::toggleHotkeyModifiers },
        [switcher = QPointer(context.switcher)] {
            if (switcher)
                switcher->toggleSwitcherHUD();
        });
}

void StudioServices::observeWorkspaceNotifications()
{
    QUOR_ASSERT_MAIN_THREAD();
    // Guarded pointers make each observer a no-op once its target is destroyed, even if a
    // notification is still delivered.
    const QPointer<StudioShared> shared(context.shared);
    const QPointer<StudioServices> self(this);
    cancellables.push_back(
        context.workspace.observeApplicationActivated([shared](const RunningApplication &application) {
            if (shared && !application.isTerminated)
                shared->recordMRU(std::nullopt, application.pid);
        }));
    // Each time this app comes to the front, the permissions are re-read without a toast and the
    // window list is refreshed with thumbnail prefetch. This picks up changes made in System
    // Settings meanwhile.
    cancellables.push_back(context.workspace.observeOwnApplicationBecameActive([self, shared] {
        if (!self || !shared)
            return;
        self->refreshPermissions(false);
        shared->refreshWindows(true);
    }));
    // Writes any pending recent-use state before the process exits.
    cancellables.push_back(context.workspace.observeOwnApplicationWillTerminate([shared] {
        if (shared)
            shared->flushMRUSaveIfNeeded();
    }));
}

// ---- Services and configuration ----

void StudioServices::applyServiceStates()
{
    QUOR_ASSERT_MAIN_THREAD();
    const SwivraConfig &config = context.shared->config();
    // A service runs only when its setting is on and accessibility is granted. Turning either off
    // stops it.
    if (config.enableAltTabCapture && accessibilityGranted) {
        setTapActive(context.altTabTap.start());
        // This is true only when accessibility is granted and the tap still could not be created.
        // For example, if start() fails with eventTapCreationFailed, tapActive becomes false and
        // this becomes true. A failure for any other reason leaves both false.
        setTapBlockedDespiteAX(
            !tapActive && context.altTabTap.lastFailureReason() == AltTabTapFailureReason::eventTapCreationFailed);
    } else {
        context.altTabTap.stop();
        setTapActive(false);
        setTapBlockedDespiteAX(false);
    }
    // This must run after tapActive is settled, because the fallback depends on it.
    syncCarbonAltTabFallback();
    context.dockHover.hoverDelayMs = config.dockHoverDelayMs;
    if (config.enableDockHoverPreview && accessibilityGranted) {
        context.dockHover.start();
        // The flag follows what the service reports after start(), not the request to start.
        setDockHoverActive(context.dockHover.isMonitoring());
    } else {
        context.dockHover.stop();
        // Stopping the hover service also hides any open preview, since no hover event would close
        // it afterwards.
        context.dockPreview->hideDockPreview();
        setDockHoverActive(false);
    }
}

void StudioServices::syncCarbonAltTabFallback()
{
    QuorGlobalHotkeyManager &hotkeys = context.hotkeyManager;
    // The fallback is wanted only while capture is enabled and the tap is not running. In every
    // other case, both hot keys are unregistered and their IDs are cleared.
    if (!context.shared->config().enableAltTabCapture || tapActive) {
        for (std::optional<quint32> *id : { &fallbackAltTabHotkeyID, &fallbackAltShiftTabHotkeyID }) {
            if (*id)
                hotkeys.unregister(**id);
            id->reset();
        }
        setCarbonFallbackActive(false);
        return;
    }
    const QPointer<StudioSwitcher> switcher(context.switcher);
    // Held IDs keep repeated calls from registering twice. For example, with capture on and the
    // tap down, Option+Tab and Option+Shift+Tab are registered once. When the tap later starts,
    // both are removed.
    if (!fallbackAltTabHotkeyID) {
        fallbackAltTabHotkeyID = hotkeys.registerHotkey(
            { .keyCode = KeyCodes::tab, .carbonModifiers = HotkeyHost::optionModifier }, [switcher] {
                if (switcher)
                    switcher->stepSwitcherForward();
            });
    }
    if (!fallbackAltShiftTabHotkeyID) {
        fallbackAltShiftTabHotkeyID = hotkeys.registerHotkey(
            { .keyCode = KeyCodes::tab, .carbonModifiers = HotkeyHost::optionModifier | HotkeyHost::shiftModifier },
            [switcher] {
                if (switcher)
                    switcher->stepSwitcherBackward();
            });
    }
    // Only the forward hot key decides the flag. If only the Shift variant failed to register, the
    // fallback is still reported active.
    setCarbonFallbackActive(fallbackAltTabHotkeyID.has_value());
}

void StudioServices::updateConfig(const std::function<void(SwivraConfig &)> &mutation)
{
    QUOR_ASSERT_MAIN_THREAD();
    // The mutation works on a copy, and clamping runs after it, so whatever it writes is brought
    // into range before it is stored.
    SwivraConfig changed = context.shared->config();
    mutation(changed);
    changed.dockHoverDelayMs = SwivraConfig::clampedDockHoverDelayMs(changed.dockHoverDelayMs);
    changed.maxThumbnailsPerRow = SwivraConfig::clampedThumbnailsPerRow(changed.maxThumbnailsPerRow);
    // setConfigValue emits configChanged only on a real change. The save and the re-application of
    // services run either way.
    context.shared->setConfigValue(changed);
    (void)context.configStore.saveConfig(context.shared->config());
    applyServiceStates();
}

// ---- Permissions ----

void StudioServices::refreshPermissions(bool notifyOnNewlyGranted)
{
    QUOR_ASSERT_MAIN_THREAD();
    // The previous flags are kept so that, after the services are re-applied, a false-to-true
    // change can be detected.
    const bool hadAccessibility = accessibilityGranted;
    const bool hadTap = tapActive;
    setAccessibilityGranted(context.permissionCenter.isAccessibilityGranted(false));
    setScreenRecordingGranted(context.permissionCenter.isScreenRecordingGranted());
    setLaunchAtLogin(context.loginItem.isEnabled());
    applyServiceStates();
    updatePermissionWatcherIfNeeded();
    // The refresh and toast happen only on a transition to granted. For example, if accessibility
    // was already on and the tap comes up now, the toast still shows because of the tap.
    if (notifyOnNewlyGranted && ((!hadAccessibility && accessibilityGranted) || (!hadTap && tapActive))) {
        context.shared->refreshWindows(true);
        showToast(t(QStringLiteral("Accessibility active — global ⌥Tab & Dock preview are live!"),
                      QStringLiteral("Erişilebilirlik izni aktif — global ⌥Tab ve Dock önizleme hazır!")),
            false);
    }
}

void StudioServices::updatePermissionWatcherIfNeeded()
{
    QUOR_ASSERT_MAIN_THREAD();
    // Polling is needed while accessibility is missing, or while capture is enabled but the tap is
    // not running. When neither holds, any pending poll is cancelled.
    const bool needed = !accessibilityGranted || (context.shared->config().enableAltTabCapture && !tapActive);
    if (!needed) {
        permissionPollTask.cancel();
        return;
    }
    // A running poll is left as is, so repeated calls do not push its deadline back.
    if (permissionPollTask.isRunning())
        return;
    // This is a one-shot run after permissionPollInterval (1200 ms). runPermissionWatch re-arms it
    // to form the loop.
    permissionPollTask.startAfter(context.scheduler, permissionPollInterval, [this] { runPermissionWatch(); });
}

void StudioServices::runPermissionWatch()
{
    // The slot is empty while this runs: whatever starts the watch again meanwhile (the refresh
    // below) is the loop going on.
    const auto goOn = [this] {
        // The slot is re-armed only if nothing else armed it during this run, so there is at most
        // one pending poll.
        if (!permissionPollTask.isRunning())
            permissionPollTask.startAfter(context.scheduler, permissionPollInterval, [this] { runPermissionWatch(); });
    };
    const bool captureEnabled = context.shared->config().enableAltTabCapture;
    const bool accessibilityNow = context.permissionCenter.isAccessibilityGranted(false);
    const bool screenRecordingNow = context.permissionCenter.isScreenRecordingGranted();
    // If nothing changed and nothing is waiting, the loop just polls again. With accessibility
    // granted, capture on and the tap down, it falls through even when unchanged, so
    // refreshPermissions retries starting the tap on every poll.
    if (accessibilityNow == accessibilityGranted && screenRecordingNow == screenRecordingGranted
        && (!accessibilityNow || !captureEnabled || tapActive)) {
        goOn();
        return;
    }
    // refreshPermissions calls updatePermissionWatcherIfNeeded, which may arm the slot itself. The
    // branches below then either keep polling or cancel once the tap is up or capture is off.
    refreshPermissions(true);
    if (!accessibilityGranted)
        goOn();
    else if (!context.shared->config().enableAltTabCapture || tapActive)
        permissionPollTask.cancel();
    else
        goOn();
}

// ---- Settings actions ----

void StudioServices::addExcludedBundleID(const QString &id)
{
    QUOR_ASSERT_MAIN_THREAD();
    // The input is trimmed, empty input is ignored, and duplicates are matched without case. For
    // example, "com.Foo.App " against an existing "com.foo.app" changes nothing and shows no
    // toast.
    const QString trimmed = id.trimmed();
    if (trimmed.isEmpty())
        return;
    for (const QString &existing : context.shared->config().excludedBundleIDs) {
        if (existing.compare(trimmed, Qt::CaseInsensitive) == 0)
            return;
    }
    // The window list is refreshed without thumbnail prefetch after adding an exclusion.
    updateConfig([&trimmed](SwivraConfig &config) { config.excludedBundleIDs.append(trimmed); });
    context.shared->refreshWindows(false);
    showToast(t(QStringLiteral("Excluded ") % trimmed, QStringLiteral("Hariç tutuldu: ") % trimmed), false);
}

void StudioServices::removeExcludedBundleID(const QString &id)
{
    QUOR_ASSERT_MAIN_THREAD();
    // Removal matches the untrimmed id without case. When nothing matches, the configuration is
    // still saved and the services re-applied.
    updateConfig([&id](SwivraConfig &config) {
        config.excludedBundleIDs.removeIf(
            [&id](const QString &existing) { return existing.compare(id, Qt::CaseInsensitive) == 0; });
    });
    // Unlike adding, removal refreshes with thumbnail prefetch.
    context.shared->refreshWindows(true);
}

void StudioServices::resetConfigToDefaults()
{
    QUOR_ASSERT_MAIN_THREAD();
    // The defaults are set and saved directly, not through updateConfig, so the clamping step does
    // not run on them.
    context.shared->setConfigValue(SwivraConfig::defaultConfig());
    (void)context.configStore.saveConfig(context.shared->config());
    applyServiceStates();
    context.shared->refreshWindows(true);
    showToast(
        t(QStringLiteral("Settings restored to defaults"), QStringLiteral("Ayarlar varsayılan değerlere sıfırlandı")),
        false);
}

void StudioServices::requestAccessibilityPrompt()
{
    QUOR_ASSERT_MAIN_THREAD();
    // Passes true, where refreshPermissions passes false.
    setAccessibilityGranted(context.permissionCenter.isAccessibilityGranted(true));
    applyServiceStates();
    // If access is still missing, this starts the poll, which is what makes the detection promised
    // in the toast below automatic.
    updatePermissionWatcherIfNeeded();
    if (accessibilityGranted) {
        context.shared->refreshWindows(true);
        showToast(t(QStringLiteral("Accessibility permission active!"), QStringLiteral("Erişilebilirlik izni aktif!")),
            false);
        return;
    }
    (void)context.permissionCenter.openSystemSettings(QuorSystemPermissionKind::accessibility);
    showToast(
        t(QStringLiteral("Enable Swivra in Accessibility — detection is automatic. If already ON, click Reset Stale "
                         "Permission."),
            QStringLiteral("Erişilebilirlik listesinde Swivra'ı açın — otomatik algılanır. Zaten açıksa 'Eski İzni "
                           "Sıfırla'ya tıklayın.")),
        false);
}

void StudioServices::resetStaleAccessibilityAndPrompt()
{
    QUOR_ASSERT_MAIN_THREAD();
    // ownBundleID falls back to the desktop facts when the workspace reports an empty identifier.
    const QString bundleID = context.shared->ownBundleID();
    // A desktop without the tool only gets the prompt and the settings below.
    const std::optional<DesktopFacts::Tool> resetTool = context.permissionCenter.facts().accessibilityResetTool;
    // The reset runs only when the configured program exists as an executable file. Otherwise the
    // permission is re-read and the settings are opened as usual.
    if (resetTool && QFileInfo(resetTool->program).isFile() && QFileInfo(resetTool->program).isExecutable()) {
        // The identifier is one argument of a direct run, never text for a shell.
        context.runTool({ .executable = resetTool->program,
            .arguments = resetTool->arguments + QStringList { bundleID },
            .workingDirectory = std::nullopt,
            .environment = std::nullopt,
            .captureFullStdout = true,
            .cancellation = nullptr,
            .onOutput = nullptr });
        // The warning is logged after the tool returns, whatever the tool's result.
        context.logger.warn(
            QStringLiteral("Reset stale TCC Accessibility entry for ") % bundleID, QStringLiteral("permission"));
    }
    // Passes true, as requestAccessibilityPrompt does, then re-applies the services and the poll
    // before opening the settings.
    setAccessibilityGranted(context.permissionCenter.isAccessibilityGranted(true));
    applyServiceStates();
    updatePermissionWatcherIfNeeded();
    (void)context.permissionCenter.openSystemSettings(QuorSystemPermissionKind::accessibility);
    showToast(
        t(QStringLiteral("Old TCC entry cleared. Re-enable Swivra in System Settings → Accessibility."),
            QStringLiteral("Eski izin kaydı sıfırlandı. Sistem Ayarları → Erişilebilirlik içinden Swivra'ı yeniden "
                           "açın.")),
        false);
}

void StudioServices::openInputMonitoringSettings()
{
    QUOR_ASSERT_MAIN_THREAD();
    (void)context.permissionCenter.openSystemSettings(DesktopFacts::inputMonitoringPermission);
}

void StudioServices::openPermissionSettings(QuorSystemPermissionKind kind)
{
    QUOR_ASSERT_MAIN_THREAD();
    (void)context.permissionCenter.openSystemSettings(kind);
    // Starts the poll if a permission is still missing, so a grant made in the opened pane is
    // noticed.
    updatePermissionWatcherIfNeeded();
}

void StudioServices::toggleLaunchAtLogin(bool enabled)
{
    QUOR_ASSERT_MAIN_THREAD();
    // The state is read back from the login item whatever the outcome, so the property and the
    // success toast show the real state, not the requested one.
    const bool succeeded = context.loginItem.setEnabled(enabled);
    setLaunchAtLogin(context.loginItem.isEnabled());
    if (!succeeded) {
        showToast(
            t(QStringLiteral("Could not update login item status"), QStringLiteral("Açılış öğesi güncellenemedi")),
            true);
        return;
    }
    showToast(launchAtLoginValue
            ? t(QStringLiteral("Swivra will start at login"), QStringLiteral("Swivra oturum açılışında başlayacak"))
            : t(QStringLiteral("Launch at login disabled"), QStringLiteral("Oturum açılışında başlatma kapatıldı")),
        false);
}

// ---- Observable state ----

void StudioServices::setAccessibilityGranted(bool granted)
{
    // Each setter goes through studioAssign, so its signal fires only when the value really
    // changes.
    studioAssign(this, accessibilityGranted, granted, &StudioServices::hasAccessibilityPermissionChanged);
}

void StudioServices::setScreenRecordingGranted(bool granted)
{
    studioAssign(this, screenRecordingGranted, granted, &StudioServices::hasScreenRecordingPermissionChanged);
}

void StudioServices::setTapActive(bool active)
{
    // optionTabAvailabilityChanged fires whenever one of its two inputs changes. This can happen
    // even when the combined value stays the same, for example when the tap starts while the
    // fallback is still registered.
    if (studioAssign(this, tapActive, active, &StudioServices::isAltTabTapActiveChanged))
        Q_EMIT optionTabAvailabilityChanged();
}

void StudioServices::setCarbonFallbackActive(bool active)
{
    if (studioAssign(this, carbonFallbackActive, active, &StudioServices::isCarbonAltTabFallbackActiveChanged))
        Q_EMIT optionTabAvailabilityChanged();
}

void StudioServices::setTapBlockedDespiteAX(bool blocked)
{
    studioAssign(this, tapBlockedDespiteAX, blocked, &StudioServices::tapCreationBlockedDespiteAXChanged);
}

void StudioServices::setDockHoverActive(bool active)
{
    studioAssign(this, dockHoverActive, active, &StudioServices::isDockHoverActiveChanged);
}

void StudioServices::setLaunchAtLogin(bool enabled)
{
    studioAssign(this, launchAtLoginValue, enabled, &StudioServices::launchAtLoginChanged);
}

} // namespace swivra
