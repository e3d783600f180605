/*
 * Equality and hashing for a hovered Dock icon, kept consistent with each other.
 */
#include "core/model/DockHoverTarget.h"

#include "core/model/ExactRect.h"

namespace swivra {

bool operator==(const DockHoverTarget &a, const DockHoverTarget &b) noexcept
{
    return a.appName == b.appName && a.bundleID == b.bundleID && a.pid == b.pid
        && exactlyEqual(a.iconFrame, b.iconFrame) && a.dockEdge == b.dockEdge;
}

size_t qHash(const DockHoverTarget &target, size_t seed) noexcept
{
    seed = qHashMulti(seed, target.appName, target.bundleID, target.pid);
    // Exactly equal frames round to equal numbers, so records that compare equal always hash
    // alike.
    seed = qHashRounded(target.iconFrame, seed);
    return qHashMulti(seed, rawValue(target.dockEdge));
}

} // namespace swivra
