#include "QuorDropShadow.h"

#include "QuorImageSource.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace swivra {

namespace {

// One box blur pass of radius r along rows (horizontal) or columns of the alpha channel.
void boxPass(QImage &image, int r, bool horizontal)
{
    const int w = image.width();
    const int h = image.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    std::vector<int> alpha(std::size_t(length), 0);
    const int window = 2 * r + 1;
    for (int line = 0; line < lines; ++line) {
        auto pixel = [&](int i) -> QRgb & {
            const int x = horizontal ? i : line;
            const int y = horizontal ? line : i;
            return reinterpret_cast<QRgb *>(image.scanLine(y))[x];
        };
        for (int i = 0; i < length; ++i)
            alpha[std::size_t(i)] = qAlpha(pixel(i));
        int sum = 0;
        for (int i = -r; i <= r; ++i)
            sum += (i >= 0 && i < length) ? alpha[std::size_t(i)] : 0;
        for (int i = 0; i < length; ++i) {
            pixel(i) = qRgba(0, 0, 0, sum / window);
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
    connect(this, &QuorDropShadow::appearanceChanged, this, [this] {
        cached = {};
        update();
    });
    connect(this, &QuorDropShadow::sourceChanged, this, [this] {
        if (isComponentComplete())
            reloadSource();
    });
}

qreal QuorDropShadow::padding() const
{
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
    if (newGeometry.size() != oldGeometry.size())
        cached = {};
}

void QuorDropShadow::reloadSource()
{
    sourceImage = loadViewImage(this, source);
    cached = {};
    update();
}

void QuorDropShadow::blurAlpha(QImage &mask, qreal deviation)
{
    if (deviation <= 0 || mask.isNull())
        return;
    mask = mask.convertToFormat(QImage::Format_ARGB32);
    // Three boxes of this radius approximate a Gaussian of the given deviation.
    const int r = std::max(1, int(std::lround(std::sqrt(4.0 * deviation * deviation + 1.0) / 2.0)));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(mask, r, true);
        boxPass(mask, r, false);
    }
}

void QuorDropShadow::paint(QPainter *painter)
{
    const QSize size(int(std::ceil(width())), int(std::ceil(height())));
    if (size.isEmpty() || color.alpha() == 0)
        return;
    if (!source.isEmpty() && sourceImage.isNull())
        return;
    if (cached.size() != size) {
        QImage mask(size, QImage::Format_ARGB32_Premultiplied);
        mask.fill(Qt::transparent);
        {
            QPainter p(&mask);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            const qreal pad = padding();
            const QRectF shape
                = QRectF(0, 0, width(), height()).adjusted(pad, pad, -pad, -pad).translated(offsetX, offsetY);
            if (!sourceImage.isNull()) {
                p.drawImage(shape, sourceImage);
            } else {
                const qreal r = std::clamp(cornerRadius, 0.0, std::min(shape.width(), shape.height()) / 2);
                QPainterPath path;
                path.addRoundedRect(shape, r, r);
                p.fillPath(path, Qt::black);
            }
        }
        blurAlpha(mask, blur / 2);
        // Colour the blurred coverage.
        QImage tinted(size, QImage::Format_ARGB32_Premultiplied);
        const QRgb tint = color.rgba();
        for (int y = 0; y < size.height(); ++y) {
            const QRgb *in = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
            QRgb *out = reinterpret_cast<QRgb *>(tinted.scanLine(y));
            for (int x = 0; x < size.width(); ++x)
                out[x] = qPremultiply(qRgba(qRed(tint), qGreen(tint), qBlue(tint), qAlpha(in[x]) * qAlpha(tint) / 255));
        }
        cached = tinted;
    }
    painter->drawImage(QPointF(0, 0), cached);
}

} // namespace swivra
