#pragma once

#include <QMutex>
#include <QtGlobal>
#include <functional>

namespace swivra {

// Keeps the writes of successive snapshots of one file in order when they run on different
// threads: the debounced write of the recency state runs in the background, while the flush at
// termination writes at once on the main thread. Whichever finishes last, an older snapshot never
// replaces a newer one on disk.
//
// `nextGeneration` on the main thread, in the order the snapshots are taken; `write` on any
// thread.
class OrderedSnapshotWriter
{
public:
    quint64 nextGeneration() { return ++issued; }

    // Runs `save` unless a snapshot of a later generation is already written; answers what `save`
    // answered, or true when it was skipped as outdated.
    bool write(quint64 generation, const std::function<bool()> &save)
    {
        QMutexLocker locker(&lock);
        if (generation <= written)
            return true;
        const bool saved = save();
        written = generation;
        return saved;
    }

private:
    QMutex lock;
    quint64 issued = 0;
    quint64 written = 0;
};

} // namespace swivra
