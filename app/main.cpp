// Swivra: the switcher HUD, the Dock preview strip, the tray item and the services behind them,
// over the desktop SWIVRA_PLATFORM names. The application takes no command-line options; a second
// start hands over to the running one, which comes forward, and ends.

#include "app/overlays/AltTabOverlayController.h"
#include "app/overlays/DockPreviewController.h"
#include "app/panels/StudioPanels.h"
#include "app/platform/DesktopPlatformFactory.h"
#include "app/platform/SimDemoTour.h"
#include "app/shell/MenuBarActions.h"
#include "app/shell/MenuBarPopover.h"
#include "app/shell/SingleInstance.h"
#include "app/shell/TrayItem.h"
#include "app/shell/XServerLoss.h"
#include "app/studio/StudioViewActions.h"
#include "app/studio/StudioWindow.h"
#include "app/viewmodel/StudioShared.h"
#include "app/viewmodel/TabStudioDependencies.h"
#include "app/viewmodel/TabStudioViewModel.h"
#include "backends/sim/SimDesktop.h"
#include "core/async/QtScheduler.h"
#include "core/async/SerialExecutor.h"
#include "core/async/ThreadPoolExecutor.h"
#include "kit/foundation/QuorBundle.h"
#include "kit/foundation/QuorStandardDesktopServices.h"
#include "kit/foundation/QuorStandardPasteboard.h"
#include "kit/localization/QuorLocalizationLocations.h"
#include "kit/logging/QuorAppLogger.h"
#include "kit/logging/QuorAppVersion.h"
#include "platform/DesktopPlatform.h"
#include "platform/Pasteboard.h"

#include <QApplication>
#include <QDir>
#include <QProcessEnvironment>
#include <QQmlEngine>
#include <QSysInfo>
#include <QTimer>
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

// Where this program finds what an installation puts on disk.
int selfCheck()
{
    const std::optional<QString> releaseLog
        = QuorBundle::main().pathForResource(QStringLiteral("release-log"), QStringLiteral("jsonl"));
    const QString packs = QuorLocalizationLocations::platform().resourceDirectory;
    std::printf("release log: %s\n", releaseLog ? qPrintable(*releaseLog) : "(none)");
    std::printf("translation packs: %s%s\n", qPrintable(packs), QDir(packs).exists() ? "" : " (missing)");
    const bool onDisk = releaseLog && !releaseLog->startsWith(QLatin1Char(':'));
    return onDisk && QDir(packs).exists() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Swivra"));
    QApplication::setOrganizationName(QStringLiteral("Calderra"));
    // The panels and the studio window come and go; the application lives until it is told to quit.
    QApplication::setQuitOnLastWindowClosed(false);

    // SWIVRA_SELF_CHECK=1: say where the resources on disk are found, and end (0: all found).
    if (qEnvironmentVariable("SWIVRA_SELF_CHECK") == QLatin1String("1"))
        return selfCheck();

    const std::unique_ptr<SingleInstance> instance = SingleInstance::claim(SingleInstance::defaultSocketPath());
    if (!instance) {
        std::printf("swivra: already running; asked it to come forward\n");
        return 0;
    }
    quitOnSignals();
    endAtOnceWhenTheXServerGoes();

    const QuorAppVersion version = QuorAppVersion::current();
    const std::shared_ptr<QuorAppLogger> logger = QuorAppLogger::shared(QStringLiteral("Swivra"));
    logger->info(QStringLiteral("Swivra ") + version.detailedDisplay() + QStringLiteral(" launched (")
            + QSysInfo::prettyProductName() + QStringLiteral(")"),
        QStringLiteral("lifecycle"));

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
    // The kit's operations that carry no port of their own (the web feedback page, the feedback
    // form's paste, the version sheet's Copy and Folder) reach this desktop; until now they met a
    // stand-in that refuses everything.
    QuorStandardDesktopServices::install(std::shared_ptr<DesktopServices>(desktop, &desktop->desktopServices()));
    QuorStandardPasteboard::install(std::shared_ptr<Pasteboard>(desktop, &desktop->pasteboard()));

    QQmlEngine engine;
    StudioPanels panels(engine, desktop->displays());
    // Made before the view model, which knows it as the studio-window presence.
    StudioWindow studioWindow(engine, scheduler);
    auto viewModel = std::make_unique<TabStudioViewModel>(TabStudioDependencies {
        .platform = *desktop,
        .scheduler = scheduler,
        .accessibilityExecutor = accessibilityExecutor,
        .thumbnailExecutor = thumbnailExecutor,
        .utilityExecutor = utilityExecutor,
        .configStore = TabConfigStore(),
        .logger = logger,
        .makeSwitcherOverlay
        = [&panels](const SwitcherOverlayParts &parts) { return panels.makeSwitcherOverlay(parts); },
        .makeDockPreviewOverlay
        = [&panels](const DockPreviewOverlayParts &parts) { return panels.makeDockPreviewOverlay(parts); },
        .studioWindows = &studioWindow,
    });
    studioWindow.attach(*viewModel);

    // Opens the studio window, or brings it forward (the tray, a second start, the reopen notice).
    const std::function<void()> openStudio = [&studioWindow] { studioWindow.open(); };
    viewModel->bindStudioWindowOpener(openStudio);
    QObject::connect(instance.get(), &SingleInstance::reopenRequested, &application, openStudio);
    const std::function<void()> quit = [] { QCoreApplication::quit(); };
    auto menuBarActions = std::make_unique<MenuBarActions>(*viewModel, openStudio, quit);
    menuBarActions->setFeedbackFormOpener([&studioWindow] {
        studioWindow.open();
        if (StudioViewActions *actions = studioWindow.actions())
            actions->setFeedbackSheetPresented(true);
    });
    auto popover = std::make_unique<MenuBarPopover>(*viewModel, *menuBarActions, engine);
    auto tray = std::make_unique<TrayItem>(*viewModel, *popover, *logger, openStudio, quit);

    std::unique_ptr<SimDemoTour> tour;
    if (environment.contains(QString::fromLatin1(SimDemoTour::environmentVariable))) {
        if (auto simulated = std::dynamic_pointer_cast<SimDesktop>(desktop)) {
            tour = std::make_unique<SimDemoTour>(
                simulated, environment.value(QString::fromLatin1(SimDemoTour::environmentVariable)));
            // SWIVRA_SIM_DEMO_PERIOD: milliseconds between tours; 0 for one tour.
            tour->start(
                2000, environment.value(QStringLiteral("SWIVRA_SIM_DEMO_PERIOD"), QStringLiteral("9000")).toInt());
        }
    }

    // The studio window comes forward shortly after launch, unless SWIVRA_START_HIDDEN=1 asks to
    // start in the tray (a login item, a measurement of the idle application).
    if (qEnvironmentVariable("SWIVRA_START_HIDDEN") != QLatin1String("1"))
        QTimer::singleShot(100, &studioWindow, [&studioWindow] { studioWindow.open(); });

    const int status = QApplication::exec();
    tour.reset();
    // What must be kept is written before anything goes; the view model then lets its panels go
    // while the engine they live on still exists.
    viewModel->shared().flushMRUSaveIfNeeded();
    // Everything that shows the view model goes before it.
    tray.reset();
    popover.reset();
    menuBarActions.reset();
    studioWindow.detach();
    viewModel.reset();
    QuorStandardPasteboard::install(nullptr);
    QuorStandardDesktopServices::install(nullptr);
    return status;
}
