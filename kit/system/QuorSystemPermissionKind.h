#pragma once

#include <QString>
#include <QStringView>
#include <QUrl>
#include <array>
#include <optional>

namespace swivra {

// A privacy permission the system grants per application; each has its own settings pane.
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
// The address of the privacy pane that grants this permission.
QUrl settingsURL(QuorSystemPermissionKind kind);

} // namespace swivra
