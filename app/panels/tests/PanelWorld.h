#pragma once

#include "app/panels/QuickAltTabOverlayController.h"
#include "app/panels/QuickDockPreviewController.h"
#include "app/panels/StudioPanels.h"
#include "app/tests/viewmodel/ViewModelHarness.h"
#include "app/viewmodel/StudioServices.h"
#include "app/viewmodel/StudioSwitcher.h"
#include "app/views/tests/ViewHarness.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <algorithm>

namespace swivra::testing {

// A view model on the simulated desktop with both panels on one engine, animations on a manual
// clock.
class PanelWorld
{
public:
    PanelWorld()
    {
        driver.install();
        // The display's pointer parks in a corner, so that no panel opens under it already hovered.
        QCursor::setPos(0, 0);
    }
    ~PanelWorld()
    {
        // The panels' views bind to the view model and live on the engine: both go first.
        h.model.reset();
        driver.uninstall();
    }

    TabStudioViewModel &start()
    {
        h.switcherOverlayFactory
            = [this](const SwitcherOverlayParts &parts) { return panels.makeSwitcherOverlay(parts); };
        h.dockOverlayFactory
            = [this](const DockPreviewOverlayParts &parts) { return panels.makeDockPreviewOverlay(parts); };
        TabStudioViewModel &vm = h.start();
        settleUi();
        return vm;
    }

    QuickAltTabOverlayController &hud() { return *panels.switcherOverlay(); }
    QuickDockPreviewController &strip() { return *panels.dockPreviewOverlay(); }

    void setStyle(SwitcherAppearanceStyle style, bool numbers = true)
    {
        h.model->services().updateConfig([&](SwivraConfig &config) {
            config.appearanceStyle = style;
            config.showNumberShortcuts = numbers;
        });
        settleUi();
    }

    // An Option-held session (the keyboard tap steps once) or a typing session.
    void openHUD(bool typing = false)
    {
        h.model->switcher().openSwitcher(!typing, typing ? 0 : 1);
        h.settle();
        settleUi();
    }

    // Lets posted work, layouts and animations finish.
    void settleUi(int ms = 300)
    {
        QCoreApplication::processEvents();
        driver.advanceBy(ms);
        QCoreApplication::processEvents();
        // A frame of every shown window now, whatever the window system's pace: views lay out
        // (and build the rows that came into view) when they are polished for a frame.
        for (QWindow *shown : QGuiApplication::topLevelWindows()) {
            if (auto *quick = qobject_cast<QQuickWindow *>(shown); quick && quick->isVisible())
                (void)quick->grabWindow();
        }
        QCoreApplication::processEvents();
    }

    void click(QuorOverlayPanel &panel, QQuickItem *item)
    {
        if (!item) {
            ADD_FAILURE() << "nothing to click";
            return;
        }
        const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(&panel, Qt::LeftButton, {}, at);
        settleUi();
    }

    qint32 addApps(int windows)
    {
        QStringList titles;
        for (int i = 0; i < windows; ++i)
            titles.append(QStringLiteral("Document %1").arg(i + 1));
        return h.addApp(QStringLiteral("Editor"), titles);
    }

    ManualAnimationDriver driver;
    ViewModelHarness h;
    QQmlEngine engine;
    StudioPanels panels { engine, h.desktop->displays() };
};

inline void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &into)
{
    if (!item)
        return;
    if (item->objectName() == name && item->isVisible())
        into.append(item);
    for (QQuickItem *child : item->childItems())
        collect(child, name, into);
}
// The visible items named `name` below `in`, in tree order.
inline QList<QQuickItem *> all(QQuickItem *in, const char *name)
{
    QList<QQuickItem *> found;
    collect(in, QString::fromLatin1(name), found);
    return found;
}
inline QQuickItem *one(QQuickItem *in, const char *name)
{
    const QList<QQuickItem *> found = all(in, name);
    return found.isEmpty() ? nullptr : found.first();
}
// Elements of a layout sorted by their position in the list (the delegate or its parent knows it).
inline QList<QQuickItem *> byIndex(QList<QQuickItem *> items)
{
    const auto indexOf = [](const QQuickItem *item) {
        const QVariant own = item->property("index");
        return own.isValid() ? own.toInt() : item->parentItem()->property("index").toInt();
    };
    std::sort(items.begin(), items.end(), [&](QQuickItem *a, QQuickItem *b) { return indexOf(a) < indexOf(b); });
    return items;
}

} // namespace swivra::testing
