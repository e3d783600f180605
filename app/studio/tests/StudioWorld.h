#pragma once

#include "app/panels/tests/PanelWorld.h"
#include "app/studio/StudioViewActions.h"
#include "app/studio/StudioWindow.h"

#include <QQuickItem>
#include <QTest>

namespace swivra::testing {

// The studio window with its real views over a view model on the simulated desktop (both panels
// on the same engine), animations on the manual clock.
class StudioWorld
{
public:
    ~StudioWorld()
    {
        // The view binds to the view model: the window goes first.
        window.reset();
    }

    TabStudioViewModel &start(QSize size = StudioWindow::defaultSize)
    {
        TabStudioViewModel &vm = w.start();
        window = std::make_unique<StudioWindow>(w.engine, w.h.clock);
        window->attach(vm);
        window->resize(size);
        window->open();
        (void)QTest::qWaitForWindowExposed(window.get());
        settle();
        return vm;
    }

    TabStudioViewModel &vm() { return *w.h.model; }
    QQuickItem *view() { return window->view(); }

    // Lets the view model's pending work, the views' layouts and animations finish.
    void settle()
    {
        w.h.settle();
        w.settleUi();
        w.h.settle();
        w.settleUi();
        // A frame polishes the views (the grid lays out its rows there), then the delegates of
        // removed rows, which go through deleteLater, are deleted.
        if (window && window->isVisible())
            (void)window->grabWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void click(QQuickItem *item)
    {
        if (!item) {
            ADD_FAILURE() << "nothing to click";
            return;
        }
        const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, at);
        settle();
    }
    void click(const char *name) { click(one(view(), name)); }

    QString text(const char *name)
    {
        QQuickItem *item = one(view(), name);
        return item ? item->property("text").toString() : QString();
    }

    PanelWorld w;
    std::unique_ptr<StudioWindow> window;
};

} // namespace swivra::testing
