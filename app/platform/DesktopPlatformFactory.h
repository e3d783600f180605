#pragma once

#include "kit/foundation/QuorResult.h"

#include <QProcessEnvironment>
#include <QString>
#include <memory>

namespace swivra {

class DesktopPlatform;
class Scheduler;

// The one place that picks the desktop the application runs on. SWIVRA_PLATFORM names the
// backend: "x11", the X server that DISPLAY names; "sim", the simulated desktop. Unset or empty:
// the X server when DISPLAY names one that answers, else the simulated desktop. For "sim",
// SWIVRA_SIM_SCENARIO names a scenario file, else the sample desktop that ships with it.
//
// The root answered owns its backend. The scheduler must outlive it.
class DesktopPlatformFactory
{
public:
    static inline const char *const platformVariable = "SWIVRA_PLATFORM";
    static inline const QString simulated = QStringLiteral("sim");
    static inline const QString x11 = QStringLiteral("x11");

    // Why no desktop could be made, in words for the person who started the application.
    using Result = QuorResult<std::shared_ptr<DesktopPlatform>, QString>;

    DesktopPlatformFactory() = delete;

    static Result create(
        Scheduler &scheduler, const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
};

} // namespace swivra
