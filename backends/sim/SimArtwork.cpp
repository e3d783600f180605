/*
 * Draws the simulated desktop's pictures with QPainter onto new ARGB images: a gradient tile with
 * a letter for an application, a folder or page shape for a document, and a scaled mock window for
 * a capture. Each function creates its own image and painter and keeps no state between calls.
 */
#include "backends/sim/SimArtwork.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace swivra {

namespace {
// Titles can be megabytes long; nothing beyond this many characters could be seen anyway.
constexpr qsizetype drawnTitleLimit = 256;
} // namespace

QImage SimArtwork::applicationIcon(const QColor &color, const QString &name)
{
    // An invalid colour means "no icon", so the caller gets a null QImage rather than a
    // transparent tile.
    if (!color.isValid())
        return {};
    QImage image(iconSize, iconSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient runs top to bottom, from a lighter shade of the colour to a darker one, so the
    // tile looks lit from above.
    QLinearGradient fill(0, 0, 0, iconSize);
    fill.setColorAt(0, color.lighter(125));
    fill.setColorAt(1, color.darker(115));
    QPainterPath tile;
    tile.addRoundedRect(QRectF(8, 8, iconSize - 16, iconSize - 16), 24, 24);
    painter.fillPath(tile, fill);
    // Surrounding spaces are trimmed first, so a blank or all-space name leaves the tile without a
    // letter.
    const QString letter = name.trimmed().left(1).toUpper();
    if (!letter.isEmpty()) {
        QFont font = painter.font();
        font.setPixelSize(iconSize / 2);
        font.setBold(true);
        painter.setFont(font);
        // Lightness runs 0 to 255; tiles above 160 get near-black text and darker tiles
        // near-white, so the letter stays readable on any colour.
        painter.setPen(color.lightness() > 160 ? QColor(30, 30, 30) : QColor(250, 250, 250));
        painter.drawText(QRectF(0, 0, iconSize, iconSize), Qt::AlignCenter, letter);
    }
    return image;
}

QImage SimArtwork::documentIcon(bool isFolder)
{
    QImage image(iconSize, iconSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isFolder) {
        painter.setBrush(QColor(0x5d, 0xa9, 0xe9));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(10, 30, iconSize - 20, iconSize - 44), 8, 8);
        painter.drawRoundedRect(QRectF(10, 22, 44, 16), 5, 5);
    } else {
        painter.setBrush(QColor(248, 248, 248));
        painter.setPen(QPen(QColor(160, 160, 160), 2));
        painter.drawRect(QRectF(26, 12, iconSize - 52, iconSize - 24));
    }
    return image;
}

QImage SimArtwork::windowImage(const QSizeF &frameSize, const QColor &color, const QString &title, QSize pixelSize)
{
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    // A zero or negative pixel size gives a null image, which is returned as it is.
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    // An empty frame would divide by zero in `scale` below, so the caller gets a transparent image
    // of the requested size.
    if (frameSize.width() <= 0 || frameSize.height() <= 0)
        return image;

    // Example: an 800×600 frame fitted into 400×400 gives 400×300, placed 50 pixels down, with a
    // scale of 0.5.
    const QSizeF fitted = frameSize.scaled(QSizeF(pixelSize), Qt::KeepAspectRatio);
    const QRectF area((pixelSize.width() - fitted.width()) / 2, (pixelSize.height() - fitted.height()) / 2,
        fitted.width(), fitted.height());
    const double scale = fitted.width() / frameSize.width();

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(area, color.isValid() ? color : QColor(Qt::gray));

    // A title bar of 28 points and a few lines of "content", so pictures of different windows
    // tell apart at a glance.
    const QRectF titleBar(area.x(), area.y(), area.width(), std::min(area.height(), 28 * scale));
    painter.fillRect(titleBar, QColor(0, 0, 0, 60));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 70));
    // At least one pixel high, so the lines stay visible in tiny thumbnails.
    const double lineHeight = std::max(1.0, 10 * scale);
    for (int line = 0; line < 6; ++line) {
        const double y = titleBar.bottom() + (18 + line * 22) * scale;
        // Lines are 22 points apart, starting 18 points below the title bar; drawing stops at the
        // first line that would run past the window's bottom.
        if (y + lineHeight > area.bottom())
            break;
        // Every third line is drawn shorter, at 45% of the width instead of 80%.
        const double width = area.width() * (line % 3 == 2 ? 0.45 : 0.8);
        painter.drawRect(QRectF(area.x() + 16 * scale, y, width - 32 * scale, lineHeight));
    }

    const QString shown = title.left(drawnTitleLimit);
    // A title bar under 6 pixels is too small for text. The font is half the bar's height but at
    // least 4 pixels, and the text is cut off with "…" to fit inside 8-point margins.
    if (!shown.isEmpty() && titleBar.height() >= 6) {
        QFont font = painter.font();
        font.setPixelSize(std::max(4, int(titleBar.height() * 0.5)));
        painter.setFont(font);
        painter.setPen(QColor(255, 255, 255, 230));
        const QFontMetricsF metrics(font);
        const QRectF textArea = titleBar.adjusted(8 * scale, 0, -8 * scale, 0);
        painter.drawText(textArea, Qt::AlignCenter, metrics.elidedText(shown, Qt::ElideRight, textArea.width()));
    }
    return image;
}

} // namespace swivra
