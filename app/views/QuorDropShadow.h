#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace swivra {

// A soft shadow drawn without shaders (the software renderer has none). The shape is a rounded
// rectangle of `cornerRadius`, or the alpha of `source` when one is set, filling the item's bounds
// less `padding` on every side; the shadow is that shape in `color`, moved by the offset and
// blurred by `blur` points (a Gaussian of deviation blur / 2). Lay the item over its target with
// margins of -padding.
class QuorDropShadow : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DropShadow)

    Q_PROPERTY(QColor color MEMBER color NOTIFY appearanceChanged)
    Q_PROPERTY(qreal blur MEMBER blur NOTIFY appearanceChanged)
    Q_PROPERTY(qreal offsetX MEMBER offsetX NOTIFY appearanceChanged)
    Q_PROPERTY(qreal offsetY MEMBER offsetY NOTIFY appearanceChanged)
    Q_PROPERTY(qreal cornerRadius MEMBER cornerRadius NOTIFY appearanceChanged)
    Q_PROPERTY(QUrl source MEMBER source NOTIFY sourceChanged)
    // Room around the shape for the blur and the offset.
    Q_PROPERTY(qreal padding READ padding NOTIFY appearanceChanged)

public:
    explicit QuorDropShadow(QQuickItem *parent = nullptr);

    qreal padding() const;
    void paint(QPainter *painter) override;

    // `mask` (alpha only matters) blurred in place by three box passes per axis.
    static void blurAlpha(QImage &mask, qreal deviation);

Q_SIGNALS:
    void appearanceChanged();
    void sourceChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void reloadSource();

    QColor color = QColor(0, 0, 0, 90);
    qreal blur = 10;
    qreal offsetX = 0;
    qreal offsetY = 0;
    qreal cornerRadius = 0;
    QUrl source;
    QImage sourceImage;
    QImage cached;
};

} // namespace swivra
