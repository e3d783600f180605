#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace swivra {

// A rounded rectangle as a pointer shape: give it as an item's containmentMask so that taps and
// hovering count only inside the rounded corners.
class QuorRoundedHitShape : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(RoundedHitShape)

    Q_PROPERTY(qreal radius MEMBER radius NOTIFY radiusChanged)

public:
    using QQuickItem::QQuickItem;

    bool contains(const QPointF &point) const override;

Q_SIGNALS:
    void radiusChanged();

private:
    qreal radius = 0;
};

} // namespace swivra
