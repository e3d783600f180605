#pragma once

#include <QMutex>
#include <memory>

// A process-wide implementation of a port that the application installs at start-up, for the
// kit's static entry points. Until then (and in tests that install nothing) a `Fallback` stands
// in that answers the safe way: false, absent, nothing done. Safe from any thread; callers hold
// the shared pointer for the length of a call, so installing a new port never pulls one away
// from a call in flight.
template<typename Port, typename Fallback> class QuorInstalledPort
{
public:
    static std::shared_ptr<Port> shared()
    {
        QMutexLocker locker(&lock());
        return slot();
    }

    // Replaces the installed port (null restores the fallback); returns the previous one so
    // tests can put it back.
    static std::shared_ptr<Port> install(std::shared_ptr<Port> port)
    {
        QMutexLocker locker(&lock());
        auto previous = std::move(slot());
        slot() = port ? std::move(port) : std::make_shared<Fallback>();
        return previous;
    }

private:
    static QMutex &lock()
    {
        static QMutex mutex;
        return mutex;
    }
    static std::shared_ptr<Port> &slot()
    {
        static std::shared_ptr<Port> current = std::make_shared<Fallback>();
        return current;
    }
};
