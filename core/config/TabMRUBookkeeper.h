#pragma once

#include "core/async/Executor.h"
#include "core/async/Scheduler.h"
#include "core/async/TaskSlot.h"
#include "core/config/OrderedSnapshotWriter.h"
#include "core/config/TabConfigStore.h"
#include "core/model/TabMRUState.h"

#include <chrono>
#include <memory>
#include <optional>

namespace swivra {

// The recent-use state and the writes that keep its file current: every recording schedules a
// save 1.5 seconds later, so a burst of recordings writes once; the write runs in the background
// and a flush (at termination) writes at once on the calling thread. Whichever write ends last,
// an older snapshot never replaces a newer one on disk.
//
// Main thread only (the scheduler's thread). The store is copied; the scheduler and the executor
// must outlive the bookkeeper. A write still running when the bookkeeper goes finishes on its own.
class TabMRUBookkeeper
{
public:
    static constexpr std::chrono::milliseconds mruSaveDelay { 1500 };

    // Starts from the store's recent-use state.
    TabMRUBookkeeper(TabConfigStore store, Scheduler &scheduler, Executor &utilityExecutor);
    TabMRUBookkeeper(const TabMRUBookkeeper &) = delete;
    TabMRUBookkeeper &operator=(const TabMRUBookkeeper &) = delete;

    const TabMRUState &mruState() const { return mru; }
    // Records a focus (TabMRUState::record) and schedules the debounced save.
    void recordMRU(const std::optional<QString> &windowID, qint32 pid);
    // Marks the state changed and (re)starts the 1.5-second wait before its background write.
    void scheduleDebouncedMRUSave();
    // Drops a pending wait and, when the state changed since the last save, writes it at once.
    void flushMRUSaveIfNeeded();

    bool hasUnsavedMRUChanges() const { return unsavedMRUChanges; }
    // A wait or a background write is under way.
    bool isSavePending() const { return mruSaveTask.isRunning(); }

private:
    TabConfigStore store;
    Scheduler &scheduler;
    Executor &utilityExecutor;
    TabMRUState mru;
    bool unsavedMRUChanges = false;
    TaskSlot mruSaveTask;
    // Shared with the background writes, which may finish after the bookkeeper is gone.
    std::shared_ptr<OrderedSnapshotWriter> mruWriter = std::make_shared<OrderedSnapshotWriter>();
};

} // namespace swivra
