/*
 * Keeps user defaults in a hash behind one mutex, so reads, writes and removals from different
 * threads never overlap.
 */
#include "kit/foundation/MemoryUserDefaults.h"

namespace swivra {

std::optional<QVariant> MemoryUserDefaults::value(const QString &key) const
{
    QMutexLocker locker(&lock);
    const auto found = values.constFind(key);
    if (found == values.constEnd())
        return std::nullopt;
    // A stored invalid QVariant still comes back as present; only a missing key answers nullopt.
    return *found;
}

void MemoryUserDefaults::setValue(const QString &key, const QVariant &value)
{
    QMutexLocker locker(&lock);
    values.insert(key, value);
}

void MemoryUserDefaults::removeValue(const QString &key)
{
    QMutexLocker locker(&lock);
    values.remove(key);
}

} // namespace swivra
