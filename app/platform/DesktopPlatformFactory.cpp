/*
 * Picks and builds the desktop backend from the environment. An explicit x11 name, or an unset
 * name with a non-empty DISPLAY, tries the X server first. If that fails and no name was given,
 * control falls through to the simulated desktop, which loads the scenario file or the built-in
 * sample. Any other name fails with the list of known names.
 */
#include "app/platform/DesktopPlatformFactory.h"

#include "backends/sim/SimScenario.h"
#include "backends/x11/X11Desktop.h"
#include "platform/DesktopPlatform.h"

namespace swivra {

DesktopPlatformFactory::Result DesktopPlatformFactory::create(
    Scheduler &scheduler, const QProcessEnvironment &environment)
{
    const QString name = environment.value(QString::fromLatin1(platformVariable)).trimmed();
    const QString display = environment.value(QStringLiteral("DISPLAY"));
    // The name is trimmed and compared case-insensitively, so " X11 " also selects the X server.
    if (name.compare(x11, Qt::CaseInsensitive) == 0 || (name.isEmpty() && !display.isEmpty())) {
        X11Desktop::Options options;
        options.displayName = display.toLocal8Bit();
        // An explicit x11 with an empty DISPLAY never tries to connect; it fails just below, with
        // an empty display name in the message.
        if (auto desktop = display.isEmpty() ? nullptr : X11Desktop::connect(scheduler, options))
            return std::shared_ptr<DesktopPlatform>(std::move(desktop));
        if (!name.isEmpty())
            return Result::failure(QStringLiteral("No X server answers on the display \"") + display
                + QStringLiteral("\" (DISPLAY) for ") + QString::fromLatin1(platformVariable) + QStringLiteral("=x11"));
    }
    // Also reached with an empty name after the X server did not answer, so an unset variable
    // always ends in some desktop or a scenario error.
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
        + QString::fromLatin1(platformVariable) + QStringLiteral(" (available: ") + simulated + QStringLiteral(", ")
        + x11 + QStringLiteral(")"));
}

} // namespace swivra
