#include "core/config/TabMRUBookkeeper.h"

#include "kit/foundation/QuorMainThread.h"

namespace swivra {

TabMRUBookkeeper::TabMRUBookkeeper(TabConfigStore store, Scheduler &scheduler, Executor &utilityExecutor)
    : store(std::move(store))
    , scheduler(scheduler)
    , utilityExecutor(utilityExecutor)
    , mru(this->store.loadMRU())
{ }

void TabMRUBookkeeper::recordMRU(const std::optional<QString> &windowID, qint32 pid)
{
    QUOR_ASSERT_MAIN_THREAD();
    mru.record(windowID, pid);
    scheduleDebouncedMRUSave();
}

void TabMRUBookkeeper::scheduleDebouncedMRUSave()
{
    QUOR_ASSERT_MAIN_THREAD();
    unsavedMRUChanges = true;
    mruSaveTask.startAfter(scheduler, mruSaveDelay, [this] {
        if (!unsavedMRUChanges)
            return;
        const TabMRUState snapshot = mru;
        const quint64 generation = mruWriter->nextGeneration();
        unsavedMRUChanges = false;
        // The write runs to its end even when a newer recording supersedes this task; the slot
        // only tells whether a save is still under way.
        mruSaveTask.launch(
            [this, snapshot, generation](const CancellationToken &, auto continuation) {
                // No token for the work: a write that has been handed a snapshot always lands
                // (unless a newer one landed first), whatever happens to the slot.
                utilityExecutor.submit(
                    [store = store, snapshot, generation, writer = mruWriter] {
                        return writer->write(generation, [&] { return store.saveMRU(snapshot); });
                    },
                    std::move(continuation));
            },
            [](bool) {});
    });
}

void TabMRUBookkeeper::flushMRUSaveIfNeeded()
{
    QUOR_ASSERT_MAIN_THREAD();
    mruSaveTask.cancel();
    if (!unsavedMRUChanges)
        return;
    unsavedMRUChanges = false;
    // A background write of an older snapshot may still be running; the writer keeps it from
    // landing after this one.
    (void)mruWriter->write(mruWriter->nextGeneration(), [this] { return store.saveMRU(mru); });
}

} // namespace swivra
