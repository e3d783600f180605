/*
 * Keeps the calling thread's lane pointer; each LaneScope saves the previous pointer and restores
 * it, so nested scopes unwind in order.
 */
#include "backends/sim/SimVirtualTime.h"

namespace swivra {

namespace SimVirtualTime {

namespace {
thread_local std::chrono::milliseconds *lane = nullptr;
} // namespace

std::chrono::milliseconds *currentLane()
{
    return lane;
}

LaneScope::LaneScope(std::chrono::milliseconds *newLane)
    : previous(lane)
{
    lane = newLane;
}

LaneScope::~LaneScope()
{
    lane = previous;
}

} // namespace SimVirtualTime

} // namespace swivra
