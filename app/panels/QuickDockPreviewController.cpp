/*
 * Keeps one frameless panel that hosts the Dock strip's view; the panel is built and pre-rendered
 * once and reused for every hover. show sizes the strip for the window count, has
 * WindowCatalogEngine place it against the hovered icon on that icon's display, and fades it in
 * only when it was hidden. panelFrame reports the panel's frame back in the ports' y-up space.
 */
#include "app/panels/QuickDockPreviewController.h"

#include "app/overlays/OverlayGeometry.h"
#include "app/panels/DockStripActions.h"
#include "app/viewmodel/StudioDockPreview.h"
#include "app/viewmodel/StudioShared.h"
#include "core/model/WindowCatalogEngine.h"
#include "kit/foundation/QuorMainThread.h"
#include "platform/Displays.h"

#include <QQmlEngine>
#include <QQuickItem>

namespace swivra {

namespace {

// Room for the strip's shadow (24 blur, 10 down) inside a translucent window.
const QMargins stripShadowMargins(28, 16, 28, 38);

} // namespace

QuickDockPreviewController::QuickDockPreviewController(
    const DockPreviewOverlayParts &parts, Displays &displays, QQmlEngine &engine)
    : parts(parts)
    , displays(displays)
    , panelWindow(std::make_unique<QuorOverlayPanel>(QuorOverlayPanel::Options {
          .title = QStringLiteral("Swivra Dock Preview"), .shadowMargins = stripShadowMargins }))
    , actions(std::make_unique<DockStripActions>(parts))
{
    QUOR_ASSERT_MAIN_THREAD();
    viewItem = panelWindow->hostView(engine, QStringLiteral("DockPreviewStripView"),
        { { QStringLiteral("dockPreview"), QVariant::fromValue<QObject *>(&parts.dockPreview) },
            { QStringLiteral("shared"), QVariant::fromValue<QObject *>(const_cast<StudioShared *>(&parts.shared)) },
            { QStringLiteral("actions"), QVariant::fromValue<QObject *>(actions.get()) },
            { QStringLiteral("opaqueBackdrop"), !panelWindow->isTranslucent() } },
        QRect(0, 0, int(OverlayGeometry::dockStripWidth(1)), int(OverlayGeometry::dockStripHeight)));
    panelWindow->prerender();
}

// The view goes before the panel it sits in; the QPointer makes the delete do nothing once the
// view is gone.
QuickDockPreviewController::~QuickDockPreviewController()
{
    delete viewItem;
}

void QuickDockPreviewController::show(const DockHoverTarget &target, int windowCount)
{
    QUOR_ASSERT_MAIN_THREAD();
    const QList<DisplayScreen> screens = displays.screens();
    const QSizeF size(OverlayGeometry::dockStripWidth(windowCount), OverlayGeometry::dockStripHeight);
    // The screen frame passed is the whole display the icon meets, because the Dock lies outside
    // the visible frame.
    const QRectF frame = WindowCatalogEngine::computeDockPopoverFrame({ .iconFrame = target.iconFrame,
        .dockEdge = target.dockEdge,
        .popoverSize = size,
        .screenFrame = OverlayGeometry::dockScreenFrame(screens, displays.mainScreen(), target.iconFrame),
        .margin = OverlayGeometry::dockStripMargin });
    const bool wasVisible = panelWindow->isShown();
    panelWindow->setContentGeometry(OverlayGeometry::toWindowGeometry(frame, OverlayGeometry::primaryHeight(screens)));
    // When the strip is already showing, it moves to its new frame at full alpha with no second
    // fade.
    if (wasVisible) {
        panelWindow->orderFront(false);
        return;
    }
    // A hidden strip starts at alpha 0 and fades in from there.
    panelWindow->setAlpha(0);
    panelWindow->orderFront(false);
    panelWindow->fadeIn(fadeDurationMs);
}

bool QuickDockPreviewController::isPanelVisible() const
{
    return panelWindow->isShown();
}

QRectF QuickDockPreviewController::panelFrame() const
{
    // Converted back with the current primary height, so the answer follows display changes.
    return OverlayGeometry::fromWindowGeometry(
        panelWindow->contentGeometry(), OverlayGeometry::primaryHeight(displays.screens()));
}

void QuickDockPreviewController::orderOutPanel()
{
    QUOR_ASSERT_MAIN_THREAD();
    panelWindow->orderOut();
}

} // namespace swivra
