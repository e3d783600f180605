#pragma once

#include "app/overlays/DockPreviewController.h"
#include "app/panels/QuorOverlayPanel.h"
#include "app/viewmodel/StudioOverlayParts.h"

#include <QPointer>
#include <QQuickItem>
#include <memory>

class QQmlEngine;

namespace swivra {

class Displays;
class DockStripActions;

// The Dock strip on screen: one panel beside the hovered Dock icon, built and rendered once when
// the controller is made. It never takes keyboard focus. Moving to another icon while the strip
// shows moves it without a new fade. Main thread only.
class QuickDockPreviewController final : public DockPreviewController
{
public:
    static constexpr int fadeDurationMs = 110;

    QuickDockPreviewController(const DockPreviewOverlayParts &parts, Displays &displays, QQmlEngine &engine);
    ~QuickDockPreviewController() override;

    void show(const DockHoverTarget &target, int windowCount) override;
    bool hasPanel() const override { return true; }
    bool isPanelVisible() const override;
    QRectF panelFrame() const override;
    void orderOutPanel() override;

    QuorOverlayPanel &panel() { return *panelWindow; }
    QQuickItem *view() const { return viewItem; }

private:
    DockPreviewOverlayParts parts;
    Displays &displays;
    std::unique_ptr<QuorOverlayPanel> panelWindow;
    std::unique_ptr<DockStripActions> actions;
    QPointer<QQuickItem> viewItem;
};

} // namespace swivra
