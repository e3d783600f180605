#pragma once

#include "core/async/ThreadPoolExecutor.h"

namespace swivra {

// One piece of work at a time, in submission order, on a background thread: the executor of a
// service whose state must change one step after another (thumbnail capture, its cache).
class SerialExecutor final : public ThreadPoolExecutor
{
public:
    explicit SerialExecutor(Scheduler &scheduler)
        : ThreadPoolExecutor(scheduler, 1)
    { }
};

} // namespace swivra
