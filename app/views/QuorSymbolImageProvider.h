#pragma once

#include <QQuickImageProvider>

namespace swivra {

// "image://symbol/<name>?color=%23AARRGGBB": the symbol's SVG rendered at the requested size
// (24 x 24 when none is asked) in one colour. White in the file becomes the colour, black and
// clear become clear, grey in between is partly see-through.
class QuorSymbolImageProvider : public QQuickImageProvider
{
public:
    QuorSymbolImageProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // The same without the engine: `name` and `color` as in the URL; a null image for an
    // unknown name or a file that does not decode.
    static QImage render(const QString &name, const QColor &color, QSize requestedSize);
};

} // namespace swivra
