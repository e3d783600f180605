/*
 * Turns an image-provider id such as "<name>?color=..." into a one-colour symbol image.
 * requestImage splits the id into a percent-decoded name and an optional colour query, then hands
 * both to render. render finds the SVG through QuorSymbols, rasterises it at a size derived from
 * the request, and recolours each pixel. render keeps no state, so it works the same with or
 * without a QML engine.
 */
#include "QuorSymbolImageProvider.h"

#include "QuorSymbols.h"

#include <QColor>
#include <QImageReader>
#include <QUrl>
#include <QUrlQuery>

namespace swivra {

namespace {

constexpr int defaultSide = 24;
// Symbols are small; a request beyond this is a mistake, not a reason to allocate.
constexpr int maximumSide = 1024;

} // namespace

QuorSymbolImageProvider::QuorSymbolImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{ }

QImage QuorSymbolImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    // queryAt is -1 when there is no '?', and then the whole id is the name.
    const qsizetype queryAt = id.indexOf(QLatin1Char('?'));
    const QString name = QUrl::fromPercentEncoding(id.left(queryAt < 0 ? id.size() : queryAt).toUtf8());
    // White stays the colour when there is no query, no "color" item or a colour QColor cannot
    // parse.
    QColor color(Qt::white);
    if (queryAt >= 0) {
        const QUrlQuery query(id.mid(queryAt + 1));
        const QColor asked = QColor::fromString(query.queryItemValue(QStringLiteral("color"), QUrl::FullyDecoded));
        if (asked.isValid())
            color = asked;
    }
    const QImage image = render(name, color, requestedSize);
    // The engine may pass a null `size`.
    if (size)
        *size = image.size();
    return image;
}

QImage QuorSymbolImageProvider::render(const QString &name, const QColor &color, QSize requestedSize)
{
    const QString path = QuorSymbols::resourcePath(name);
    if (path.isEmpty())
        return {};
    // Zero or negative sides become 0. Both zero gives 24 x 24, and one zero copies the other: 0 x
    // 48 becomes 48 x 48. Each side is then capped, so 2000 x 10 becomes 1024 x 10.
    QSize side(
        requestedSize.width() > 0 ? requestedSize.width() : 0, requestedSize.height() > 0 ? requestedSize.height() : 0);
    if (side.width() == 0 && side.height() == 0)
        side = QSize(defaultSide, defaultSide);
    else if (side.width() == 0)
        side.setWidth(side.height());
    else if (side.height() == 0)
        side.setHeight(side.width());
    side = side.boundedTo(QSize(maximumSide, maximumSide));

    QImageReader reader(path);
    // The reader renders the SVG at this size, so nothing is scaled afterwards.
    reader.setScaledSize(side);
    QImage drawn = reader.read();
    if (drawn.isNull())
        return {};
    // Non-premultiplied ARGB32 lets the scanlines be read as QRgb with straight colour channels.
    drawn = drawn.convertToFormat(QImage::Format_ARGB32);

    QImage tinted(drawn.size(), QImage::Format_ARGB32_Premultiplied);
    const QRgb tint = color.rgba();
    for (int y = 0; y < drawn.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
        QRgb *out = reinterpret_cast<QRgb *>(tinted.scanLine(y));
        for (int x = 0; x < drawn.width(); ++x) {
            // Coverage is alpha times grey. Opaque white gives 255, opaque grey 128 gives 128, and
            // black or clear gives 0. It is then scaled by the tint's alpha, so coverage 255 under
            // a tint of alpha 128 gives 128.
            const int coverage = qAlpha(in[x]) * qGray(in[x]) / 255;
            const int alpha = coverage * qAlpha(tint) / 255;
            // Premultiplied because `tinted` is in a premultiplied format.
            out[x] = qPremultiply(qRgba(qRed(tint), qGreen(tint), qBlue(tint), alpha));
        }
    }
    return tinted;
}

} // namespace swivra
