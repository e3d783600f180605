/*
 * Stores each callback twice under one mutex: in an ordered map keyed by due time and posting
 * number, which gives dispatch order, and in a map from posting number to due time, which lets
 * remove rebuild the key from a handle id.
 */
#include "core/async/TimerQueue.h"

#include <QMutexLocker>

namespace swivra {

using std::chrono::milliseconds;

Scheduler::TimerHandle TimerQueue::add(milliseconds dueAt, Scheduler::Callback callback)
{
    QMutexLocker locker(&lock);
    // Pre-increment makes the first number 1, so the default handle id 0 never matches an entry.
    const quint64 number = ++lastPostingNumber;
    entries.emplace(Key { dueAt.count(), number }, std::move(callback));
    dueByPostingNumber.emplace(number, dueAt.count());
    return { number };
}

bool TimerQueue::remove(Scheduler::TimerHandle handle)
{
    QMutexLocker locker(&lock);
    const auto found = dueByPostingNumber.find(handle.id);
    if (found == dueByPostingNumber.end())
        return false;
    entries.erase(Key { found->second, handle.id });
    dueByPostingNumber.erase(found);
    return true;
}

std::optional<TimerQueue::Due> TimerQueue::takeDue(milliseconds now, quint64 postedBefore)
{
    QMutexLocker locker(&lock);
    // A callback posted during a dispatch with the same due time sorts after the ones already
    // there; skipping it keeps a self-reposting callback from starving the event loop.
    for (auto it = entries.begin(); it != entries.end() && it->first.first <= now.count(); ++it) {
        // Skipped with continue rather than stopping, so an older entry due slightly later but
        // still by now can be taken.
        if (it->first.second >= postedBefore)
            continue;
        Due due { milliseconds(it->first.first), std::move(it->second) };
        dueByPostingNumber.erase(it->first.second);
        entries.erase(it);
        return due;
    }
    return std::nullopt;
}

quint64 TimerQueue::nextPostingNumber() const
{
    QMutexLocker locker(&lock);
    // E.g. after three adds this gives 4, the number the next add will assign.
    return lastPostingNumber + 1;
}

std::optional<milliseconds> TimerQueue::earliestDue() const
{
    QMutexLocker locker(&lock);
    if (entries.empty())
        return std::nullopt;
    return milliseconds(entries.begin()->first.first);
}

int TimerQueue::size() const
{
    QMutexLocker locker(&lock);
    return int(entries.size());
}

} // namespace swivra
