#pragma once

#include "app/viewmodel/StudioWindowPresence.h"
#include "core/async/Scheduler.h"

#include <QQuickView>
#include <chrono>
#include <memory>

class QQmlEngine;
class QQuickItem;

namespace swivra {

class StudioViewActions;
class TabStudioViewModel;

// The studio window: a frameless window (its header bar drags it) hosting MainTabStudioView over
// the view model. Made before the view model, whose dependencies take it as the studio-window
// presence, and given the view model with attach() once that exists; detach() before the view
// model goes. The engine is the one of the panels, already prepared over the view model's shared
// part.
//
// The view is built when the window opens. Once the window has stayed hidden (closed) for
// sceneReleaseDelay, the view is let go and the memory it held handed back, so that an
// application living in the tray stays small; the next open builds it again. What the view shows
// lives in the view model (tab, filters, search, toast) and comes back with it. Timed on
// `scheduler`, which outlives the window. Main thread only.
class StudioWindow final : public QQuickView, public StudioWindowPresence
{
    Q_OBJECT

public:
    static constexpr QSize defaultSize { 1200, 760 };
    static constexpr QSize minimumWindowSize { 1040, 680 };
    static inline const QString identifier = QStringLiteral("studio");
    static inline const QString windowTitle = QStringLiteral("Swivra — by Calderra");
    static constexpr std::chrono::milliseconds sceneReleaseDelay { 60'000 };

    StudioWindow(QQmlEngine &engine, Scheduler &scheduler);
    ~StudioWindow() override;

    // The view model the view is built over, on the first open().
    void attach(TabStudioViewModel &model);
    // Drops the view and what it calls, so that the view model can go before this window (which
    // it knows as its studio-window presence). The window stays, empty and hidden.
    void detach();
    // Shows the window, or brings it forward when it is open.
    void open();
    bool isStudioWindowOpen() const override;
    // Enters full screen, or goes back to the window's size before it (F11).
    void toggleFullScreen();

    // The root view (null until the first open()) and what its controls call.
    QQuickItem *view() const;
    StudioViewActions *actions() const { return viewActions.get(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void build();
    void scheduleSceneRelease();
    void releaseScene();

    Scheduler &scheduler;
    Scheduler::TimerHandle pendingRelease;
    TabStudioViewModel *attachedModel = nullptr;
    std::unique_ptr<StudioViewActions> viewActions;
    // Whether the window was maximised when it entered full screen.
    bool maximizedBeforeFullScreen = false;
};

} // namespace swivra
