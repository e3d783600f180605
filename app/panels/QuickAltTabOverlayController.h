#pragma once

#include "app/overlays/AltTabOverlayController.h"
#include "app/panels/QuorOverlayPanel.h"
#include "app/viewmodel/StudioOverlayParts.h"

#include <QPointer>
#include <QQuickItem>
#include <memory>

class QQmlEngine;

namespace swivra {

class Displays;
class SwitcherPanelActions;

// The switcher HUD on screen: one panel with the HUD's view, built and rendered once when the
// controller is made and reused by every session, so opening costs a resize, a move and a fade.
// The panel is placed in the middle of the display under the pointer, 18 points above centre.
// Main thread only.
class QuickAltTabOverlayController final : public AltTabOverlayController
{
public:
    static constexpr int fadeDurationMs = 110;
    static constexpr int resizeDurationMs = 140;

    QuickAltTabOverlayController(const SwitcherOverlayParts &parts, Displays &displays, QQmlEngine &engine);
    ~QuickAltTabOverlayController() override;

    void show(bool activateForTyping) override;
    void updateLayoutIfVisible() override;
    bool hasPanel() const override { return true; }
    void orderOutPanel() override;

    QuorOverlayPanel &panel() { return *panelWindow; }
    QQuickItem *view() const { return viewItem; }
    // The size the panel wants for the session as it is now.
    QSizeF computedPanelSize() const;

private:
    SwitcherOverlayParts parts;
    Displays &displays;
    std::unique_ptr<QuorOverlayPanel> panelWindow;
    std::unique_ptr<SwitcherPanelActions> actions;
    QPointer<QQuickItem> viewItem;
};

} // namespace swivra
