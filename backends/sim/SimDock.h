#pragma once

#include "backends/sim/SimDockItem.h"

#include <QList>

namespace swivra {

// The Dock of the simulated desktop: an application "com.apple.dock" whose accessibility tree
// holds one element per item, laid out along one edge of the primary display.
struct SimDock
{
    enum class Edge { bottom, left, right };

    // The Dock process; 0 picks a free pid.
    qint32 pid = 0;
    Edge edge = Edge::bottom;
    // Points per icon tile; items are square.
    double tileSize = 48;
    QList<SimDockItem> items;

    friend bool operator==(const SimDock &, const SimDock &) = default;
};

} // namespace swivra
