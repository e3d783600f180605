#include "app/platform/DesktopPlatformFactory.h"

#include "backends/sim/SimScenario.h"
#include "platform/DesktopPlatform.h"

namespace swivra {

DesktopPlatformFactory::Result DesktopPlatformFactory::create(
    Scheduler &scheduler, const QProcessEnvironment &environment)
{
    const QString name = environment.value(QString::fromLatin1(platformVariable)).trimmed();
    if (name.isEmpty() || name.compare(simulated, Qt::CaseInsensitive) == 0) {
        const QString scenario = environment.value(QString::fromLatin1(SimScenario::environmentVariable));
        auto desktop = scenario.isEmpty() ? SimScenario::builtIn(scheduler) : SimScenario::load(scenario, scheduler);
        if (!desktop)
            return Result::failure(QStringLiteral("The simulated desktop's scenario ")
                + (scenario.isEmpty() ? QStringLiteral("(built in)") : scenario)
                + QStringLiteral(" could not be loaded: ") + desktop.error().message());
        return std::shared_ptr<DesktopPlatform>(std::move(desktop).value());
    }
    return Result::failure(QStringLiteral("Unknown desktop platform \"") + name + QStringLiteral("\" in ")
        + QString::fromLatin1(platformVariable) + QStringLiteral(" (available: ") + simulated + QStringLiteral(")"));
}

} // namespace swivra
