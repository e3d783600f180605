#include "app/views/QuorDropShadow.h"

#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

using namespace swivra;

namespace {

// The shadow as the item draws it at `size`.
QImage drawn(QuorDropShadow &shadow, QSizeF size)
{
    shadow.setSize(size);
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    shadow.paint(&painter);
    return image;
}

// The same shadow blurred whole: the rounded rectangle in black, blurred, in the colour's alpha.
QImage reference(QuorDropShadow &shadow, QSizeF size, qreal blur, qreal radius, QPointF offset, int alpha)
{
    QImage mask(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal pad = shadow.padding();
        QPainterPath path;
        path.addRoundedRect(
            QRectF(QPointF(0, 0), size).adjusted(pad, pad, -pad, -pad).translated(offset), radius, radius);
        p.fillPath(path, Qt::black);
    }
    QuorDropShadow::blurAlpha(mask, blur / 2);
    for (int y = 0; y < mask.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(mask.scanLine(y));
        for (int x = 0; x < mask.width(); ++x)
            line[x] = qRgba(0, 0, 0, qAlpha(line[x]) * alpha / 255);
    }
    return mask;
}

// A panel's shadow is drawn from nine slices of one small blurred square; it must look like the
// shadow blurred whole, at any size, including sizes where the slices meet.
TEST(DropShadow, SlicedShadowMatchesTheWholeBlur)
{
    struct Case
    {
        qreal blur, radius;
        QPointF offset;
        QSizeF shape;
    };
    const Case cases[] = {
        { 34, 20, { 0, 14 }, { 1160, 640 } },
        { 34, 20, { 0, 14 }, { 520, 250 } },
        { 24, 16, { 0, 10 }, { 232, 186 } },
        { 14, 14, { 0, 6 }, { 224, 173 } },
        { 12, 10, { 0, 4 }, { 60, 30 } },
    };
    for (const Case &c : cases) {
        QuorDropShadow shadow;
        shadow.setProperty("blur", c.blur);
        shadow.setProperty("cornerRadius", c.radius);
        shadow.setProperty("offsetX", c.offset.x());
        shadow.setProperty("offsetY", c.offset.y());
        shadow.setProperty("color", QColor(0, 0, 0, 122));
        const qreal pad = shadow.padding();
        const QSizeF size(c.shape.width() + 2 * pad, c.shape.height() + 2 * pad);
        const QImage got = drawn(shadow, size);
        const QImage want = reference(shadow, size, c.blur, c.radius, c.offset, 122);
        int worst = 0;
        for (int y = 0; y < want.height(); ++y) {
            for (int x = 0; x < want.width(); ++x)
                worst = std::max(worst, std::abs(qAlpha(got.pixel(x, y)) - qAlpha(want.pixel(x, y))));
        }
        EXPECT_LE(worst, 4) << "blur " << c.blur << " shape " << c.shape.width() << "x" << c.shape.height();
    }
}

} // namespace
