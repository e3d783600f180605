/*
 * Joins the item to the QQuickWindow that holds it: the window is made frameless and given a
 * focus-taking item, and changes of the window or the buttons become polish requests. updatePolish
 * then measures the visible buttons' scene rectangles into QuorUnifiedTitlebarMetrics, which is
 * published only when it differs. windowConnections are replaced whenever the window changes.
 * lightConnections grow with each appended button and are dropped only when the list is cleared.
 * Nothing attaches before componentComplete.
 */
#include "app/views/QuorUnifiedTitlebarWindow.h"

#include "kit/foundation/QuorMainThread.h"

#include <QQuickWindow>

namespace swivra {

QuorUnifiedTitlebarWindow::QuorUnifiedTitlebarWindow(QQuickItem *parent)
    : QQuickItem(parent)
{ }

QuorUnifiedTitlebarWindow::~QuorUnifiedTitlebarWindow()
{
    for (const QMetaObject::Connection &c : std::as_const(windowConnections))
        disconnect(c);
    for (const QMetaObject::Connection &c : std::as_const(lightConnections))
        disconnect(c);
}

void QuorUnifiedTitlebarWindow::setFullscreenLeading(qreal value)
{
    if (qFuzzyCompare(layoutFullscreenLeading, value))
        return;
    layoutFullscreenLeading = value;
    Q_EMIT configurationChanged();
    requestMeasure();
}

void QuorUnifiedTitlebarWindow::setTrafficLightGap(qreal value)
{
    if (qFuzzyCompare(layoutTrafficLightGap, value))
        return;
    layoutTrafficLightGap = value;
    Q_EMIT configurationChanged();
    requestMeasure();
}

QQmlListProperty<QQuickItem> QuorUnifiedTitlebarWindow::trafficLightList()
{
    // No data pointer; each callback finds the item through list->object.
    return QQmlListProperty<QQuickItem>(this, nullptr, &appendLight, &lightCount, &lightAt, &clearLights);
}

void QuorUnifiedTitlebarWindow::appendLight(QQmlListProperty<QQuickItem> *list, QQuickItem *item)
{
    auto *self = static_cast<QuorUnifiedTitlebarWindow *>(list->object);
    // A null entry is skipped and not counted.
    if (!item)
        return;
    // Appending one item twice stores it twice and connects it twice, so its rectangle is measured
    // twice.
    self->lights.append(item);
    self->watchLight(item);
    Q_EMIT self->configurationChanged();
    self->requestMeasure();
}

qsizetype QuorUnifiedTitlebarWindow::lightCount(QQmlListProperty<QQuickItem> *list)
{
    return static_cast<QuorUnifiedTitlebarWindow *>(list->object)->lights.size();
}

QQuickItem *QuorUnifiedTitlebarWindow::lightAt(QQmlListProperty<QQuickItem> *list, qsizetype index)
{
    // value() gives null for an index out of range, and the QPointer gives null for a destroyed
    // button.
    return static_cast<QuorUnifiedTitlebarWindow *>(list->object)->lights.value(index);
}

void QuorUnifiedTitlebarWindow::clearLights(QQmlListProperty<QQuickItem> *list)
{
    auto *self = static_cast<QuorUnifiedTitlebarWindow *>(list->object);
    // Drops every watch, the parents' included.
    for (const QMetaObject::Connection &c : std::as_const(self->lightConnections))
        disconnect(c);
    self->lightConnections.clear();
    self->lights.clear();
    Q_EMIT self->configurationChanged();
    self->requestMeasure();
}

// A button moves when it or the row holding it is laid out again (the header grows, a button
// shows or hides).
void QuorUnifiedTitlebarWindow::watchLight(QQuickItem *item)
{
    // The parent watched is the one the button has at append time; a null parent is skipped.
    for (QQuickItem *watched : { item, item->parentItem() }) {
        if (!watched)
            continue;
        for (auto signal : { &QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                 &QQuickItem::heightChanged, &QQuickItem::visibleChanged })
            lightConnections.append(connect(watched, signal, this, &QuorUnifiedTitlebarWindow::requestMeasure));
    }
}

QQuickItem *QuorUnifiedTitlebarWindow::configureWindow(QQuickWindow &window)
{
    QUOR_ASSERT_MAIN_THREAD();
    // The view draws the window's buttons itself.
    if (!window.flags().testFlag(Qt::FramelessWindowHint))
        window.setFlags(window.flags() | Qt::FramelessWindowHint);
    QQuickItem *content = window.contentItem();
    // Only direct children of the content item are searched. Finding one by name lets every
    // instance in the same window share one focus taker.
    for (QQuickItem *child : content->childItems()) {
        if (child->objectName() == initialFocusName)
            return child;
    }
    // Takes the focus each time the window is shown, before any text field could have it; a
    // click or Tab moves it on as usual.
    auto *focusTaker = new QQuickItem(content);
    focusTaker->setObjectName(initialFocusName);
    // Kept out of the Tab chain, so Tab never lands on an invisible item.
    focusTaker->setActiveFocusOnTab(false);
    focusTaker->setFocus(true);
    // focusTaker is the context, so this connection ends when the item is destroyed.
    connect(&window, &QWindow::visibleChanged, focusTaker, [focusTaker](bool shown) {
        if (shown)
            focusTaker->forceActiveFocus(Qt::OtherFocusReason);
    });
    return focusTaker;
}

void QuorUnifiedTitlebarWindow::componentComplete()
{
    QQuickItem::componentComplete();
    // After the base call, so that later scene changes pass the isComponentComplete check.
    attachTo(window());
}

void QuorUnifiedTitlebarWindow::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // Scene changes before completion are ignored; componentComplete attaches then.
    if (change == ItemSceneChange && isComponentComplete())
        attachTo(value.window);
}

void QuorUnifiedTitlebarWindow::attachTo(QQuickWindow *window)
{
    // Repeated calls for the same window add no duplicate connections.
    if (window == attached)
        return;
    for (const QMetaObject::Connection &c : std::as_const(windowConnections))
        disconnect(c);
    windowConnections.clear();
    attached = window;
    // With no window, requestMeasure does nothing and the last published metrics stay.
    if (!window)
        return;
    QQuickItem *focusTaker = configureWindow(*window);
    // The visibleChanged handler covers later shows only; a window that is already shown needs the
    // focus now.
    if (window->isVisible())
        focusTaker->forceActiveFocus(Qt::OtherFocusReason);
    const auto measureSoon = [this] { requestMeasure(); };
    windowConnections.append(connect(window, &QWindow::widthChanged, this, measureSoon));
    windowConnections.append(connect(window, &QWindow::heightChanged, this, measureSoon));
    windowConnections.append(connect(window, &QWindow::windowStateChanged, this, measureSoon));
    windowConnections.append(connect(window, &QWindow::visibilityChanged, this, measureSoon));
    // Only becoming active triggers a measurement; losing activity does not.
    windowConnections.append(connect(window, &QWindow::activeChanged, this, [this] {
        if (attached && attached->isActive())
            requestMeasure();
    }));
    requestMeasure();
}

// Measured when the window lays its items out for the next frame, so that the buttons stand where
// they are drawn.
void QuorUnifiedTitlebarWindow::requestMeasure()
{
    // polish() schedules updatePolish before the next frame, so many requests in one frame give
    // one measurement.
    if (attached)
        polish();
}

void QuorUnifiedTitlebarWindow::updatePolish()
{
    measureNow();
}

void QuorUnifiedTitlebarWindow::measureNow()
{
    if (!attached)
        return;
    QuorUnifiedTitlebarLayout layout {
        .isFullScreen = attached->windowStates().testFlag(Qt::WindowFullScreen),
        .windowWidth = double(attached->width()),
        .visibleButtons = {},
        .fullscreenLeading = layoutFullscreenLeading,
        .trafficLightGap = layoutTrafficLightGap,
    };
    for (const QPointer<QQuickItem> &light : std::as_const(lights)) {
        // Destroyed buttons, hidden buttons and buttons in another window are skipped. Rectangles
        // are in scene coordinates.
        if (light && light->isVisible() && light->window() == attached)
            layout.visibleButtons.append(light->mapRectToScene(QRectF(0, 0, light->width(), light->height())));
    }
    const QuorUnifiedTitlebarMetrics measured = QuorUnifiedTitlebarMetrics::measure(layout);
    // Unchanged metrics emit nothing, so bindings on `metrics` are not evaluated again.
    if (measured == published)
        return;
    published = measured;
    Q_EMIT metricsChanged();
}

} // namespace swivra
