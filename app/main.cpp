// Swivra: the switcher HUD, the Dock preview strip and the services behind them, over the desktop
// SWIVRA_PLATFORM names. The application takes no command-line options.

#include "app/overlays/AltTabOverlayController.h"
#include "app/overlays/DockPreviewController.h"
#include "app/panels/StudioPanels.h"
#include "app/platform/DesktopPlatformFactory.h"
#include "app/platform/SimDemoTour.h"
#include "app/viewmodel/TabStudioDependencies.h"
#include "app/viewmodel/TabStudioViewModel.h"
#include "backends/sim/SimDesktop.h"
#include "core/async/QtScheduler.h"
#include "core/async/SerialExecutor.h"
#include "core/async/ThreadPoolExecutor.h"
#include "platform/DesktopPlatform.h"

#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <csignal>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(SwivraPlugin)

using namespace swivra;

namespace {

// Ctrl-C and a polite kill end the event loop, so that the recency file is flushed on the way out.
void quitOnSignals()
{
    const auto handler = [](int) { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); };
    std::signal(SIGINT, handler);
    std::signal(SIGTERM, handler);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Swivra"));
    QGuiApplication::setOrganizationName(QStringLiteral("Calderra"));
    // The panels come and go; the application lives until it is told to quit.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    quitOnSignals();

    QtScheduler scheduler;
    ThreadPoolExecutor accessibilityExecutor(scheduler, 8);
    SerialExecutor thumbnailExecutor(scheduler);
    SerialExecutor utilityExecutor(scheduler);

    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    DesktopPlatformFactory::Result platform = DesktopPlatformFactory::create(scheduler, environment);
    if (!platform) {
        std::fprintf(stderr, "swivra: %s\n", qPrintable(platform.error()));
        return 1;
    }
    const std::shared_ptr<DesktopPlatform> desktop = platform.value();

    QQmlEngine engine;
    StudioPanels panels(engine, desktop->displays());
    auto viewModel = std::make_unique<TabStudioViewModel>(TabStudioDependencies {
        .platform = *desktop,
        .scheduler = scheduler,
        .accessibilityExecutor = accessibilityExecutor,
        .thumbnailExecutor = thumbnailExecutor,
        .utilityExecutor = utilityExecutor,
        .configStore = TabConfigStore(),
        .logger = nullptr,
        .makeSwitcherOverlay
        = [&panels](const SwitcherOverlayParts &parts) { return panels.makeSwitcherOverlay(parts); },
        .makeDockPreviewOverlay
        = [&panels](const DockPreviewOverlayParts &parts) { return panels.makeDockPreviewOverlay(parts); },
    });

    std::unique_ptr<SimDemoTour> tour;
    if (environment.contains(QString::fromLatin1(SimDemoTour::environmentVariable))) {
        if (auto simulated = std::dynamic_pointer_cast<SimDesktop>(desktop)) {
            tour = std::make_unique<SimDemoTour>(
                simulated, environment.value(QString::fromLatin1(SimDemoTour::environmentVariable)));
            // SWIVRA_SIM_DEMO_PERIOD: milliseconds between tours; 0 for one tour.
            const int period
                = environment.value(QStringLiteral("SWIVRA_SIM_DEMO_PERIOD"), QStringLiteral("9000")).toInt();
            tour->start(2000, period);
        }
    }

    const int status = QGuiApplication::exec();
    tour.reset();
    // The view model flushes what it must keep and lets its panels go while the engine lives.
    viewModel.reset();
    return status;
}
