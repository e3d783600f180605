/*
 * Keeps one frameless panel that hosts the switcher HUD's view; the panel is built and
 * pre-rendered in the constructor and reused by every session. show sizes it from the config and
 * the session list, places it on the display under the pointer and fades it in.
 * updateLayoutIfVisible animates a resize while the panel stays up, and orderOutPanel hides it.
 */
#include "app/panels/QuickAltTabOverlayController.h"

#include "app/overlays/OverlayGeometry.h"
#include "app/panels/SwitcherPanelActions.h"
#include "app/viewmodel/StudioShared.h"
#include "app/viewmodel/StudioSwitcher.h"
#include "kit/foundation/QuorMainThread.h"
#include "platform/Displays.h"

#include <QQmlEngine>
#include <QQuickItem>

namespace swivra {

namespace {

// Room for the HUD's shadow (34 blur, 14 down) inside a translucent window.
const QMargins hudShadowMargins(40, 24, 40, 56);

} // namespace

QuickAltTabOverlayController::QuickAltTabOverlayController(
    const SwitcherOverlayParts &parts, Displays &displays, QQmlEngine &engine)
    : parts(parts)
    , displays(displays)
    , panelWindow(std::make_unique<QuorOverlayPanel>(
          QuorOverlayPanel::Options { .title = QStringLiteral("Swivra Switcher"), .shadowMargins = hudShadowMargins }))
    , actions(std::make_unique<SwitcherPanelActions>(parts))
{
    QUOR_ASSERT_MAIN_THREAD();
    StudioSwitcher *switcher = &parts.switcher;
    // The lambdas hold a raw pointer into the parts, which outlive this controller.
    panelWindow->onEscapePressed = [switcher] { switcher->dismissSwitcherVisuals(); };
    // A typing session ends when the user clicks elsewhere; an Option-held one does not.
    panelWindow->onResignKey = [switcher] {
        if (switcher->isSwitcherVisible() && !switcher->isSwitcherOptionHeld())
            switcher->dismissSwitcherVisuals();
    };
    // The view gets the switcher, the shared state and the actions as properties, and
    // opaqueBackdrop is set when the panel is not translucent. Its first size is the one the
    // session wants at construction.
    viewItem = panelWindow->hostView(engine, QStringLiteral("AltTabOverlayView"),
        { { QStringLiteral("switcher"), QVariant::fromValue<QObject *>(switcher) },
            { QStringLiteral("shared"), QVariant::fromValue<QObject *>(const_cast<StudioShared *>(&parts.shared)) },
            { QStringLiteral("actions"), QVariant::fromValue<QObject *>(actions.get()) },
            { QStringLiteral("opaqueBackdrop"), !panelWindow->isTranslucent() } },
        QRect(QPoint(0, 0), computedPanelSize().toSize()));
    panelWindow->prerender();
}

// viewItem is a QPointer, so the delete does nothing if the view is already gone.
QuickAltTabOverlayController::~QuickAltTabOverlayController()
{
    // The view binds to the parts; it goes before the panel it sits in.
    delete viewItem;
}

QSizeF QuickAltTabOverlayController::computedPanelSize() const
{
    const SwivraConfig &config = parts.shared.config();
    // Recomputed from live state on each call: the style and row setting, the list's count and the
    // filter bar.
    return OverlayGeometry::computedPanelSize({ .appearanceStyle = config.appearanceStyle,
        .maxThumbnailsPerRow = config.maxThumbnailsPerRow,
        .windowCount = parts.switcher.switcherWindowsModel()->count(),
        .isSearchVisible = parts.switcher.isSwitcherSearchVisible() });
}

void QuickAltTabOverlayController::show(bool activateForTyping)
{
    QUOR_ASSERT_MAIN_THREAD();
    const QSizeF size = computedPanelSize();
    const QList<DisplayScreen> screens = displays.screens();
    QRect geometry(panelWindow->contentGeometry().topLeft(), size.toSize());
    // With no display the panel keeps its origin.
    if (const auto screen
        = OverlayGeometry::screenForPointer(screens, displays.mainScreen(), displays.pointerLocation())) {
        const QPointF origin = OverlayGeometry::switcherPanelOrigin(screen->visibleFrame, size);
        // The origin is found in the ports' space, then flipped about the primary display's height
        // into window geometry.
        geometry = OverlayGeometry::toWindowGeometry(QRectF(origin, size), OverlayGeometry::primaryHeight(screens));
    }
    panelWindow->setContentGeometry(geometry);
    // Alpha goes to 0 before the panel is ordered front, so the panel appears only through the
    // fade.
    panelWindow->setAlpha(0);
    panelWindow->orderFront(activateForTyping);
    panelWindow->fadeIn(fadeDurationMs);
}

void QuickAltTabOverlayController::updateLayoutIfVisible()
{
    QUOR_ASSERT_MAIN_THREAD();
    if (!panelWindow->isShown())
        return;
    const QSizeF size = computedPanelSize();
    const QRect current = panelWindow->contentGeometry();
    // A change of 4 points or less in both directions leaves the panel as it is.
    if (!OverlayGeometry::needsResize(current.size(), size))
        return;
    const QList<DisplayScreen> screens = displays.screens();
    const double primaryHeight = OverlayGeometry::primaryHeight(screens);
    // The display comes from the panel's current frame, not the pointer, so a resize keeps the
    // panel on the display it is already on.
    const auto screen = OverlayGeometry::screenForFrame(
        screens, displays.mainScreen(), OverlayGeometry::fromWindowGeometry(current, primaryHeight));
    const QRectF area = screen ? screen->visibleFrame : OverlayGeometry::fallbackScreenFrame;
    const QPointF origin = OverlayGeometry::switcherPanelOrigin(area, size);
    panelWindow->animateContentGeometry(
        OverlayGeometry::toWindowGeometry(QRectF(origin, size), primaryHeight), resizeDurationMs);
}

void QuickAltTabOverlayController::orderOutPanel()
{
    QUOR_ASSERT_MAIN_THREAD();
    panelWindow->orderOut();
}

} // namespace swivra
