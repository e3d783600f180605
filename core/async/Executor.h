#pragma once

#include "core/async/CancellationToken.h"
#include "core/async/Scheduler.h"

#include <functional>
#include <memory>
#include <type_traits>

namespace swivra {

// Runs work away from the main thread and hands results back to it through the scheduler.
//
// `execute` is safe from any thread. The work runs on one of the executor's threads and must not
// touch main-thread state; the completion of `submit` runs on the scheduler's thread. Work may
// still run after the executor's owner lost interest: pass a token so that the work is skipped
// when cancelled before it starts and the completion is dropped when cancelled before delivery.
class Executor
{
public:
    explicit Executor(Scheduler &scheduler)
        : deliveryScheduler(scheduler)
    { }
    virtual ~Executor() = default;

    Executor(const Executor &) = delete;
    Executor &operator=(const Executor &) = delete;

    virtual void execute(std::function<void()> work) = 0;

    Scheduler &scheduler() const { return deliveryScheduler; }

    // Runs `work()` off the main thread, then `completion(result)` (or `completion()` for work
    // that returns nothing) on the scheduler's thread.
    template<typename Work, typename Completion> void submit(CancellationToken token, Work work, Completion completion)
    {
        using Result = std::invoke_result_t<Work &>;
        struct Job
        {
            CancellationToken token;
            Work work;
            Completion completion;
        };
        // Shared so that move-only callables fit into std::function.
        auto job = std::make_shared<Job>(Job { std::move(token), std::move(work), std::move(completion) });
        Scheduler *target = &deliveryScheduler;
        execute([job, target] {
            if (job->token.isCancelled())
                return;
            if constexpr (std::is_void_v<Result>) {
                job->work();
                target->post([job] {
                    if (!job->token.isCancelled())
                        job->completion();
                });
            } else {
                auto result = std::make_shared<Result>(job->work());
                target->post([job, result] {
                    if (!job->token.isCancelled())
                        job->completion(std::move(*result));
                });
            }
        });
    }

    template<typename Work, typename Completion> void submit(Work work, Completion completion)
    {
        submit(CancellationToken(), std::move(work), std::move(completion));
    }

private:
    Scheduler &deliveryScheduler;
};

} // namespace swivra
