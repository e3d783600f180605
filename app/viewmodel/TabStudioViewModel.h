#pragma once

#include "app/viewmodel/StudioContext.h"
#include "app/viewmodel/StudioDockPreview.h"
#include "app/viewmodel/StudioExplorer.h"
#include "app/viewmodel/StudioServices.h"
#include "app/viewmodel/StudioShared.h"
#include "app/viewmodel/StudioSwitcher.h"
#include "app/viewmodel/StudioToasts.h"
#include "app/viewmodel/StudioWindowActions.h"
#include "app/viewmodel/TabStudioDependencies.h"
#include "app/viewmodel/TabStudioTab.h"
#include "core/config/TabConfigStore.h"
#include "kit/system/QuorLaunchAtLogin.h"
#include "kit/system/QuorPermissionCenter.h"

#include <QMetaObject>
#include <QObject>
#include <functional>
#include <memory>

namespace swivra {

class AltTabEventTapService;
class DockHoverService;
class QuorGlobalHotkeyManager;
class WindowControlService;
class WindowEnumeratorService;
class WindowThumbnailService;

// The one controller of the application, as a thin root over its parts: it owns the window
// services, the configuration store, the two overlay controllers and the parts, runs the start-up
// sequence and the teardown, and keeps the studio window's own view state. Views bind to the parts
// through its constant properties (`switcher.selectedSwitcherIndex`, `shared.windows`, …); each
// overlay controller receives only the part it shows.
//
// Main thread only: every operation, every property and every continuation of its parts'
// background work (which they cancel when they go away).
class TabStudioViewModel final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(StudioShared *shared READ sharedPart CONSTANT)
    Q_PROPERTY(StudioSwitcher *switcher READ switcherPart CONSTANT)
    Q_PROPERTY(StudioDockPreview *dockPreview READ dockPreviewPart CONSTANT)
    Q_PROPERTY(StudioExplorer *explorer READ explorerPart CONSTANT)
    Q_PROPERTY(StudioServices *services READ servicesPart CONSTANT)
    Q_PROPERTY(StudioToasts *toasts READ toastsPart CONSTANT)
    Q_PROPERTY(StudioWindowActions *windowActions READ windowActionsPart CONSTANT)
    Q_PROPERTY(QString selectedTab READ selectedTabRawValue WRITE setSelectedTabRawValue NOTIFY selectedTabChanged)
    Q_PROPERTY(bool isVersionLogsSheetPresented READ isVersionLogsSheetPresented WRITE setVersionLogsSheetPresented
            NOTIFY isVersionLogsSheetPresentedChanged)

public:
    static constexpr int thumbnailCacheEntries = 40;
    static constexpr double thumbnailCacheSeconds = 4;
    // Posted by the application shell when the user reopens the application with no window.
    static inline const QString quorReopenStudioWindow = QStringLiteral("com.calderra.reopenStudioWindow");

    // The start-up sequence: loads the configuration and recency state, creates the services, the
    // parts and the overlays, wires them, checks permissions, starts the first enumeration and
    // the refresh loop.
    explicit TabStudioViewModel(TabStudioDependencies dependencies, QObject *parent = nullptr);
    ~TabStudioViewModel() override;

    // ---- The parts ----
    StudioShared &shared() const { return *sharedValue; }
    StudioSwitcher &switcher() const { return *switcherValue; }
    StudioDockPreview &dockPreview() const { return *dockPreviewValue; }
    StudioExplorer &explorer() const { return *explorerValue; }
    StudioServices &services() const { return *servicesValue; }
    StudioToasts &toasts() const { return *toastsValue; }
    StudioWindowActions &windowActions() const { return *windowActionsValue; }

    // ---- The studio window's view state ----
    TabStudioTab selectedTab() const { return selectedTabValue; }
    void setSelectedTab(TabStudioTab tab);
    bool isVersionLogsSheetPresented() const { return versionLogsSheetPresented; }
    void setVersionLogsSheetPresented(bool presented);
    // Stores the action that opens the studio window and runs it whenever the application shell
    // asks to reopen it.
    void bindStudioWindowOpener(std::function<void()> opener);

    // ---- Services ----
    const TabConfigStore &configStore() const { return store; }
    WindowEnumeratorService &enumerator() const { return *enumeratorService; }
    WindowThumbnailService &thumbnailService() const { return *thumbnailer; }
    WindowControlService &controlService() const { return *control; }
    AltTabEventTapService &altTabTap() const { return *tap; }
    DockHoverService &dockHover() const { return *dockHoverService; }
    AltTabOverlayController *switcherOverlay() const { return switcherOverlayController.get(); }
    DockPreviewController *dockPreviewOverlay() const { return dockPreviewOverlayController.get(); }

Q_SIGNALS:
    void selectedTabChanged();
    void isVersionLogsSheetPresentedChanged();

private:
    StudioShared *sharedPart() const { return sharedValue.get(); }
    StudioSwitcher *switcherPart() const { return switcherValue.get(); }
    StudioDockPreview *dockPreviewPart() const { return dockPreviewValue.get(); }
    StudioExplorer *explorerPart() const { return explorerValue.get(); }
    StudioServices *servicesPart() const { return servicesValue.get(); }
    StudioToasts *toastsPart() const { return toastsValue.get(); }
    StudioWindowActions *windowActionsPart() const { return windowActionsValue.get(); }
    QString selectedTabRawValue() const { return rawValue(selectedTabValue); }
    void setSelectedTabRawValue(const QString &raw);

    // Declared in the order they are built; they go in reverse, the parts before the services
    // their continuations use.
    std::shared_ptr<QuorAppLogger> logger;
    TabConfigStore store;
    // The desktop's facts, and its permissions and login item seen through the kit.
    QuorPermissionCenter permissionCenter;
    QuorLaunchAtLogin loginItem;
    std::unique_ptr<WindowEnumeratorService> enumeratorService;
    std::unique_ptr<WindowThumbnailService> thumbnailer;
    std::unique_ptr<WindowControlService> control;
    std::unique_ptr<AltTabEventTapService> tap;
    std::unique_ptr<DockHoverService> dockHoverService;
    std::unique_ptr<QuorGlobalHotkeyManager> hotkeyManager;
    std::unique_ptr<StudioContext> context;
    std::unique_ptr<StudioToasts> toastsValue;
    std::unique_ptr<StudioShared> sharedValue;
    std::unique_ptr<StudioSwitcher> switcherValue;
    std::unique_ptr<StudioDockPreview> dockPreviewValue;
    std::unique_ptr<StudioExplorer> explorerValue;
    std::unique_ptr<StudioServices> servicesValue;
    std::unique_ptr<StudioWindowActions> windowActionsValue;
    std::unique_ptr<AltTabOverlayController> switcherOverlayController;
    std::unique_ptr<DockPreviewController> dockPreviewOverlayController;

    TabStudioTab selectedTabValue = TabStudioTab::explorer;
    bool versionLogsSheetPresented = false;
    std::function<void()> studioWindowOpener;
    QMetaObject::Connection reopenWindowObserver;
};

} // namespace swivra
