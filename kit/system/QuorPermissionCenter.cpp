/*
 * Asks the Permissions port only when the declared facts say the desktop has permissions;
 * otherwise everything counts as granted and no settings are offered. The kind overloads forward
 * by name through rawValue, and opening settings first looks up the URL and then hands it to the
 * desktop services.
 */
#include "kit/system/QuorPermissionCenter.h"

#include "platform/DesktopPlatform.h"
#include "platform/DesktopServices.h"
#include "platform/Permissions.h"

namespace swivra {

QuorPermissionCenter::QuorPermissionCenter(
    Permissions &permissions, DesktopServices &desktopServices, DesktopFacts facts)
    : permissions(permissions)
    , desktopServices(desktopServices)
    , declared(std::move(facts))
{ }

QuorPermissionCenter::QuorPermissionCenter(DesktopPlatform &platform)
    : QuorPermissionCenter(platform.permissions(), platform.desktopServices(), platform.facts())
{ }

bool QuorPermissionCenter::isAccessibilityGranted(bool prompt) const
{
    // With no permissions declared the port is never called, so `prompt` has no effect.
    return !declared.hasPermissions || permissions.isAccessibilityTrusted(prompt);
}

bool QuorPermissionCenter::isScreenRecordingGranted() const
{
    return !declared.hasPermissions || permissions.preflightScreenCapture();
}

std::optional<QUrl> QuorPermissionCenter::settingsURL(QuorSystemPermissionKind kind) const
{
    return settingsURL(rawValue(kind));
}

std::optional<QUrl> QuorPermissionCenter::settingsURL(const QString &permission) const
{
    if (!declared.hasPermissions)
        return std::nullopt;
    return declared.settingsLocation(permission);
}

bool QuorPermissionCenter::openSystemSettings(QuorSystemPermissionKind kind) const
{
    return openSystemSettings(rawValue(kind));
}

bool QuorPermissionCenter::openSystemSettings(const QString &permission) const
{
    const auto url = settingsURL(permission);
    // An absent URL returns false without calling openURL.
    return url && desktopServices.openURL(*url);
}

} // namespace swivra
