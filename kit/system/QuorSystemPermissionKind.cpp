#include "kit/system/QuorSystemPermissionKind.h"

#include <iterator>

namespace swivra {

namespace {

struct KindData
{
    QuorSystemPermissionKind kind;
    const char *rawValue;
    const char *paneAnchor;
};

constexpr KindData kindData[] = {
    { QuorSystemPermissionKind::accessibility, "accessibility", "Privacy_Accessibility" },
    { QuorSystemPermissionKind::screenRecording, "screenRecording", "Privacy_ScreenCapture" },
    { QuorSystemPermissionKind::systemAudio, "systemAudio", "Privacy_AudioCapture" },
    { QuorSystemPermissionKind::fullDiskAccess, "fullDiskAccess", "Privacy_AllFiles" },
    { QuorSystemPermissionKind::filesAndFolders, "filesAndFolders", "Privacy_FilesAndFolders" },
    { QuorSystemPermissionKind::automation, "automation", "Privacy_Automation" },
    { QuorSystemPermissionKind::camera, "camera", "Privacy_Camera" },
    { QuorSystemPermissionKind::microphone, "microphone", "Privacy_Microphone" },
    { QuorSystemPermissionKind::localNetwork, "localNetwork", "Privacy_LocalNetwork" },
};

constexpr bool inDeclarationOrder()
{
    for (size_t i = 0; i < std::size(kindData); ++i) {
        if (static_cast<size_t>(kindData[i].kind) != i)
            return false;
    }
    return std::size(kindData) == 9;
}
static_assert(inDeclarationOrder(), "kindData is indexed by the enumeration's value");

const KindData &dataOf(QuorSystemPermissionKind kind)
{
    return kindData[static_cast<int>(kind)];
}

} // namespace

const std::array<QuorSystemPermissionKind, 9> &allQuorSystemPermissionKinds()
{
    static const std::array<QuorSystemPermissionKind, 9> all = [] {
        std::array<QuorSystemPermissionKind, 9> kinds {};
        for (size_t i = 0; i < kinds.size(); ++i)
            kinds[i] = kindData[i].kind;
        return kinds;
    }();
    return all;
}

QString rawValue(QuorSystemPermissionKind kind)
{
    return QString::fromLatin1(dataOf(kind).rawValue);
}

std::optional<QuorSystemPermissionKind> quorSystemPermissionKindFromRawValue(QStringView rawValue)
{
    for (const auto &data : kindData) {
        if (rawValue == QLatin1StringView(data.rawValue))
            return data.kind;
    }
    return std::nullopt;
}

QUrl settingsURL(QuorSystemPermissionKind kind)
{
    return QUrl(QLatin1StringView("x-apple.systempreferences:com.apple.preference.security?")
        + QLatin1StringView(dataOf(kind).paneAnchor));
}

} // namespace swivra
