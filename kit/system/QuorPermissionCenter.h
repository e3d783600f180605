#pragma once

#include "kit/system/QuorSystemPermissionKind.h"
#include "platform/DesktopFacts.h"

#include <QString>
#include <QUrl>
#include <optional>

namespace swivra {

class DesktopPlatform;
class DesktopServices;
class Permissions;

// The privacy permissions the application needs, asked of a desktop's Permissions port, and the
// way to their settings through its desktop services, where the desktop's facts say they are.
// On a desktop without permissions everything counts as granted (the port is not asked, so the
// system never prompts) and there are no settings to open. Called on the main thread; the ports
// must outlive the object.
class QuorPermissionCenter
{
public:
    QuorPermissionCenter(Permissions &permissions, DesktopServices &desktopServices, DesktopFacts facts);
    // The ports and facts of `platform`.
    explicit QuorPermissionCenter(DesktopPlatform &platform);

    // With `prompt` true the system may show its one-time prompt; the answer is still the
    // current state.
    bool isAccessibilityGranted(bool prompt) const;
    // Never prompts.
    bool isScreenRecordingGranted() const;

    // Where `kind` is granted; absent when the desktop declares no place for it.
    std::optional<QUrl> settingsURL(QuorSystemPermissionKind kind) const;
    // The same for a permission by its name (DesktopFacts), for those outside
    // QuorSystemPermissionKind such as input monitoring.
    std::optional<QUrl> settingsURL(const QString &permission) const;
    // Opens the settings of `kind`; false when the desktop declares none or could not open them.
    bool openSystemSettings(QuorSystemPermissionKind kind) const;
    bool openSystemSettings(const QString &permission) const;

    const DesktopFacts &facts() const { return declared; }

private:
    Permissions &permissions;
    DesktopServices &desktopServices;
    DesktopFacts declared;
};

} // namespace swivra
