#pragma once

#include <QMutex>
#include <memory>

namespace swivra {

// One process-wide installed implementation of a port, with a stand-in while none is installed.
// Reading and replacing are serialised; the returned reference stays valid until the next
// install, which by contract happens at start-up (and between tests).
template<typename Port, typename StandIn> class QuorInstalledPort
{
public:
    std::shared_ptr<Port> shared()
    {
        QMutexLocker locker(&lock);
        return current;
    }

    Port &get()
    {
        QMutexLocker locker(&lock);
        return *current;
    }

    std::shared_ptr<Port> install(std::shared_ptr<Port> port)
    {
        QMutexLocker locker(&lock);
        auto previous = std::move(current);
        current = port ? std::move(port) : std::make_shared<StandIn>();
        return previous;
    }

private:
    QMutex lock;
    std::shared_ptr<Port> current = std::make_shared<StandIn>();
};

} // namespace swivra
