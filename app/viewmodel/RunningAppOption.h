#pragma once

#include <QHashFunctions>
#include <QString>

namespace swivra {

// A running application the settings offer for exclusion: one per bundle identifier.
struct RunningAppOption
{
    QString bundleID;
    QString name;
    qint32 pid = 0;

    const QString &id() const { return bundleID; }

    friend bool operator==(const RunningAppOption &, const RunningAppOption &) = default;
};

inline size_t qHash(const RunningAppOption &option, size_t seed = 0) noexcept
{
    return qHashMulti(seed, option.bundleID, option.name, option.pid);
}

} // namespace swivra
