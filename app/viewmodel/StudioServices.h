#pragma once

#include "app/viewmodel/StudioContext.h"
#include "core/async/TaskSlot.h"
#include "core/config/SwivraConfig.h"
#include "kit/system/QuorSystemPermissionKind.h"
#include "platform/Subscription.h"

#include <QObject>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace swivra {

// The services and what they need: the permissions and the watch that waits for them, the
// keyboard tap or its hot-key fallback, the Dock hover service, the login item, the hot keys and
// the workspace notifications, and the settings actions that change any of these or the
// configuration.
//
// Main thread only: every operation, every property and every continuation.
class StudioServices final : public QObject
{
    Q_OBJECT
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
    Q_PROPERTY(bool isOptionTabAvailable READ isOptionTabAvailable NOTIFY optionTabAvailabilityChanged)

public:
    static constexpr std::chrono::milliseconds permissionPollInterval { 1200 };

    // Reads the login item's state.
    StudioServices(StudioContext &context, QObject *parent);
    // Silences the services' callbacks into the view model.
    ~StudioServices() override;

    bool hasAccessibilityPermission() const { return accessibilityGranted; }
    bool hasScreenRecordingPermission() const { return screenRecordingGranted; }
    bool isAltTabTapActive() const { return tapActive; }
    bool isCarbonAltTabFallbackActive() const { return carbonFallbackActive; }
    bool tapCreationBlockedDespiteAX() const { return tapBlockedDespiteAX; }
    bool isDockHoverActive() const { return dockHoverActive; }
    bool launchAtLogin() const { return launchAtLoginValue; }
    bool isOptionTabAvailable() const { return tapActive || carbonFallbackActive; }
    bool isPermissionWatchRunning() const { return permissionPollTask.isRunning(); }

    // ---- Start-up (once each, in this order) ----
    void configureEventServices();
    void registerGlobalHotkeys();
    void observeWorkspaceNotifications();

    // ---- Services and configuration ----
    void applyServiceStates();
    // Applies `mutation` to the configuration, clamps it, saves it and re-applies the services.
    void updateConfig(const std::function<void(SwivraConfig &)> &mutation);
    void refreshPermissions(bool notifyOnNewlyGranted);
    void updatePermissionWatcherIfNeeded();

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
    void hasAccessibilityPermissionChanged();
    void hasScreenRecordingPermissionChanged();
    void isAltTabTapActiveChanged();
    void isCarbonAltTabFallbackActiveChanged();
    void tapCreationBlockedDespiteAXChanged();
    void isDockHoverActiveChanged();
    void launchAtLoginChanged();
    void optionTabAvailabilityChanged();

private:
    void syncCarbonAltTabFallback();
    void runPermissionWatch();
    void setAccessibilityGranted(bool granted);
    void setScreenRecordingGranted(bool granted);
    void setTapActive(bool active);
    void setCarbonFallbackActive(bool active);
    void setTapBlockedDespiteAX(bool blocked);
    void setDockHoverActive(bool active);
    void setLaunchAtLogin(bool enabled);
    QString t(const QString &en, const QString &tr) const;
    void showToast(const QString &message, bool isError);

    StudioContext &context;
    bool accessibilityGranted = false;
    bool screenRecordingGranted = false;
    bool tapActive = false;
    bool carbonFallbackActive = false;
    bool tapBlockedDespiteAX = false;
    bool dockHoverActive = false;
    bool launchAtLoginValue = false;
    TaskSlot permissionPollTask;
    std::optional<quint32> fallbackAltTabHotkeyID;
    std::optional<quint32> fallbackAltShiftTabHotkeyID;
    std::vector<Subscription> cancellables;
};

} // namespace swivra
