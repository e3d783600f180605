#pragma once

#include "app/viewmodel/StudioContext.h"
#include "app/viewmodel/TabWindowListModel.h"
#include "core/async/TaskSlot.h"
#include "core/model/DockHoverTarget.h"
#include "core/model/TabWindowItem.h"

#include <QObject>
#include <QVariant>
#include <optional>

namespace swivra {

// The Dock preview: follows the Dock hover service's targets, enumerates the hovered
// application's windows, shows the preview panel next to its icon with up to eight thumbnails,
// and offers the preview the settings show without hovering the Dock. The Dock preview panel reads
// the target and the windows from here.
//
// Main thread only: every operation, every property and every continuation.
class StudioDockPreview final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant activeDockTarget READ activeDockTargetVariant NOTIFY activeDockTargetChanged)
    Q_PROPERTY(TabWindowListModel *dockPreviewWindows READ dockPreviewWindowsModel NOTIFY dockPreviewWindowsChanged)

public:
    static constexpr int dockPrefetchLimit = 8;
    // Points around the Dock preview panel that still count as over it.
    static constexpr double previewPanelHorizontalSlack = 18;
    static constexpr double previewPanelVerticalSlack = 22;

    StudioDockPreview(StudioContext &context, QObject *parent);

    std::optional<DockHoverTarget> activeDockTarget() const { return dockTarget; }
    const QList<TabWindowItem> &dockPreviewWindows() const { return dockPreviewList->items(); }
    TabWindowListModel *dockPreviewWindowsModel() const { return dockPreviewList; }

    Q_INVOKABLE void hideDockPreview();
    void handleDockHoverTargetChanged(const std::optional<DockHoverTarget> &target);
    Q_INVOKABLE void simulateDockPreviewTest();
    // Whether the pointer is over the Dock preview panel, with a little slack around it.
    bool isCursorOverPreviewPanel() const;
    // The panel tells the hover service that the pointer left it.
    Q_INVOKABLE void notifyPreviewPanelMouseExited();

    // A new window list arrived: a shown preview keeps only its application's windows, and hides
    // when none is left.
    void followEnumeratedWindows(const QList<TabWindowItem> &list);
    // For the window actions: the preview without the windows that are gone.
    void setDockPreviewWindows(const QList<TabWindowItem> &list);

Q_SIGNALS:
    void activeDockTargetChanged();
    void dockPreviewWindowsChanged();

private:
    void setActiveDockTarget(const std::optional<DockHoverTarget> &target);
    QVariant activeDockTargetVariant() const;

    StudioContext &context;
    std::optional<DockHoverTarget> dockTarget;
    TabWindowListModel *dockPreviewList = nullptr;
    TaskSlot dockEnumerateTask;
    TaskSlot dockThumbnailTask;
};

} // namespace swivra
