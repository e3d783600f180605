#pragma once

// A simulated desktop for the service tests: the manual clock and one 1440 × 900 primary display.
// The services under test take the desktop (the root) or its ports from it.

#include "backends/sim/SimDesktop.h"
#include "testing/ManualScheduler.h"

#include <chrono>
#include <memory>

using namespace swivra;

struct ServiceDesktop
{
    ServiceDesktop() { desktop->addScreen(QRectF(0, 0, 1440, 900)); }
    ServiceDesktop(const ServiceDesktop &) = delete;
    ServiceDesktop &operator=(const ServiceDesktop &) = delete;

    // Runs the clock, due callbacks first, until `done` answers true or nothing is left to run.
    template<typename Done> void runUntil(Done done)
    {
        while (!done()) {
            if (clock.runPending() > 0)
                continue;
            const auto next = clock.nextDueTime();
            if (!next)
                return;
            clock.advance(*next - clock.uptime());
        }
    }

    // Everything that is due now or later.
    void runAll()
    {
        runUntil([] { return false; });
    }

    std::chrono::milliseconds now() const { return clock.uptime(); }

    ManualScheduler clock { std::chrono::milliseconds(1000) };
    std::shared_ptr<SimDesktop> desktop = SimDesktop::create(clock);
};
