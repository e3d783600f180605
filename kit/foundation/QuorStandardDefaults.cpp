#include "kit/foundation/QuorStandardDefaults.h"

#include "kit/foundation/MemoryUserDefaults.h"

#include <QMutex>

namespace swivra {

namespace {

QMutex registryLock;

std::shared_ptr<UserDefaults> &slot()
{
    static std::shared_ptr<UserDefaults> current = std::make_shared<MemoryUserDefaults>();
    return current;
}

} // namespace

namespace QuorStandardDefaults {

std::shared_ptr<UserDefaults> shared()
{
    QMutexLocker locker(&registryLock);
    return slot();
}

UserDefaults &get()
{
    // The installed store lives until it is replaced; replacing it while another thread reads is
    // a start-up-only operation by contract.
    QMutexLocker locker(&registryLock);
    return *slot();
}

std::shared_ptr<UserDefaults> install(std::shared_ptr<UserDefaults> defaults)
{
    QMutexLocker locker(&registryLock);
    auto previous = slot();
    slot() = defaults ? std::move(defaults) : std::make_shared<MemoryUserDefaults>();
    return previous;
}

} // namespace QuorStandardDefaults

} // namespace swivra
