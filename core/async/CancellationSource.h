#pragma once

#include "core/async/CancellationToken.h"

namespace swivra {

// The owner's side of a cancellation: hands out tokens and cancels them all at once. Copies share
// one state. Cancelling is safe from any thread and cannot be undone; destroying the source
// without cancelling leaves its tokens uncancelled.
class CancellationSource
{
public:
    CancellationSource()
        : state(std::make_shared<std::atomic<bool>>(false))
    { }

    void cancel() { state->store(true); }
    bool isCancelled() const { return state->load(); }
    CancellationToken token() const { return CancellationToken(state); }

private:
    std::shared_ptr<std::atomic<bool>> state;
};

} // namespace swivra
