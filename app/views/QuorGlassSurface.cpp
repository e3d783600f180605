#include "QuorGlassSurface.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

namespace swivra {

namespace {

QList<QColor> colorsOf(const QVariantList &list)
{
    QList<QColor> colors;
    for (const QVariant &value : list) {
        const QColor color = value.value<QColor>();
        if (color.isValid())
            colors.append(color);
    }
    return colors;
}

void spread(QGradient &gradient, const QList<QColor> &colors)
{
    if (colors.size() == 1) {
        gradient.setColorAt(0, colors.first());
        gradient.setColorAt(1, colors.first());
        return;
    }
    for (qsizetype i = 0; i < colors.size(); ++i)
        gradient.setColorAt(qreal(i) / qreal(colors.size() - 1), colors[i]);
}

QPainterPath roundedPath(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    const qreal r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    path.addRoundedRect(rect, r, r);
    return path;
}

} // namespace

QuorGlassSurface::QuorGlassSurface(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &QuorGlassSurface::appearanceChanged, this, [this] { update(); });
}

void QuorGlassSurface::setRadius(qreal value)
{
    if (qFuzzyCompare(radius, value))
        return;
    radius = value;
    Q_EMIT appearanceChanged();
}

void QuorGlassSurface::paint(QPainter *painter)
{
    const QRectF bounds(0, 0, width(), height());
    if (bounds.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    const QPainterPath shape = roundedPath(bounds, radius);

    if (baseColor.alpha() > 0)
        painter->fillPath(shape, baseColor);

    const QList<QColor> linear = colorsOf(gradientColors);
    if (!linear.isEmpty()) {
        QLinearGradient gradient(gradientStart.x() * bounds.width(), gradientStart.y() * bounds.height(),
            gradientEnd.x() * bounds.width(), gradientEnd.y() * bounds.height());
        spread(gradient, linear);
        painter->fillPath(shape, gradient);
    }

    if (overlayColor.alpha() > 0)
        painter->fillPath(shape, overlayColor);

    if (radialColor.alpha() > 0 && radialEndRadius > 0) {
        const QPointF centre(radialCenter.x() * bounds.width(), radialCenter.y() * bounds.height());
        QRadialGradient gradient(centre, radialEndRadius);
        const qreal inner = std::clamp(radialStartRadius / radialEndRadius, 0.0, 1.0);
        QColor clear = radialColor;
        clear.setAlpha(0);
        gradient.setColorAt(0, radialColor);
        gradient.setColorAt(inner, radialColor);
        gradient.setColorAt(1, clear);
        painter->fillPath(shape, gradient);
    }

    const QList<QColor> stroke = colorsOf(strokeColors);
    if (strokeWidth > 0 && !stroke.isEmpty()) {
        // Inside the bounds, as an inner stroke: the path runs half a width in from the edge.
        const qreal half = strokeWidth / 2;
        const QPainterPath inner = roundedPath(bounds.adjusted(half, half, -half, -half), radius - half);
        QLinearGradient gradient(0, 0, 0, bounds.height());
        spread(gradient, stroke);
        painter->strokePath(inner, QPen(QBrush(gradient), strokeWidth));
    }
}

} // namespace swivra
