#pragma once

#include <QColor>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace swivra {

// A rounded rectangle painted in layers, bottom to top: a solid base, a linear gradient (from
// gradientStart to gradientEnd, unit points, evenly spaced colours), a solid overlay, a radial
// gradient (radialColor at the centre to clear, radii in points) and an inside stroke whose colours
// run top to bottom. Every layer is clipped to the same rounded rectangle, which QML's own
// rectangles cannot do for diagonal and radial gradients without shaders.
class QuorGlassSurface : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(GlassSurface)

    Q_PROPERTY(qreal radius MEMBER radius WRITE setRadius NOTIFY appearanceChanged)
    Q_PROPERTY(QColor baseColor MEMBER baseColor NOTIFY appearanceChanged)
    Q_PROPERTY(QVariantList gradientColors MEMBER gradientColors NOTIFY appearanceChanged)
    Q_PROPERTY(QPointF gradientStart MEMBER gradientStart NOTIFY appearanceChanged)
    Q_PROPERTY(QPointF gradientEnd MEMBER gradientEnd NOTIFY appearanceChanged)
    Q_PROPERTY(QColor overlayColor MEMBER overlayColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor radialColor MEMBER radialColor NOTIFY appearanceChanged)
    Q_PROPERTY(QPointF radialCenter MEMBER radialCenter NOTIFY appearanceChanged)
    Q_PROPERTY(qreal radialStartRadius MEMBER radialStartRadius NOTIFY appearanceChanged)
    Q_PROPERTY(qreal radialEndRadius MEMBER radialEndRadius NOTIFY appearanceChanged)
    Q_PROPERTY(qreal strokeWidth MEMBER strokeWidth NOTIFY appearanceChanged)
    Q_PROPERTY(QVariantList strokeColors MEMBER strokeColors NOTIFY appearanceChanged)

public:
    explicit QuorGlassSurface(QQuickItem *parent = nullptr);

    void paint(QPainter *painter) override;
    void setRadius(qreal value);

Q_SIGNALS:
    void appearanceChanged();

private:
    void paintLayers(QPainter *painter, const QRectF &bounds) const;

    qreal radius = 0;
    QColor baseColor = Qt::transparent;
    QVariantList gradientColors;
    QPointF gradientStart { 0, 0 };
    QPointF gradientEnd { 1, 1 };
    QColor overlayColor = Qt::transparent;
    QColor radialColor = Qt::transparent;
    QPointF radialCenter { 0.5, 0.5 };
    qreal radialStartRadius = 0;
    qreal radialEndRadius = 0;
    qreal strokeWidth = 0;
    QVariantList strokeColors;
};

} // namespace swivra
