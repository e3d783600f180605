/*
 * Runs one frameless Quick window that hosts a single QML item and keeps the window rectangle
 * equal to the content rectangle plus shadow margins, which apply only when a compositor was found
 * at construction. Geometry changes go through placeWindow, either directly or on each tick of the
 * frame animation, while the fade animation drives the content item's opacity. orderFront and
 * orderOut set the focus flags and show, raise or hide the window. Each of them bumps
 * showGeneration, so a queued hide left by prerender finds a stale generation and does nothing.
 */
#include "app/panels/QuorOverlayPanel.h"

#include "app/panels/DesktopCompositor.h"
#include "app/views/QuorViewEngine.h"
#include "kit/foundation/QuorMainThread.h"

#include <QEasingCurve>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSurfaceFormat>

namespace swivra {

// Compositing is checked only once, here. placeWindow and orderFront read the stored answer, so a
// compositor that starts or stops later is not followed.
QuorOverlayPanel::QuorOverlayPanel(const Options &options)
    : options(options)
    , translucent(DesktopCompositor::hasCompositingManager())
{
    // For measuring the two forms against each other: SWIVRA_PANELS_MANAGED=1 lets the window
    // manager place and map the panels.
    if (qgetenv("SWIVRA_PANELS_MANAGED") == "1")
        this->options.bypassWindowManager = false;
    setTitle(options.title);
    // The alpha buffer has to be in the format before the native window is created, which is why
    // it is set in the constructor, before any show.
    if (translucent) {
        QSurfaceFormat surface = format();
        surface.setAlphaBufferSize(8);
        setFormat(surface);
        setColor(Qt::transparent);
    } else {
        // Without a compositor transparent pixels come out black: the backdrop fills the window.
        setColor(QColor(0x1C, 0x1E, 0x24));
    }
    applyFlags(false);

    const QEasingCurve easeOut(QEasingCurve::OutCubic);
    frameAnimation.setEasingCurve(easeOut);
    // Each tick of the frame animation goes through placeWindow, so the window and its content
    // move together and contentRect always holds the in-between rectangle.
    connect(&frameAnimation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &value) { placeWindow(value.toRect()); });
    fadeAnimation.setEasingCurve(easeOut);
    fadeAnimation.setStartValue(0.0);
    fadeAnimation.setEndValue(1.0);
    connect(&fadeAnimation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &value) { setAlpha(value.toDouble()); });

    // A loss of focus is reported only on a change from active to inactive. A panel that never
    // became active reports nothing, and resetting wasActive makes each loss report once.
    connect(this, &QWindow::activeChanged, this, [this] {
        if (isActive()) {
            wasActive = true;
        } else if (wasActive) {
            wasActive = false;
            if (onResignKey)
                onResignKey();
        }
    });
    connect(this, &QQuickWindow::frameSwapped, this, [this] {
        rendered = true;
        if (prerendering) {
            prerendering = false;
            // Hidden again after the first frame, unless a real showing came first; the next
            // showing reuses what this one built.
            QMetaObject::invokeMethod(
                this,
                [this, generation = showGeneration] {
                    if (generation == showGeneration)
                        hide();
                },
                Qt::QueuedConnection);
        }
    });
}

QuorOverlayPanel::~QuorOverlayPanel() = default;

void QuorOverlayPanel::applyFlags(bool acceptFocus)
{
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint;
    if (options.bypassWindowManager)
        flags |= Qt::BypassWindowManagerHint;
    if (!acceptFocus)
        flags |= Qt::WindowDoesNotAcceptFocus;
    // setFlags runs only when the set of flags changes, so repeated showings with the same makeKey
    // leave the window's flags alone.
    if (flags != this->flags())
        setFlags(flags);
}

void QuorOverlayPanel::setContent(QQuickItem *item)
{
    contentItemValue = item;
    if (item) {
        // The item goes under the window's root item. Placing it again with the current
        // contentRect gives it its offset and size at once.
        item->setParentItem(contentItem());
        placeWindow(contentRect);
    }
}

QQuickItem *QuorOverlayPanel::hostView(
    QQmlEngine &engine, const QString &name, const QVariantMap &properties, const QRect &geometry)
{
    QUOR_ASSERT_MAIN_THREAD();
    QQmlComponent component(&engine, viewComponentUrl(name));
    auto *item = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
    if (!item)
        qFatal("The view %s could not be built: %s", qPrintable(name), qPrintable(component.errorString()));
    // The item is parented to the window, so it goes away with the panel. contentItemValue is a
    // QPointer, so an item deleted earlier just leaves the content null.
    item->setParent(this);
    setContentGeometry(geometry);
    setContent(item);
    return item;
}

void QuorOverlayPanel::setContentGeometry(const QRect &geometry)
{
    QUOR_ASSERT_MAIN_THREAD();
    // The running move is stopped first, or its next tick would overwrite this jump.
    frameAnimation.stop();
    placeWindow(geometry);
}

QRect QuorOverlayPanel::contentGeometry() const
{
    return contentRect;
}

void QuorOverlayPanel::animateContentGeometry(const QRect &geometry, int durationMs)
{
    QUOR_ASSERT_MAIN_THREAD();
    frameAnimation.stop();
    frameAnimation.setDuration(durationMs);
    // Starting from the current contentRect lets a new target given mid-move continue from where
    // the panel is, without jumping back.
    frameAnimation.setStartValue(contentRect);
    frameAnimation.setEndValue(geometry);
    frameAnimation.start();
}

// Example: content at (100, 100) sized 400 × 200 with shadow margins of 20 gives a window at (80,
// 80) sized 440 × 240, with the item at (20, 20) sized 400 × 200. Without a compositor the margins
// are zero, so window and content coincide.
void QuorOverlayPanel::placeWindow(const QRect &content)
{
    contentRect = content;
    const QMargins margins = translucent ? options.shadowMargins : QMargins();
    setGeometry(content.marginsAdded(margins));
    if (contentItemValue) {
        contentItemValue->setPosition(QPointF(margins.left(), margins.top()));
        contentItemValue->setSize(content.size());
    }
}

void QuorOverlayPanel::orderFront(bool makeKey)
{
    QUOR_ASSERT_MAIN_THREAD();
    // Clearing prerendering and bumping the generation cancels any hide a prerender still has
    // pending.
    prerendering = false;
    ++showGeneration;
    shown = true;
    applyFlags(makeKey);
    // show and the blur request happen only when the window is not yet visible, while raise runs
    // on every call.
    if (!isVisible()) {
        show();
        if (translucent)
            DesktopCompositor::requestBlurBehind(*this);
    }
    raise();
    if (makeKey)
        requestActivate();
}

void QuorOverlayPanel::orderOut()
{
    QUOR_ASSERT_MAIN_THREAD();
    // Both animations stop so that no late tick moves or fades the hidden window. Alpha goes back
    // to 1 so that a later orderFront without fadeIn shows the content opaque.
    fadeAnimation.stop();
    frameAnimation.stop();
    prerendering = false;
    ++showGeneration;
    shown = false;
    hide();
    setAlpha(1);
}

void QuorOverlayPanel::setAlpha(double alpha)
{
    if (contentItemValue)
        contentItemValue->setOpacity(alpha);
}

double QuorOverlayPanel::alpha() const
{
    return contentItemValue ? contentItemValue->opacity() : 1;
}

void QuorOverlayPanel::fadeIn(int durationMs)
{
    fadeAnimation.stop();
    fadeAnimation.setDuration(durationMs);
    // Alpha is set to 0 before the fade starts, so the first shown frame is empty. The animation's
    // 0 to 1 range was set in the constructor.
    setAlpha(0);
    fadeAnimation.start();
}

bool QuorOverlayPanel::isAnimating() const
{
    return fadeAnimation.state() == QAbstractAnimation::Running
        || frameAnimation.state() == QAbstractAnimation::Running;
}

void QuorOverlayPanel::prerender()
{
    QUOR_ASSERT_MAIN_THREAD();
    // There is at most one prerender: nothing happens once a frame has been swapped, or while the
    // window is visible.
    if (rendered || isVisible())
        return;
    prerendering = true;
    // Far off every screen; a panel that bypasses the window manager is placed exactly there.
    const QRect parked(QPoint(-30000, -30000), contentRect.isEmpty() ? QSize(820, 220) : contentRect.size());
    // With no content geometry yet, the parked size falls back to 820 × 220. placeWindow makes the
    // parked rectangle the new contentRect, so the real geometry must be set again before the
    // panel is shown.
    placeWindow(parked);
    show();
}

void QuorOverlayPanel::keyPressEvent(QKeyEvent *event)
{
    // Escape with no modifier is consumed even when no handler is set. Every other key, including
    // Escape with modifiers, goes to QQuickWindow and from there to the items.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        if (onEscapePressed)
            onEscapePressed();
        return;
    }
    QQuickWindow::keyPressEvent(event);
}

} // namespace swivra
