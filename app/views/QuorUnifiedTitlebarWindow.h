#pragma once

#include "kit/theme/QuorUnifiedTitlebarMetrics.h"

#include <QList>
#include <QPointer>
#include <QQmlListProperty>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace swivra {

// Lets views read the title-bar metrics as a value.
struct QuorUnifiedTitlebarMetricsForeign
{
    Q_GADGET
    QML_FOREIGN(swivra::QuorUnifiedTitlebarMetrics)
    QML_VALUE_TYPE(unifiedTitlebarMetrics)
};

// The window side of a view whose header runs where a system title bar would be: placed anywhere
// in the view, it makes its window draw no system title bar, gives the window's initial keyboard
// focus to an invisible item so that no text field is focused when the window opens (that item is
// installed once per window, whatever the number of these in it), and measures the view's own
// window buttons (`trafficLights`) into `metrics`: when it comes into its window, when the window
// is resized, enters or leaves full screen or becomes active, and when a button moves or shows.
// The metrics are published only when they change; until the first measurement they are the
// defaults (a leading clearance of 93). Main thread only.
class QuorUnifiedTitlebarWindow : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(UnifiedTitlebarWindow)

    Q_PROPERTY(qreal fullscreenLeading READ fullscreenLeading WRITE setFullscreenLeading NOTIFY configurationChanged)
    Q_PROPERTY(qreal trafficLightGap READ trafficLightGap WRITE setTrafficLightGap NOTIFY configurationChanged)
    Q_PROPERTY(QQmlListProperty<QQuickItem> trafficLights READ trafficLightList NOTIFY configurationChanged)
    Q_PROPERTY(swivra::QuorUnifiedTitlebarMetrics metrics READ metrics NOTIFY metricsChanged)

public:
    // The name of the item that takes the initial focus, by which a window that has one is known.
    static inline const QString initialFocusName = QStringLiteral("com.calderra.unifiedTitlebar");

    explicit QuorUnifiedTitlebarWindow(QQuickItem *parent = nullptr);
    ~QuorUnifiedTitlebarWindow() override;

    qreal fullscreenLeading() const { return layoutFullscreenLeading; }
    void setFullscreenLeading(qreal value);
    qreal trafficLightGap() const { return layoutTrafficLightGap; }
    void setTrafficLightGap(qreal value);
    QQmlListProperty<QQuickItem> trafficLightList();
    QuorUnifiedTitlebarMetrics metrics() const { return published; }

    // Configures `window` for a header of its own: no system title bar, and the item that takes
    // the initial focus, made when the window has none. Answers that item. Applying it again to
    // the same window changes nothing.
    static QQuickItem *configureWindow(QQuickWindow &window);

Q_SIGNALS:
    void configurationChanged();
    void metricsChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void updatePolish() override;
    void componentComplete() override;

private:
    static void appendLight(QQmlListProperty<QQuickItem> *list, QQuickItem *item);
    static qsizetype lightCount(QQmlListProperty<QQuickItem> *list);
    static QQuickItem *lightAt(QQmlListProperty<QQuickItem> *list, qsizetype index);
    static void clearLights(QQmlListProperty<QQuickItem> *list);

    void attachTo(QQuickWindow *window);
    void watchLight(QQuickItem *item);
    void requestMeasure();
    void measureNow();

    qreal layoutFullscreenLeading = QuorUnifiedTitlebarMetrics::fullscreenLeadingMargin;
    qreal layoutTrafficLightGap = QuorUnifiedTitlebarMetrics::trafficLightGap;
    QList<QPointer<QQuickItem>> lights;
    QList<QMetaObject::Connection> lightConnections;
    QPointer<QQuickWindow> attached;
    QList<QMetaObject::Connection> windowConnections;
    QuorUnifiedTitlebarMetrics published;
};

} // namespace swivra
