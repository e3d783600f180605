#pragma once

#include <functional>
#include <utility>

namespace swivra {

// Keeps a registration with a port alive (a workspace observer, an event monitor): the port calls
// the handler until the subscription is cancelled or destroyed. Move-only. Cancel on the thread
// that subscribed (the main thread); the port must outlive its subscriptions.
class Subscription
{
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> remove)
        : remove(std::move(remove))
    { }
    Subscription(Subscription &&other) noexcept
        : remove(std::exchange(other.remove, nullptr))
    { }
    Subscription &operator=(Subscription &&other) noexcept
    {
        if (this != &other) {
            cancel();
            remove = std::exchange(other.remove, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription &) = delete;
    Subscription &operator=(const Subscription &) = delete;
    ~Subscription() { cancel(); }

    // After this the handler is never called again. A second call does nothing.
    void cancel()
    {
        if (auto action = std::exchange(remove, nullptr))
            action();
    }
    bool isActive() const { return bool(remove); }

private:
    std::function<void()> remove;
};

} // namespace swivra
