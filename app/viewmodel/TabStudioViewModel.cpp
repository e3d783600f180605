// The root of the studio view model: start-up, teardown, and the studio window's own state.
#include "app/viewmodel/TabStudioViewModel.h"

#include "app/overlays/AltTabOverlayController.h"
#include "app/overlays/DockPreviewController.h"
#include "app/viewmodel/StudioPropertyAssign.h"
#include "core/async/Scheduler.h"
#include "core/services/AltTabEventTapService.h"
#include "core/services/DockHoverService.h"
#include "core/services/WindowControlService.h"
#include "core/services/WindowEnumeratorService.h"
#include "core/services/WindowThumbnailService.h"
#include "kit/foundation/QuorNotificationCenter.h"
#include "kit/logging/QuorAppLogger.h"
#include "kit/system/QuorGlobalHotkeyManager.h"
#include "platform/DesktopPlatform.h"

#include <QPointer>

namespace swivra {

// Members are built in declaration order, so store, permissionCenter and loginItem exist before
// the body runs. The body then builds the services, the context that lends them out, the parts and
// the overlays, and only then starts everything.
TabStudioViewModel::TabStudioViewModel(TabStudioDependencies dependencies, QObject *parent)
    : QObject(parent)
    , store(dependencies.configStore)
    , permissionCenter(dependencies.platform)
    , loginItem(dependencies.platform.loginItem())
{
    DesktopPlatform &platform = dependencies.platform;
    Scheduler &scheduler = dependencies.scheduler;
    // A logger supplied by the dependencies takes precedence; without one, the shared logger named
    // "Swivra" is used.
    logger = dependencies.logger ? dependencies.logger : QuorAppLogger::shared(QStringLiteral("Swivra"));
    enumeratorService
        = std::make_unique<WindowEnumeratorService>(platform, scheduler, dependencies.accessibilityExecutor);
    thumbnailer = std::make_unique<WindowThumbnailService>(platform.screenCapture(), platform.permissions(), scheduler,
        dependencies.thumbnailExecutor, thumbnailCacheEntries, thumbnailCacheSeconds);
    control = std::make_unique<WindowControlService>(
        platform.workspace(), platform.accessibility(), platform.permissions(), scheduler);
    tap = std::make_unique<AltTabEventTapService>(platform.eventTapHost(), platform.permissions(), scheduler);
    dockHoverService = std::make_unique<DockHoverService>(platform, scheduler);
    // Hotkey callbacks are handed to the scheduler through post, so they run as later tasks on the
    // scheduler rather than inside the hotkey host's own call.
    hotkeyManager = std::make_unique<QuorGlobalHotkeyManager>(platform.hotkeyHost(),
        [scheduler = &scheduler](std::function<void()> task) { scheduler->post(std::move(task)); });

    // The context holds references to the services just built and to members of this object. Its
    // part and overlay pointers are filled in below as each one comes into being.
    context.reset(new StudioContext { .workspace = platform.workspace(),
        .displays = platform.displays(),
        .eventMonitors = platform.eventMonitors(),
        .scheduler = scheduler,
        .utilityExecutor = dependencies.utilityExecutor,
        .enumerator = *enumeratorService,
        .thumbnailService = *thumbnailer,
        .controlService = *control,
        .altTabTap = *tap,
        .dockHover = *dockHoverService,
        .hotkeyManager = *hotkeyManager,
        .logger = *logger,
        .configStore = store,
        .permissionCenter = permissionCenter,
        .loginItem = loginItem,
        .studioWindows = dependencies.studioWindows,
        .runTool = dependencies.runTool });

    // The configuration and the recent-use state load with the shared part, the login item's
    // state with the services part.
    toastsValue = std::make_unique<StudioToasts>(scheduler, this);
    // Each part is stored in the context as soon as it is built and before the next is made. A
    // part's constructor can therefore reach, through the context, the parts built before it, but
    // not those after it.
    context->toasts = toastsValue.get();
    sharedValue = std::make_unique<StudioShared>(*context, this);
    context->shared = sharedValue.get();
    switcherValue = std::make_unique<StudioSwitcher>(*context, this);
    context->switcher = switcherValue.get();
    dockPreviewValue = std::make_unique<StudioDockPreview>(*context, this);
    context->dockPreview = dockPreviewValue.get();
    explorerValue = std::make_unique<StudioExplorer>(*context, this);
    context->explorer = explorerValue.get();
    servicesValue = std::make_unique<StudioServices>(*context, this);
    context->services = servicesValue.get();
    windowActionsValue = std::make_unique<StudioWindowActions>(*context, this);
    context->windowActions = windowActionsValue.get();

    // Each factory gets references to only the parts its overlay shows. Without a factory the
    // controller stays null and so does the context's pointer, which callers such as
    // removeFromLists check before use.
    if (dependencies.makeSwitcherOverlay) {
        switcherOverlayController = dependencies.makeSwitcherOverlay(
            { .switcher = *switcherValue, .windowActions = *windowActionsValue, .shared = *sharedValue });
    }
    if (dependencies.makeDockPreviewOverlay) {
        dockPreviewOverlayController = dependencies.makeDockPreviewOverlay(
            { .dockPreview = *dockPreviewValue, .windowActions = *windowActionsValue, .shared = *sharedValue });
    }
    context->switcherOverlay = switcherOverlayController.get();
    context->dockPreviewOverlay = dockPreviewOverlayController.get();

    // The services are started only after every part and overlay is wired, so anything they
    // trigger finds the whole graph in place. Permissions are refreshed before the first
    // enumeration, which runs with prefetch on.
    servicesValue->configureEventServices();
    servicesValue->registerGlobalHotkeys();
    servicesValue->observeWorkspaceNotifications();
    servicesValue->refreshPermissions(false);
    sharedValue->refreshWindows(true);
    sharedValue->startLightweightRefreshLoop();

    // The start-up log line records whether the Alt-Tab tap and the Dock hover service came up
    // active.
    const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    logger->info(QStringLiteral("Swivra initialized (⌥Tab tap: ") % flag(servicesValue->isAltTabTapActive())
            % QStringLiteral(", Dock hover: ") % flag(servicesValue->isDockHoverActive()) % QStringLiteral(")"),
        QStringLiteral("lifecycle"));
}

TabStudioViewModel::~TabStudioViewModel()
{
    QUOR_ASSERT_MAIN_THREAD();
    // Only the reopen observer is dropped by hand; everything else goes through member destruction
    // in reverse declaration order. A reopen task already posted still checks its QPointer.
    if (reopenWindowObserver)
        QObject::disconnect(reopenWindowObserver);
    // The parts go before the services (member order): their task slots cancel every pending
    // continuation, and the services part silences the services' callbacks.
}

void TabStudioViewModel::setSelectedTab(TabStudioTab tab)
{
    studioAssign(this, selectedTabValue, tab, &TabStudioViewModel::selectedTabChanged);
}

void TabStudioViewModel::setSelectedTabRawValue(const QString &raw)
{
    // Text that names no tab leaves the current selection unchanged.
    if (const std::optional<TabStudioTab> tab = tabStudioTabFromRawValue(raw))
        setSelectedTab(*tab);
}

void TabStudioViewModel::setVersionLogsSheetPresented(bool presented)
{
    studioAssign(this, versionLogsSheetPresented, presented, &TabStudioViewModel::isVersionLogsSheetPresentedChanged);
}

// The opener is replaced on every call, but the observer is registered only once. The handler
// reads studioWindowOpener when it runs, so the newest opener is the one used.
void TabStudioViewModel::bindStudioWindowOpener(std::function<void()> opener)
{
    QUOR_ASSERT_MAIN_THREAD();
    studioWindowOpener = std::move(opener);
    if (reopenWindowObserver)
        return;
    reopenWindowObserver = QuorNotificationCenter::defaultCenter().observe(
        quorReopenStudioWindow, this, [self = QPointer(this), scheduler = &context->scheduler](const QVariant &) {
            // The notification does not open the window directly; it posts a task. When that task
            // runs it checks that this object still exists and still has an opener.
            scheduler->post([self] {
                if (self && self->studioWindowOpener)
                    self->studioWindowOpener();
            });
        });
}

} // namespace swivra
