#pragma once

#include <atomic>
#include <memory>

namespace swivra {

// Lets a piece of background work see that whoever started it no longer wants its result.
// A token is a cheap, copyable view of its CancellationSource; a default token never cancels.
// Reading it is safe from any thread.
class CancellationToken
{
public:
    CancellationToken() = default;

    bool isCancelled() const { return state && state->load(); }
    bool canBeCancelled() const { return bool(state); }
    // True when both tokens come from the same source (the same task).
    bool belongsToSameTask(const CancellationToken &other) const { return state && state == other.state; }

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<const std::atomic<bool>> state)
        : state(std::move(state))
    { }

    std::shared_ptr<const std::atomic<bool>> state;
};

} // namespace swivra
