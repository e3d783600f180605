#include "QuorLookupImageProvider.h"

#include <algorithm>

namespace swivra {

QuorLookupImageProvider::QuorLookupImageProvider(QuorImageLookup lookup)
    : QQuickImageProvider(QQuickImageProvider::Image)
    , lookup(std::move(lookup))
{ }

QImage QuorLookupImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    QImage image = lookup ? lookup(keyOfId(id)) : QImage();
    if (!image.isNull() && requestedSize.isValid() && !requestedSize.isEmpty()
        && (image.width() > requestedSize.width() || image.height() > requestedSize.height()))
        image = image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // A picture larger than any texture a renderer takes (a 1 × 20,000 sliver, say) is brought
    // within bounds, keeping its shape as far as one pixel allows.
    if (!image.isNull() && (image.width() > maxImageSide || image.height() > maxImageSide)) {
        const double factor = double(maxImageSide) / double(std::max(image.width(), image.height()));
        image = image.scaled(std::max(1, int(image.width() * factor)), std::max(1, int(image.height() * factor)),
            Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (size)
        *size = image.size();
    return image;
}

QUrl QuorLookupImageProvider::url(const QString &providerId, const QString &key, quint64 version)
{
    // Built as text: the key's escapes must survive exactly as written.
    return QUrl(QStringLiteral("image://") + providerId + QLatin1Char('/')
            + QString::fromLatin1(QUrl::toPercentEncoding(key)) + QStringLiteral("?v=") + QString::number(version),
        QUrl::StrictMode);
}

QString QuorLookupImageProvider::keyOfId(const QString &id)
{
    const qsizetype queryAt = id.indexOf(QLatin1Char('?'));
    return QUrl::fromPercentEncoding(id.left(queryAt < 0 ? id.size() : queryAt).toUtf8());
}

} // namespace swivra
