#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace swivra {

// A privacy permission the system grants per application. Where each is granted is the desktop's
// to declare (DesktopFacts::permissionSettings, by the raw value); see QuorPermissionCenter.
enum class QuorSystemPermissionKind {
    accessibility,
    screenRecording,
    systemAudio,
    fullDiskAccess,
    filesAndFolders,
    automation,
    camera,
    microphone,
    localNetwork,
};

// Every case, in declaration order.
const std::array<QuorSystemPermissionKind, 9> &allQuorSystemPermissionKinds();

// The identifier: "accessibility", "screenRecording", ...
QString rawValue(QuorSystemPermissionKind kind);
std::optional<QuorSystemPermissionKind> quorSystemPermissionKindFromRawValue(QStringView rawValue);

} // namespace swivra
