/*
 * Places and shows the tray popover in its own panel. The constructor routes Escape and keyboard
 * loss to close(). The view is built into the panel on the first open(), and from then on its
 * implicit height sets the panel's height. toggle() reads the focus-loss timer so that a tray
 * click that just took the keyboard away does not open the popover again at once.
 */
#include "app/shell/MenuBarPopover.h"

#include "app/shell/MenuBarActions.h"
#include "app/viewmodel/StudioShared.h"
#include "app/viewmodel/StudioSwitcher.h"
#include "app/viewmodel/TabStudioViewModel.h"
#include "kit/foundation/QuorMainThread.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QScreen>

namespace swivra {

namespace {

// Between the popover and the tray icon.
constexpr int gap = 6;

} // namespace

MenuBarPopover::MenuBarPopover(TabStudioViewModel &viewModel, MenuBarActions &actions, QQmlEngine &engine)
    : viewModel(viewModel)
    , actions(actions)
    , engine(engine)
    , panelWindow(std::make_unique<QuorOverlayPanel>(
          QuorOverlayPanel::Options { .title = QStringLiteral("Swivra"), .shadowMargins = QMargins(16, 10, 16, 22) }))
{
    QUOR_ASSERT_MAIN_THREAD();
    panelWindow->onEscapePressed = [this] { close(); };
    // The timer starts before closing, so toggle() can tell the click that caused the loss apart
    // from a later deliberate click.
    panelWindow->onResignKey = [this] {
        closedByFocusLoss.start();
        close();
    };
}

void MenuBarPopover::buildView()
{
    if (viewItem)
        return;
    // Built with height 0; open() sets the real height from the view's implicit height. The three
    // objects are handed to the view under the names shared, switcher and actions.
    viewItem = panelWindow->hostView(engine, QStringLiteral("MenuBarTabPopoverView"),
        { { QStringLiteral("shared"), QVariant::fromValue<QObject *>(&viewModel.shared()) },
            { QStringLiteral("switcher"), QVariant::fromValue<QObject *>(&viewModel.switcher()) },
            { QStringLiteral("actions"), QVariant::fromValue<QObject *>(&actions) } },
        QRect(0, 0, width, 0));
    // The list grows and shrinks with the windows; the open popover follows.
    QObject::connect(viewItem, &QQuickItem::implicitHeightChanged, panelWindow.get(), [this] {
        // Only the height changes; the top-left corner and the width stay where open() put them.
        QRect geometry = panelWindow->contentGeometry();
        geometry.setHeight(int(viewItem->implicitHeight()));
        panelWindow->setContentGeometry(geometry);
    });
}

MenuBarPopover::~MenuBarPopover()
{
    // viewItem is a QPointer, so this is a no-op when the view was never built or is already gone.
    delete viewItem;
}

QRect MenuBarPopover::placement(const QRect &anchor, QSize size, const QRect &available)
{
    // Example with the anchor (1880, 2, 22, 22) on a 1920×1080 area: the centre y is 12, which is
    // less than 539, so the popover goes below. x = 1901 - 296 + 1 = 1606 and y = 23 + 1 + 6 = 30.
    const bool below = anchor.center().y() < available.center().y();
    int x = anchor.right() - size.width() + 1;
    int y = below ? anchor.bottom() + 1 + gap : anchor.top() - gap - size.height();
    // The std::max keeps the upper bound at or above the lower one, as std::clamp requires. A
    // popover wider or taller than the area is then pinned to its left or top edge.
    x = std::clamp(x, available.left(), std::max(available.left(), available.right() + 1 - size.width()));
    y = std::clamp(y, available.top(), std::max(available.top(), available.bottom() + 1 - size.height()));
    return QRect(QPoint(x, y), size);
}

void MenuBarPopover::open(const QRect &anchor)
{
    QUOR_ASSERT_MAIN_THREAD();
    // Built on the first opening: most sessions never open the popover.
    buildView();
    // An empty anchor becomes a 1×1 rectangle at the pointer, which also picks the display.
    const QRect at = anchor.isEmpty() ? QRect(QCursor::pos(), QSize(1, 1)) : anchor;
    QScreen *screen = QGuiApplication::screenAt(at.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all, a fixed fallback area is used.
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1440, 900);
    const QSize size(width, int(viewItem->implicitHeight()));
    panelWindow->setContentGeometry(placement(at, size, available));
    panelWindow->orderFront(true);
}

void MenuBarPopover::close()
{
    panelWindow->orderOut();
}

void MenuBarPopover::toggle(const QRect &anchor)
{
    // Within 300 ms of a focus-loss close, a click does nothing. A timer that was never started
    // (no focus-loss close yet) always lets it open.
    if (isOpen())
        close();
    else if (!closedByFocusLoss.isValid() || closedByFocusLoss.elapsed() > 300)
        open(anchor);
}

} // namespace swivra
