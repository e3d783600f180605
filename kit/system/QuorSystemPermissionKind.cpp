/*
 * Translates permission kinds to and from their string identifiers through one constant table in
 * which row i holds the kind whose value is i, a layout the build checks. Kind-to-text indexes the
 * table directly, text-to-kind scans it row by row, and the list of every kind is copied from it
 * once.
 */
#include "kit/system/QuorSystemPermissionKind.h"

#include <iterator>

namespace swivra {

namespace {

struct KindData
{
    QuorSystemPermissionKind kind;
    const char *rawValue;
};

constexpr KindData kindData[] = {
    { QuorSystemPermissionKind::accessibility, "accessibility" },
    { QuorSystemPermissionKind::screenRecording, "screenRecording" },
    { QuorSystemPermissionKind::systemAudio, "systemAudio" },
    { QuorSystemPermissionKind::fullDiskAccess, "fullDiskAccess" },
    { QuorSystemPermissionKind::filesAndFolders, "filesAndFolders" },
    { QuorSystemPermissionKind::automation, "automation" },
    { QuorSystemPermissionKind::camera, "camera" },
    { QuorSystemPermissionKind::microphone, "microphone" },
    { QuorSystemPermissionKind::localNetwork, "localNetwork" },
};

// True only when each row's kind equals its index and there are exactly 9 rows, the size the
// public array uses; a reordered, added or missing row fails the build.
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

// The comparison is exact and case-sensitive, so any other spelling gives nullopt.
std::optional<QuorSystemPermissionKind> quorSystemPermissionKindFromRawValue(QStringView rawValue)
{
    for (const auto &data : kindData) {
        if (rawValue == QLatin1StringView(data.rawValue))
            return data.kind;
    }
    return std::nullopt;
}

} // namespace swivra
