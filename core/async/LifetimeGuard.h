#pragma once

#include <memory>
#include <utility>

namespace swivra {

// Lets work that may outlive its owner (a continuation posted to the main thread, a forwarded
// action) see whether the owner still exists. The owner keeps a guard as a member, so the guard
// goes with it; the work keeps a Watch, or is wrapped with `guarded`. Ask on the thread that
// destroys the owner (for every owner here, the main thread): a watch read elsewhere can only
// say that the owner was alive a moment ago.
class LifetimeGuard
{
public:
    class Watch
    {
    public:
        Watch() = default;
        // False once the guard is gone; a default watch never was alive.
        bool isAlive() const { return !flag.expired(); }

    private:
        friend class LifetimeGuard;
        explicit Watch(std::weak_ptr<const int> flag)
            : flag(std::move(flag))
        { }
        std::weak_ptr<const int> flag;
    };

    LifetimeGuard() = default;
    LifetimeGuard(const LifetimeGuard &) = delete;
    LifetimeGuard &operator=(const LifetimeGuard &) = delete;

    Watch watch() const { return Watch(flag); }

    // `callable` wrapped so that calling it does nothing once the guard is gone.
    template<typename Callable> auto guarded(Callable callable) const
    {
        return [alive = watch(), callable = std::move(callable)](auto &&...args) mutable {
            if (alive.isAlive())
                callable(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<const int> flag = std::make_shared<const int>(0);
};

} // namespace swivra
