#pragma once

#include "core/async/Scheduler.h"

#include <QMutex>
#include <chrono>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

namespace swivra {

// The pending callbacks of a scheduler, ordered by due time and then by posting order.
// Thread-safe; callbacks are handed out to run outside the lock.
class TimerQueue
{
public:
    struct Due
    {
        std::chrono::milliseconds dueAt { 0 };
        Scheduler::Callback callback;
    };

    Scheduler::TimerHandle add(std::chrono::milliseconds dueAt, Scheduler::Callback callback);
    bool remove(Scheduler::TimerHandle handle);

    // The earliest entry due at or before `now` whose posting number is below `postedBefore`,
    // removed from the queue; absent when there is none.
    std::optional<Due> takeDue(std::chrono::milliseconds now, quint64 postedBefore = UINT64_MAX);

    // The posting number the next entry will get: entries added from here on are not below it.
    quint64 nextPostingNumber() const;
    std::optional<std::chrono::milliseconds> earliestDue() const;
    int size() const;

private:
    using Key = std::pair<qint64, quint64>; // due time in ms, posting number

    mutable QMutex lock;
    quint64 lastPostingNumber = 0;
    std::map<Key, Scheduler::Callback> entries;
    std::unordered_map<quint64, qint64> dueByPostingNumber;
};

} // namespace swivra
