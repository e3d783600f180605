#pragma once

#include "backends/sim/SimDesktop.h"
#include "backends/sim/SimScenarioError.h"
#include "kit/foundation/QuorResult.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace swivra {

// Simulated desktops described by JSON scenario files (the format is in backends/sim/README.md).
// A scenario is outside input: every size is capped and every value's type and range is checked,
// and a file that does not fit is refused with the place and the reason, never half-loaded.
class SimScenario
{
public:
    using Result = QuorResult<std::shared_ptr<SimDesktop>, SimScenarioError>;

    // The environment variable that names the scenario of a simulated run.
    static inline const char *const environmentVariable = "SWIVRA_SIM_SCENARIO";
    static constexpr qint64 maximumFileSize = 16 * 1024 * 1024;

    SimScenario() = delete;

    static Result load(const QString &path, Scheduler &scheduler);
    static Result parse(const QByteArray &json, Scheduler &scheduler);
    // The sample desktop that ships with the library.
    static Result builtIn(Scheduler &scheduler);
    // The file named by SWIVRA_SIM_SCENARIO, else the sample desktop.
    static Result fromEnvironment(Scheduler &scheduler);
};

} // namespace swivra
