/*
 * Paints a rounded, layered surface for QML and, for small surfaces, draws it once into an image
 * shared through a process-wide cache. paint() turns every property plus size and device pixel
 * ratio into a text key; a hit is drawn directly, while a miss is rendered by paintLayers() into a
 * transparent image at device resolution, stored, then drawn. Surfaces above the pixel threshold
 * skip the cache and paint straight onto the item.
 */
#include "QuorGlassSurface.h"

#include <QCache>
#include <QLinearGradient>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QRadialGradient>
#include <QStringList>
#include <algorithm>

namespace swivra {

namespace {

// Keeps only entries that convert to a valid QColor, so other values in the QML list are not
// painted.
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
    // A single colour is pinned at both ends for a flat fill; otherwise stops are evenly spaced,
    // e.g. three colours land at 0, 0.5 and 1.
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
    // The radius is kept between zero and half the shorter side, e.g. 30 on a 40 × 20 rect becomes
    // 10, and a negative one becomes 0.
    const qreal r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    path.addRoundedRect(rect, r, r);
    return path;
}

} // namespace

QuorGlassSurface::QuorGlassSurface(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // MEMBER properties write their field and emit appearanceChanged on a change, so this one
    // connection repaints for every property.
    connect(this, &QuorGlassSurface::appearanceChanged, this, [this] { update(); });
}

void QuorGlassSurface::setRadius(qreal value)
{
    if (qFuzzyCompare(radius, value))
        return;
    radius = value;
    Q_EMIT appearanceChanged();
}

namespace {

// Small surfaces of one look and size are drawn once and shared (the placeholders of a long list
// of cards are all alike); painting may happen on a render thread per window, so the cache is
// locked.
class SurfaceCache
{
public:
    std::optional<QImage> find(const QString &key)
    {
        const QMutexLocker locked(&lock);
        const QImage *hit = images.object(key);
        return hit ? std::optional<QImage>(*hit) : std::nullopt;
    }
    void keep(const QString &key, const QImage &image)
    {
        const QMutexLocker locked(&lock);
        // Cost is the image size in kilobytes, at least 1, against a 4096-kilobyte total, e.g. a
        // 512 × 256 ARGB image costs 512, so eight such fit before the least recently used are
        // evicted.
        images.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    }

private:
    QMutex lock;
    QCache<QString, QImage> images { 4 * 1024 }; // kilobytes
};

// About a card's placeholder at twice its size.
constexpr qint64 sharedSurfacePixels = 128 * 1024;

SurfaceCache &drawnSurfaces()
{
    static SurfaceCache cache;
    return cache;
}

QString colorKey(const QColor &color)
{
    return QString::number(color.rgba64(), 16);
}

QString colorsKey(const QVariantList &colors)
{
    QString key;
    for (const QVariant &value : colors)
        key += colorKey(value.value<QColor>()) + QLatin1Char(',');
    return key;
}

} // namespace

void QuorGlassSurface::paint(QPainter *painter)
{
    const QRectF bounds(0, 0, width(), height());
    if (bounds.isEmpty())
        return;
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels = (bounds.size() * dpr).toSize();
    if (pixels.isEmpty())
        return;
    // A large surface (a window's ground, a panel's backdrop) is one of its kind: a shared copy
    // would only add to its memory.
    if (qint64(pixels.width()) * pixels.height() > sharedSurfacePixels) {
        // Example: a 200 × 100 card at ratio 2 is 80,000 pixels and is shared; 300 × 300 at ratio
        // 2 is 360,000 and is painted directly.
        paintLayers(painter, bounds);
        return;
    }
    QStringList parts;
    for (const qreal number :
        { bounds.width(), bounds.height(), dpr, radius, gradientStart.x(), gradientStart.y(), gradientEnd.x(),
            gradientEnd.y(), radialCenter.x(), radialCenter.y(), radialStartRadius, radialEndRadius, strokeWidth })
        parts.append(QString::number(number));
    parts << colorKey(baseColor) << colorsKey(gradientColors) << colorKey(overlayColor) << colorKey(radialColor)
          << colorsKey(strokeColors);
    const QString key = parts.join(QLatin1Char('/'));
    std::optional<QImage> drawn = drawnSurfaces().find(key);
    if (!drawn) {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        // The image carries the ratio so the painter works in item points while filling every
        // device pixel, and drawImage maps it back onto bounds.
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        QPainter onImage(&image);
        paintLayers(&onImage, bounds);
        onImage.end();
        drawnSurfaces().keep(key, image);
        drawn = image;
    }
    painter->drawImage(bounds, *drawn);
}

void QuorGlassSurface::paintLayers(QPainter *painter, const QRectF &bounds) const
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    const QPainterPath shape = roundedPath(bounds, radius);

    if (baseColor.alpha() > 0)
        painter->fillPath(shape, baseColor);

    const QList<QColor> linear = colorsOf(gradientColors);
    if (!linear.isEmpty()) {
        // Start and end are unit points scaled to the bounds, so the default (0,0) to (1,1) runs
        // corner to corner.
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
        // Solid out to the start radius, then fading to clear at the end radius, e.g. 10 and 40
        // put the inner stop at 0.25; the end radius is known to be positive here.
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
        // Insetting by half the width and shrinking the radius by the same amount keeps the
        // stroke's outer edge on the shape's outline, e.g. width 2 insets by 1.
        const QPainterPath inner = roundedPath(bounds.adjusted(half, half, -half, -half), radius - half);
        QLinearGradient gradient(0, 0, 0, bounds.height());
        spread(gradient, stroke);
        painter->strokePath(inner, QPen(QBrush(gradient), strokeWidth));
    }
}

} // namespace swivra
