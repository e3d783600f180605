#pragma once

// A simulated desktop for the service tests: the manual clock, one 1440 × 900 primary display,
// and the desktop's permissions installed process-wide for the services' permission checks.

#include "backends/sim/SimDesktop.h"
#include "core/async/ManualScheduler.h"
#include "kit/system/QuorPermissionCenter.h"
#include "platform/Permissions.h"

#include <chrono>
#include <memory>

using namespace swivra;

struct ServiceDesktop
{
    ServiceDesktop()
    {
        desktop->addScreen(QRectF(0, 0, 1440, 900));
        previousPermissions = QuorPermissionCenter::install(desktop->sharedPort(desktop->permissions()));
    }
    ~ServiceDesktop() { QuorPermissionCenter::install(previousPermissions); }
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
    std::shared_ptr<Permissions> previousPermissions;
};
