// Settings actions that need more than a property change: exclusions, defaults, permissions and
// the login item.
#include "app/viewmodel/TabStudioViewModel.h"
#include "kit/logging/QuorAppLogger.h"
#include "platform/DesktopServices.h"

#include <QFileInfo>
#include <QUrl>

namespace swivra {

void TabStudioViewModel::addExcludedBundleID(const QString &id)
{
    // Surrounding whitespace is trimmed, so an id pasted with spaces is stored clean. An id that
    // is blank after trimming is ignored.
    const QString trimmed = id.trimmed();
    if (trimmed.isEmpty())
        return;
    // The duplicate check ignores case, so "com.a" and "COM.A" count as one entry and the second
    // is not added.
    for (const QString &existing : configValue.excludedBundleIDs) {
        if (existing.compare(trimmed, Qt::CaseInsensitive) == 0)
            return;
    }
    updateConfig([&trimmed](SwivraConfig &config) { config.excludedBundleIDs.append(trimmed); });
    // The list is refreshed so windows of the newly excluded app disappear; no thumbnails are
    // prefetched.
    refreshWindows(false);
    showToast(t(QStringLiteral("Excluded ") % trimmed, QStringLiteral("Hariç tutuldu: ") % trimmed), false);
}

void TabStudioViewModel::removeExcludedBundleID(const QString &id)
{
    // Every entry equal to `id` ignoring case is removed. The id is not trimmed here.
    updateConfig([&id](SwivraConfig &config) {
        config.excludedBundleIDs.removeIf(
            [&id](const QString &existing) { return existing.compare(id, Qt::CaseInsensitive) == 0; });
    });
    refreshWindows(true);
}

void TabStudioViewModel::resetConfigToDefaults()
{
    // The defaults are applied in memory, saved without checking the result, and only then pushed
    // to the services and reflected in a refreshed window list.
    setConfigValue(SwivraConfig::defaultConfig());
    (void)store.saveConfig(configValue);
    applyServiceStates();
    refreshWindows(true);
    showToast(
        t(QStringLiteral("Settings restored to defaults"), QStringLiteral("Ayarlar varsayılan değerlere sıfırlandı")),
        false);
}

void TabStudioViewModel::requestAccessibilityPrompt()
{
    // Permission is re-read before `applyServiceStates`, so services start or stop according to
    // the fresh value.
    setAccessibilityGranted(permissionCenter.isAccessibilityGranted(true));
    applyServiceStates();
    updatePermissionWatcherIfNeeded();
    // Once permission is granted the list is refreshed with thumbnails and the settings page is
    // not opened.
    if (accessibilityGranted) {
        refreshWindows(true);
        showToast(t(QStringLiteral("Accessibility permission active!"), QStringLiteral("Erişilebilirlik izni aktif!")),
            false);
        return;
    }
    (void)permissionCenter.openSystemSettings(QuorSystemPermissionKind::accessibility);
    showToast(
        t(QStringLiteral("Enable Swivra in Accessibility — detection is automatic. If already ON, click Reset Stale "
                         "Permission."),
            QStringLiteral("Erişilebilirlik listesinde Swivra'ı açın — otomatik algılanır. Zaten açıksa 'Eski İzni "
                           "Sıfırla'ya tıklayın.")),
        false);
}

void TabStudioViewModel::resetStaleAccessibilityAndPrompt()
{
    const QString bundleID = ownBundleID();
    // A desktop without the tool only gets the prompt and the settings below.
    const auto resetTool = permissionCenter.facts().accessibilityResetTool;
    // The reset tool runs only if the platform reports one and its program is an existing
    // executable file. Otherwise the method goes straight to the re-check and the prompt.
    if (resetTool && QFileInfo(resetTool->program).isFile() && QFileInfo(resetTool->program).isExecutable()) {
        // The identifier is one argument of a direct run, never text for a shell.
        runTool({ .executable = resetTool->program,
            .arguments = resetTool->arguments + QStringList { bundleID },
            .workingDirectory = std::nullopt,
            .environment = std::nullopt,
            .captureFullStdout = true,
            .cancellation = nullptr,
            .onOutput = nullptr });
        // The warning is logged after the run without checking the tool's outcome.
        logger->warn(
            QStringLiteral("Reset stale TCC Accessibility entry for ") % bundleID, QStringLiteral("permission"));
    }
    // Permission is re-read after the reset, so a cleared entry shows as not granted and the
    // services follow.
    setAccessibilityGranted(permissionCenter.isAccessibilityGranted(true));
    applyServiceStates();
    updatePermissionWatcherIfNeeded();
    (void)permissionCenter.openSystemSettings(QuorSystemPermissionKind::accessibility);
    showToast(
        t(QStringLiteral("Old TCC entry cleared. Re-enable Swivra in System Settings → Accessibility."),
            QStringLiteral("Eski izin kaydı sıfırlandı. Sistem Ayarları → Erişilebilirlik içinden Swivra'ı yeniden "
                           "açın.")),
        false);
}

void TabStudioViewModel::openInputMonitoringSettings()
{
    (void)permissionCenter.openSystemSettings(DesktopFacts::inputMonitoringPermission);
}

void TabStudioViewModel::openPermissionSettings(QuorSystemPermissionKind kind)
{
    (void)permissionCenter.openSystemSettings(kind);
    // The permission watcher is updated after opening the settings page, so a grant made there can
    // be picked up.
    updatePermissionWatcherIfNeeded();
}

void TabStudioViewModel::toggleLaunchAtLogin(bool enabled)
{
    // The switch is set from `isEnabled()` rather than the requested value, so after a failure it
    // still shows the real login-item state.
    const bool succeeded = loginItem.setEnabled(enabled);
    setLaunchAtLogin(loginItem.isEnabled());
    if (!succeeded) {
        showToast(
            t(QStringLiteral("Could not update login item status"), QStringLiteral("Açılış öğesi güncellenemedi")),
            true);
        return;
    }
    // The message follows the value read back, not the requested one.
    showToast(launchAtLoginValue
            ? t(QStringLiteral("Swivra will start at login"), QStringLiteral("Swivra oturum açılışında başlayacak"))
            : t(QStringLiteral("Launch at login disabled"), QStringLiteral("Oturum açılışında başlatma kapatıldı")),
        false);
}

} // namespace swivra
