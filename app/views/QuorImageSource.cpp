/*
 * Resolves a view image URL to a QImage synchronously: image: URLs go through the engine's
 * registered provider, anything else through its local or resource file.
 */
#include "QuorImageSource.h"

#include <QQmlEngine>
#include <QQmlFile>
#include <QQuickImageProvider>

namespace swivra {

QImage loadViewImage(QObject *context, const QUrl &url, QSize requestedSize)
{
    if (url.isEmpty())
        return {};
    if (url.scheme() == QLatin1String("image")) {
        QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
        if (!engine)
            return {};
        QQmlImageProviderBase *base = engine->imageProvider(url.host());
        if (!base || base->imageType() != QQmlImageProviderBase::Image)
            return {};
        // Every provider registered with these views is a QQuickImageProvider of Image type.
        auto *provider = static_cast<QQuickImageProvider *>(base);
        const QString id = url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::FullyEncoded).mid(1);
        QSize size;
        return provider->requestImage(id, &size, requestedSize);
    }
    const QString path = QQmlFile::urlToLocalFileOrQrc(url);
    if (path.isEmpty())
        return {};
    QImage image(path);
    return image;
}

} // namespace swivra
