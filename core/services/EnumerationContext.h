#pragma once

#include "core/model/TabWindowItem.h"
#include "core/services/RunningAppSnapshot.h"
#include "core/services/ScreenGeometry.h"
#include "core/services/ScreenSnapshot.h"

#include <QList>

namespace swivra {

// What one pass over the window server found: the applications whose windows count, the
// displays, and the windows the server lists.
struct EnumerationContext
{
    // The candidate applications in the workspace's order; at most one per pid.
    QList<RunningAppSnapshot> apps;
    QList<ScreenSnapshot> screens;
    QList<TabWindowItem> windows;
    // Converts between window frames (y down) and screen frames (y up).
    double primaryHeight = ScreenGeometry::defaultPrimaryHeight;

    // The candidate with that pid, or null.
    const RunningAppSnapshot *app(qint32 pid) const
    {
        for (const RunningAppSnapshot &candidate : apps) {
            if (candidate.pid == pid)
                return &candidate;
        }
        return nullptr;
    }
};

} // namespace swivra
