#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace swivra {

// What a desktop declares about itself, as opposed to what its ports answer at run time: which
// process draws the Dock, which applications belong to the system, whether the user grants
// privacy permissions and where, the tool that repairs a stale grant, and this application's own
// identifier there. The code above the ports reads these instead of naming any desktop's
// processes, paths or addresses.
//
// A default-made value describes a desktop with none of these: no Dock, no system applications,
// no permissions, no settings locations, no repair tool, no identifier.
struct DesktopFacts
{
    // A program run directly (never through a shell) with fixed leading arguments.
    struct Tool
    {
        // An absolute path.
        QString program;
        QStringList arguments;

        friend bool operator==(const Tool &, const Tool &) = default;
    };

    // The names of the permissions whose settings location a desktop may declare: the three the
    // application itself asks for. Other permissions go by their own identifiers.
    static inline const QString accessibilityPermission = QStringLiteral("accessibility");
    static inline const QString screenRecordingPermission = QStringLiteral("screenRecording");
    static inline const QString inputMonitoringPermission = QStringLiteral("inputMonitoring");

    // The bundle identifier of the process that draws the Dock (the strip of application icons
    // along a screen edge); absent when the desktop has none.
    std::optional<QString> dockBundleIdentifier;
    // Applications that are part of the desktop itself; their windows are never listed. Compared
    // exactly (letter case matters).
    QSet<QString> systemBundleIdentifiers;
    // Whether the desktop withholds anything until the user grants it (the accessibility and
    // screen recording permissions). Without permissions everything counts as granted.
    bool hasPermissions = false;
    // Where the user grants each permission, by the permission's name; a permission without an
    // entry has no settings location.
    QHash<QString, QUrl> permissionSettings;
    // The tool that forgets a stale accessibility grant; it is run with its arguments followed by
    // the application's identifier. Absent when the desktop has none.
    std::optional<Tool> accessibilityResetTool;
    // This application's identifier on the desktop, for when the workspace reports none.
    QString ownBundleIdentifier;

    // The settings location of `permission`; absent when the desktop declares none.
    std::optional<QUrl> settingsLocation(const QString &permission) const
    {
        const auto found = permissionSettings.constFind(permission);
        if (found == permissionSettings.cend() || !found->isValid())
            return std::nullopt;
        return *found;
    }

    friend bool operator==(const DesktopFacts &, const DesktopFacts &) = default;
};

} // namespace swivra
