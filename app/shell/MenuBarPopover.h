#pragma once

#include "app/panels/QuorOverlayPanel.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QQuickItem>
#include <QRect>
#include <memory>

class QQmlEngine;

namespace swivra {

class MenuBarActions;
class TabStudioViewModel;

// The tray item's popover: a panel of its own next to the tray icon, holding the popover view.
// It takes the keyboard while open and closes when it loses it or on Escape. Main thread only.
class MenuBarPopover final
{
public:
    static constexpr int width = 296;

    MenuBarPopover(TabStudioViewModel &viewModel, MenuBarActions &actions, QQmlEngine &engine);
    ~MenuBarPopover();

    // Opens beside `anchor` (the tray icon's rectangle on the desktop; empty: at the pointer),
    // inside the available area of that display.
    void open(const QRect &anchor);
    void close();
    void toggle(const QRect &anchor);
    bool isOpen() const { return panelWindow->isShown(); }

    QuorOverlayPanel &panel() { return *panelWindow; }
    // The view, built on the first open(); null before.
    QQuickItem *view() const { return viewItem; }

    // Where a popover of `size` goes next to `anchor` within `available`: below an anchor in the
    // top half of the display, above one in the bottom half, its right edge under the anchor's.
    static QRect placement(const QRect &anchor, QSize size, const QRect &available);

private:
    void buildView();

    TabStudioViewModel &viewModel;
    MenuBarActions &actions;
    QQmlEngine &engine;
    std::unique_ptr<QuorOverlayPanel> panelWindow;
    QPointer<QQuickItem> viewItem;
    // When the popover last closed because it lost the keyboard: a click on the tray icon takes
    // the keyboard first, and must not open it again at once.
    QElapsedTimer closedByFocusLoss;
};

} // namespace swivra
