/*
 * Paints a soft shadow on the CPU: a mask of the shape (a rounded rectangle, or the source
 * picture's alpha) is blurred by repeated box passes over its alpha channel, then tinted with
 * `color`. A rounded rectangle with room for its corners is drawn from nine slices of one small
 * blurred square, cached per extent, radius, blur and colour, so resizing needs no new blur. Every
 * other case renders one full-size image into `cached`, shared across items through a
 * mutex-guarded cache keyed by picture, size and look. Changes of look, size or source clear
 * `cached` and schedule a repaint, and the source loads only once the component is complete.
 */
#include "QuorDropShadow.h"

#include "QuorImageSource.h"

#include <QCache>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace swivra {

namespace {

// One box blur pass of radius r along rows (horizontal) or columns of the alpha channel.
void boxPass(QImage &image, int r, bool horizontal)
{
    const int w = image.width();
    const int h = image.height();
    // A line is a row in a horizontal pass and a column otherwise; `length` is the number of
    // pixels along it.
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    // One detach, then plain pointer steps: the pass touches every pixel six times per blur.
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    // The line's original alphas are copied first, because the line is overwritten in place while
    // the sliding sum still needs the old values.
    std::vector<int> alpha(std::size_t(length), 0);
    const int window = 2 * r + 1;
    for (int line = 0; line < lines; ++line) {
        const auto pixel = [&](int i) -> QRgb & {
            const int x = horizontal ? i : line;
            const int y = horizontal ? line : i;
            // Addresses pixel (x, y) through the stride as a 32-bit QRgb, which relies on
            // blurAlpha having converted the image to ARGB32.
            return reinterpret_cast<QRgb *>(bits + y * stride)[x];
        };
        for (int i = 0; i < length; ++i)
            alpha[std::size_t(i)] = qAlpha(pixel(i));
        // Primes the window for pixel 0 over indices -r..r, counting pixels off the line as
        // transparent; with r = 2 the sum is alpha[0] + alpha[1] + alpha[2].
        int sum = 0;
        for (int i = -r; i <= r; ++i)
            sum += (i >= 0 && i < length) ? alpha[std::size_t(i)] : 0;
        for (int i = 0; i < length; ++i) {
            // Always divides by the full window, even near the ends, so the shadow fades toward
            // transparent at the image's edges; the colour channels are dropped to black.
            pixel(i) = qRgba(0, 0, 0, sum / window);
            // Slides the window one step: subtracting pixel i - r and adding pixel i + r + 1
            // leaves the sum covering i+1-r .. i+1+r for the next pixel.
            const int out = i - r;
            const int in = i + r + 1;
            if (out >= 0)
                sum -= alpha[std::size_t(out)];
            if (in < length)
                sum += alpha[std::size_t(in)];
        }
    }
}

} // namespace

QuorDropShadow::QuorDropShadow(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // A change of look clears `cached`, so the next paint rebuilds the shadow.
    connect(this, &QuorDropShadow::appearanceChanged, this, [this] {
        cached = {};
        update();
    });
    connect(this, &QuorDropShadow::sourceChanged, this, [this] {
        // Before completion, more properties may still arrive; componentComplete then loads the
        // source once.
        if (isComponentComplete())
            reloadSource();
    });
}

qreal QuorDropShadow::padding() const
{
    // The blur reaches about 1.5 × blur (three deviations of blur / 2) beyond the shape, plus room
    // for the larger offset; blur 10 with offsets 3 and -4 gives ceil(15 + 4) = 19.
    return std::ceil(std::max<qreal>(blur, 0) * 1.5 + std::max(std::abs(offsetX), std::abs(offsetY)));
}

void QuorDropShadow::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    reloadSource();
}

void QuorDropShadow::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Only a change of size invalidates the image; a move keeps the same pixels.
    if (newGeometry.size() != oldGeometry.size())
        cached = {};
}

void QuorDropShadow::reloadSource()
{
    sourceImage = loadViewImage(this, source);
    // The old shadow came from the previous picture, so it is dropped before the repaint.
    cached = {};
    update();
}

void QuorDropShadow::blurAlpha(QImage &mask, qreal deviation)
{
    if (deviation <= 0 || mask.isNull())
        return;
    // ARGB32 keeps alpha unpremultiplied and 32 bits per pixel, as boxPass reads and writes it.
    mask = mask.convertToFormat(QImage::Format_ARGB32);
    // Three boxes of this radius approximate a Gaussian of the given deviation.
    const int r = std::max(1, int(std::lround(std::sqrt(4.0 * deviation * deviation + 1.0) / 2.0)));
    // Each box is separable, so a horizontal then a vertical pass blurs in both directions; three
    // rounds give the Gaussian-like falloff.
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(mask, r, true);
        boxPass(mask, r, false);
    }
}

namespace {

// `mask`'s coverage in `tint`.
QImage tinted(const QImage &mask, const QColor &color)
{
    QImage result(mask.size(), QImage::Format_ARGB32_Premultiplied);
    const QRgb tint = color.rgba();
    for (int y = 0; y < mask.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
        QRgb *out = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < mask.width(); ++x)
            out[x] = qPremultiply(qRgba(qRed(tint), qGreen(tint), qBlue(tint), qAlpha(in[x]) * qAlpha(tint) / 255));
    }
    return result;
}

// Made shadows by key, bounded; safe from several render threads.
class ShadowCache
{
public:
    std::optional<QImage> find(const QString &key)
    {
        // An empty key marks a shadow with no picture; such shadows are neither looked up nor
        // stored.
        if (key.isEmpty())
            return std::nullopt;
        const QMutexLocker locked(&lock);
        const QImage *hit = images.object(key);
        return hit ? std::optional<QImage>(*hit) : std::nullopt;
    }
    void keep(const QString &key, const QImage &image)
    {
        if (key.isEmpty())
            return;
        const QMutexLocker locked(&lock);
        // The cost is kilobytes with a minimum of 1, so the 2048 kB budget below evicts the least
        // recently used images once full.
        images.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    }

private:
    QMutex lock;
    QCache<QString, QImage> images { 2 * 1024 }; // kilobytes
};

ShadowCache &pictureShadows()
{
    // Created on first use and shared by every item.
    static ShadowCache cache;
    return cache;
}

// The shadow of a rounded rectangle as nine slices: a small square holding the blurred corners,
// with one row and one column in the middle that stretch along the edges (there the shadow no
// longer changes along the edge). Made once per look and kept for every item and size.
QImage roundedShadowSlices(int extent, int radius, qreal blur, const QColor &color, int corner)
{
    static QMutex lock;
    static QCache<QString, QImage> cache(2 * 1024); // kilobytes
    // The key holds everything the slices depend on; the item's size is not part of it, which is
    // what lets every size reuse them.
    const QString key = QStringLiteral("%1/%2/%3/%4").arg(extent).arg(radius).arg(blur).arg(color.rgba());
    {
        const QMutexLocker locked(&lock);
        if (const QImage *hit = cache.object(key))
            return *hit;
    }
    // One corner square on each side plus the single middle row and column that stretch.
    const int side = 2 * corner + 1;
    QImage mask(side, side, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The rectangle is inset by `extent` so the blur fits inside the square; extent 15 and
        // radius 8 give corner 39, side 79 and a rectangle from 15 to 64.
        path.addRoundedRect(QRectF(extent, extent, side - 2 * extent, side - 2 * extent), radius, radius);
        p.fillPath(path, Qt::black);
    }
    QuorDropShadow::blurAlpha(mask, blur / 2);
    const QImage result = tinted(mask, color);
    // The lock covers only lookup and insert, so two threads may blur the same slices at once; the
    // later insert replaces the earlier.
    const QMutexLocker locked(&lock);
    cache.insert(key, new QImage(result), std::max<qsizetype>(1, result.sizeInBytes() / 1024));
    return result;
}

} // namespace

void QuorDropShadow::paint(QPainter *painter)
{
    const QSize size(int(std::ceil(width())), int(std::ceil(height())));
    if (size.isEmpty() || color.alpha() == 0)
        return;
    // A source that is set but not loaded, or failed to load, paints nothing rather than a
    // rectangle.
    if (!source.isEmpty() && sourceImage.isNull())
        return;
    const qreal pad = padding();
    // The shape is the item's bounds less the padding, moved by the offset; since the padding
    // includes the larger offset, the shape stays inside the item.
    const QRectF shape = QRectF(0, 0, width(), height()).adjusted(pad, pad, -pad, -pad).translated(offsetX, offsetY);

    if (source.isEmpty()) {
        // A rounded rectangle: nine slices of one small blurred square, whatever the size, so a
        // panel that grows or shrinks costs no new blur.
        const int extent = int(std::ceil(std::max<qreal>(blur, 0) * 1.5));
        const int radius = int(std::ceil(std::clamp(cornerRadius, 0.0, std::min(shape.width(), shape.height()) / 2)));
        const int corner = 2 * extent + radius + 1;
        const QRect area = shape.adjusted(-extent, -extent, extent, extent).toAlignedRect();
        // There must be room for two corner squares and at least one stretched pixel; otherwise
        // the full-image path below draws the shadow, with an empty key and so no sharing.
        if (area.width() > 2 * corner && area.height() > 2 * corner) {
            const QImage slices = roundedShadowSlices(extent, radius, blur, color, corner);
            const int k = corner;
            const int midW = area.width() - 2 * k;
            const int midH = area.height() - 2 * k;
            const int x0 = area.left(), y0 = area.top(), x1 = x0 + k, y1 = y0 + k, x2 = x1 + midW, y2 = y1 + midH;
            // With smoothing off, stretching a one-pixel slice repeats that pixel instead of
            // blending in its neighbours.
            painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
            // Corners come from the square's corners, edges from column k or row k stretched, and
            // the centre from the single pixel (k, k).
            painter->drawImage(QRect(x0, y0, k, k), slices, QRect(0, 0, k, k));
            painter->drawImage(QRect(x1, y0, midW, k), slices, QRect(k, 0, 1, k));
            painter->drawImage(QRect(x2, y0, k, k), slices, QRect(k + 1, 0, k, k));
            painter->drawImage(QRect(x0, y1, k, midH), slices, QRect(0, k, k, 1));
            painter->drawImage(QRect(x1, y1, midW, midH), slices, QRect(k, k, 1, 1));
            painter->drawImage(QRect(x2, y1, k, midH), slices, QRect(k + 1, k, k, 1));
            painter->drawImage(QRect(x0, y2, k, k), slices, QRect(0, k + 1, k, k));
            painter->drawImage(QRect(x1, y2, midW, k), slices, QRect(k, k + 1, 1, k));
            painter->drawImage(QRect(x2, y2, k, k), slices, QRect(k + 1, k + 1, k, k));
            return;
        }
    }

    // `cached` was cleared to a null image on any change, so its size differs and the shadow is
    // rebuilt.
    if (cached.size() != size) {
        // The shadow of a picture (an application icon under several cards) is made once per
        // picture, size and look.
        const QString key = sourceImage.isNull() ? QString()
                                                 : QStringLiteral("%1/%2x%3/%4/%5/%6/%7")
                                                       .arg(sourceImage.cacheKey())
                                                       .arg(size.width())
                                                       .arg(size.height())
                                                       .arg(blur)
                                                       .arg(offsetX)
                                                       .arg(offsetY)
                                                       .arg(color.rgba());
        if (const std::optional<QImage> known = pictureShadows().find(key)) {
            cached = *known;
        } else {
            QImage mask(size, QImage::Format_ARGB32_Premultiplied);
            mask.fill(Qt::transparent);
            {
                QPainter p(&mask);
                p.setRenderHint(QPainter::Antialiasing);
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                if (!sourceImage.isNull()) {
                    // The picture is scaled into the shape; only its alpha matters, as blurAlpha
                    // and tinted read no colour from the mask.
                    p.drawImage(shape, sourceImage);
                } else {
                    const qreal r = std::clamp(cornerRadius, 0.0, std::min(shape.width(), shape.height()) / 2);
                    QPainterPath path;
                    path.addRoundedRect(shape, r, r);
                    p.fillPath(path, Qt::black);
                }
            }
            blurAlpha(mask, blur / 2);
            cached = tinted(mask, color);
            pictureShadows().keep(key, cached);
        }
    }
    // The image covers the whole item, padding included, so it is drawn at the origin.
    painter->drawImage(QPointF(0, 0), cached);
}

} // namespace swivra
