/*
 * Gives an application's window group its identity string, equality and a hash that agrees with
 * equality.
 */
#include "core/model/AppWindowGroup.h"

#include <QHashFunctions>

namespace swivra {

QString AppWindowGroup::id() const
{
    return bundleID + u'-' + QString::number(pid);
}

bool operator==(const AppWindowGroup &a, const AppWindowGroup &b) noexcept
{
    return a.bundleID == b.bundleID && a.appName == b.appName && a.pid == b.pid && a.windows == b.windows;
}

size_t qHash(const AppWindowGroup &group, size_t seed) noexcept
{
    seed = qHashMulti(seed, group.bundleID, group.appName, group.pid);
    // Windows feed the seed in list order, matching equality, which also depends on order.
    return qHashRange(group.windows.cbegin(), group.windows.cend(), seed);
}

} // namespace swivra
