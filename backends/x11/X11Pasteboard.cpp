/*
 * Gives access to the system clipboard through Qt's QClipboard, answering with an empty optional,
 * or doing nothing, when no QGuiApplication is running. Each method fetches the clipboard afresh
 * through the helper instead of keeping a pointer to it.
 */
#include "backends/x11/X11Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace swivra {

namespace {
QClipboard *clipboard()
{
    // qobject_cast yields null for a plain QCoreApplication or for no instance at all, so the GUI
    // clipboard is only asked for while a QGuiApplication exists.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}
} // namespace

std::optional<QString> X11Pasteboard::string() const
{
    QClipboard *board = clipboard();
    const QMimeData *mime = board ? board->mimeData() : nullptr;
    if (!mime || !mime->hasText())
        return std::nullopt;
    return mime->text();
}

void X11Pasteboard::setString(const QString &text)
{
    if (QClipboard *board = clipboard())
        board->setText(text);
}

std::optional<QByteArray> X11Pasteboard::data(const QString &mimeType) const
{
    QClipboard *board = clipboard();
    const QMimeData *mime = board ? board->mimeData() : nullptr;
    if (!mime || !mime->hasFormat(mimeType))
        return std::nullopt;
    return mime->data(mimeType);
}

std::optional<QImage> X11Pasteboard::image() const
{
    QClipboard *board = clipboard();
    if (!board)
        return std::nullopt;
    const QImage image = board->image();
    // A clipboard without an image gives a null QImage, which is reported as absent.
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace swivra
