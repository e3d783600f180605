#include "QuorRoundedImage.h"

#include "QuorImageSource.h"

#include <QCache>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <algorithm>

namespace swivra {

namespace {

// Smooth scaling is the dear part of drawing a thumbnail; the same picture at the same size is
// scaled once for every item that shows it, and again only after it left this bounded cache
// (views that rebuild their elements, several views of one window). Painting may happen on a
// render thread per window: the cache is locked.
QImage scaledOnce(const QImage &image, QSize pixels)
{
    static QMutex lock;
    // About fifty cards of a usual session at their size.
    static QCache<QString, QImage> cache(6 * 1024); // kilobytes
    const QString key = QString::number(image.cacheKey()) + QLatin1Char('@') + QString::number(pixels.width())
        + QLatin1Char('x') + QString::number(pixels.height());
    {
        const QMutexLocker locked(&lock);
        if (const QImage *hit = cache.object(key))
            return *hit;
    }
    const QImage result = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QMutexLocker locked(&lock);
    cache.insert(key, new QImage(result), std::max<qsizetype>(1, result.sizeInBytes() / 1024));
    return result;
}

} // namespace

QuorRoundedImage::QuorRoundedImage(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void QuorRoundedImage::setSource(const QUrl &url)
{
    if (url == sourceUrl)
        return;
    sourceUrl = url;
    Q_EMIT sourceChanged();
    if (isComponentComplete())
        load();
}

void QuorRoundedImage::setRadius(qreal value)
{
    if (qFuzzyCompare(cornerRadius, value))
        return;
    cornerRadius = value;
    Q_EMIT radiusChanged();
    update();
}

void QuorRoundedImage::setFill(bool value)
{
    if (fillBounds == value)
        return;
    fillBounds = value;
    scaled = {};
    Q_EMIT fillChanged();
    update();
}

void QuorRoundedImage::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    load();
}

void QuorRoundedImage::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        scaled = {};
}

void QuorRoundedImage::load()
{
    const bool wasReady = ready();
    image = loadViewImage(this, sourceUrl);
    scaled = {};
    ++loadCount;
    Q_EMIT loadsChanged();
    if (wasReady || ready())
        Q_EMIT readyChanged();
    update();
}

void QuorRoundedImage::paint(QPainter *painter)
{
    const QRectF bounds(0, 0, width(), height());
    if (image.isNull() || bounds.isEmpty())
        return;
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSizeF imageSize = image.size();
    const qreal scale = fillBounds ? std::max(bounds.width() / imageSize.width(), bounds.height() / imageSize.height())
                                   : std::min(bounds.width() / imageSize.width(), bounds.height() / imageSize.height());
    const QSizeF drawn = imageSize * scale;
    const QRectF target(bounds.center().x() - drawn.width() / 2, bounds.center().y() - drawn.height() / 2,
        drawn.width(), drawn.height());
    const QSize pixels = (drawn * dpr).toSize().expandedTo(QSize(1, 1));
    if (scaled.size() != pixels)
        scaled = scaledOnce(image, pixels);

    const QRectF visible = target.intersected(bounds);
    const qreal r = std::clamp(cornerRadius, 0.0, std::min(visible.width(), visible.height()) / 2);
    QPainterPath shape;
    shape.addRoundedRect(visible, r, r);
    QBrush brush(scaled);
    QTransform transform;
    transform.translate(target.x(), target.y());
    transform.scale(1 / dpr, 1 / dpr);
    brush.setTransform(transform);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->fillPath(shape, brush);
}

} // namespace swivra
