#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

namespace swivra {

// The pictures of the simulated desktop, drawn rather than captured: application icons and window
// contents. Safe from any thread (painting on QImage only).
class SimArtwork
{
public:
    static constexpr int iconSize = 128;

    // A rounded tile in `color` with the name's first letter; a null image for an invalid colour.
    static QImage applicationIcon(const QColor &color, const QString &name);
    // The generic icon of a document or folder.
    static QImage documentIcon(bool isFolder);
    // A window of `frameSize` points — its colour, a title bar with its title — scaled to fit
    // `pixelSize` with its aspect ratio kept and centred; the rest is transparent. The image is
    // exactly `pixelSize`.
    static QImage windowImage(const QSizeF &frameSize, const QColor &color, const QString &title, QSize pixelSize);
};

} // namespace swivra
