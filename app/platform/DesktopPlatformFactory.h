#pragma once

#include "kit/foundation/QuorResult.h"

#include <QProcessEnvironment>
#include <QString>
#include <memory>

namespace swivra {

class DesktopPlatform;
class Scheduler;

// The one place that picks the desktop the application runs on. SWIVRA_PLATFORM names the
// backend ("sim", the simulated desktop, also when the variable is unset or empty); for "sim",
// SWIVRA_SIM_SCENARIO names a scenario file, else the sample desktop that ships with it.
//
// The root answered owns its backend. The scheduler must outlive it.
class DesktopPlatformFactory
{
public:
    static inline const char *const platformVariable = "SWIVRA_PLATFORM";
    static inline const QString simulated = QStringLiteral("sim");

    // Why no desktop could be made, in words for the person who started the application.
    using Result = QuorResult<std::shared_ptr<DesktopPlatform>, QString>;

    DesktopPlatformFactory() = delete;

    static Result create(
        Scheduler &scheduler, const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
};

} // namespace swivra
