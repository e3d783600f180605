#pragma once

#include "app/overlays/AltTabOverlayController.h"
#include "app/overlays/DockPreviewController.h"
#include "app/viewmodel/StudioWindowPresence.h"
#include "app/viewmodel/TabStudioViewModel.h"
#include "backends/sim/SimDesktop.h"
#include "backends/sim/SimTimedExecutor.h"
#include "kit/localization/QuorLanguage.h"
#include "kit/logging/QuorAppLogger.h"
#include "testing/DrainableExecutor.h"
#include "testing/ManualScheduler.h"

#include <QTemporaryDir>
#include <memory>

using namespace swivra;

// Records what the view model asks of the switcher panel.
class RecordingSwitcherOverlay final : public AltTabOverlayController
{
public:
    void show(bool activateForTyping) override
    {
        shows.append(activateForTyping);
        panelCreated = true;
        visible = true;
    }
    void updateLayoutIfVisible() override { layoutUpdates += visible ? 1 : 0; }
    bool hasPanel() const override { return panelCreated; }
    void orderOutPanel() override
    {
        visible = false;
        ++orderOuts;
    }

    QList<bool> shows;
    bool panelCreated = false;
    bool visible = false;
    int layoutUpdates = 0;
    int orderOuts = 0;
};

// Records what the view model asks of the Dock preview panel.
class RecordingDockOverlay final : public DockPreviewController
{
public:
    void show(const DockHoverTarget &target, int windowCount) override
    {
        shows.append({ target, windowCount });
        panelCreated = true;
        visible = true;
    }
    bool hasPanel() const override { return panelCreated; }
    bool isPanelVisible() const override { return visible; }
    QRectF panelFrame() const override { return frame; }
    void orderOutPanel() override
    {
        visible = false;
        ++orderOuts;
    }

    QList<std::pair<DockHoverTarget, int>> shows;
    bool panelCreated = false;
    bool visible = false;
    QRectF frame { 500, 100, 400, 200 };
    int orderOuts = 0;
};

class FakeStudioWindows final : public StudioWindowPresence
{
public:
    bool isStudioWindowOpen() const override { return open; }
    bool open = false;
};

// The titles of a list, in order, for readable comparisons.
inline QStringList titles(const QList<TabWindowItem> &windows)
{
    QStringList result;
    for (const TabWindowItem &window : windows)
        result.append(window.title);
    return result;
}

// A simulated desktop with the manual clock, handed to a view model built on demand. Executors spend their work in the
// desktop's virtual time, so advancing the clock runs enumerations, captures and saves where a real machine would.
class ViewModelHarness
{
public:
    ViewModelHarness()
        : desktop(SimDesktop::create(clock))
        , accessibilityExecutor(clock, 8)
        , thumbnailExecutor(clock, 1)
        , utilityExecutor(clock, 1)
    {
        desktop->addScreen(QRectF(0, 0, 1440, 900));
        QuorLanguage::setCurrent(QuorLanguage::en);
        logger = std::make_shared<QuorAppLogger>(
            QuorAppLogger::Options { .appName = QStringLiteral("Swivra"), .directory = folder.filePath("logs") });
    }

    ~ViewModelHarness() { model.reset(); }

    TabConfigStore store() const { return TabConfigStore(folder.path()); }

    TabStudioViewModel &start()
    {
        DesktopFacts facts = desktop->facts();
        if (facts.accessibilityResetTool)
            facts.accessibilityResetTool->program = resetTool;
        desktop->setFacts(facts);
        TabStudioDependencies dependencies {
            .platform = *desktop,
            .scheduler = clock,
            .accessibilityExecutor = accessibilityExecutor,
            .thumbnailExecutor = thumbnailExecutor,
            .utilityExecutor = holdUtilityWork ? static_cast<Executor &>(heldUtilityExecutor) : utilityExecutor,
            .configStore = store(),
            .logger = logger,
            .makeSwitcherOverlay
            = [this](const SwitcherOverlayParts &parts) -> std::unique_ptr<AltTabOverlayController> {
                switcherOverlayPart = &parts.switcher;
                if (switcherOverlayFactory)
                    return switcherOverlayFactory(parts);
                auto overlay = std::make_unique<RecordingSwitcherOverlay>();
                switcherOverlay = overlay.get();
                return overlay;
            },
            .makeDockPreviewOverlay
            = [this](const DockPreviewOverlayParts &parts) -> std::unique_ptr<DockPreviewController> {
                dockOverlayPart = &parts.dockPreview;
                if (dockOverlayFactory)
                    return dockOverlayFactory(parts);
                auto overlay = std::make_unique<RecordingDockOverlay>();
                dockOverlay = overlay.get();
                return overlay;
            },
            .studioWindows = &studioWindows,
            .runTool = [this](const QuorProcessRunner::Parameters &parameters) { toolRuns.append(parameters); },
        };
        model = std::make_unique<TabStudioViewModel>(std::move(dependencies));
        settle();
        return *model;
    }

    // Runs everything due now, including work that finishes at this moment.
    void settle() { clock.runPending(); }
    void advance(int ms) { clock.advance(std::chrono::milliseconds(ms)); }

    // An application with `titles.size()` windows, added behind every window so far.
    qint32 addApp(const QString &name, const QStringList &titles, int x = 100)
    {
        const qint32 pid = desktop->addApplication(
            { .localizedName = name, .bundleIdentifier = QStringLiteral("com.example.") + name.toLower() });
        for (const QString &title : titles)
            windowNumbers.append(
                desktop->addWindow({ .ownerPID = pid, .title = title, .frame = QRectF(x, 80, 800, 600) }));
        return pid;
    }

    QTemporaryDir folder;
    ManualScheduler clock { std::chrono::milliseconds(1000) };
    std::shared_ptr<SimDesktop> desktop;
    SimTimedExecutor accessibilityExecutor;
    SimTimedExecutor thumbnailExecutor;
    SimTimedExecutor utilityExecutor;
    // With holdUtilityWork set before start(), background writes wait here until the test drains them.
    DrainableExecutor heldUtilityExecutor { clock };
    bool holdUtilityWork = false;
    FakeStudioWindows studioWindows;
    std::shared_ptr<QuorAppLogger> logger;
    // Where the desktop's accessibility reset tool is, when it declares one.
    QString resetTool = QStringLiteral("/nonexistent/reset-tool");
    QList<QuorProcessRunner::Parameters> toolRuns;
    QList<quint32> windowNumbers;
    // Set before start(): the overlays to build instead of the recording ones.
    std::function<std::unique_ptr<AltTabOverlayController>(const SwitcherOverlayParts &)> switcherOverlayFactory;
    std::function<std::unique_ptr<DockPreviewController>(const DockPreviewOverlayParts &)> dockOverlayFactory;
    RecordingSwitcherOverlay *switcherOverlay = nullptr;
    RecordingDockOverlay *dockOverlay = nullptr;
    // The parts the overlays were built from.
    StudioSwitcher *switcherOverlayPart = nullptr;
    StudioDockPreview *dockOverlayPart = nullptr;
    std::unique_ptr<TabStudioViewModel> model;
};
