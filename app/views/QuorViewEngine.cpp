/*
 * Prepares a QML engine for the Swivra views and builds the URLs they load. The import path and
 * three image providers are added, with the thumbnail and appicon providers each taking over one
 * lookup from the sources. Component URLs point into the module's qrc folder.
 */
#include "QuorViewEngine.h"

#include "QuorSymbolImageProvider.h"

#include <QQmlEngine>

namespace swivra {

void prepareViewEngine(QQmlEngine &engine, QuorViewImageSources sources)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.addImageProvider(QStringLiteral("thumbnail"), new QuorLookupImageProvider(std::move(sources.thumbnails)));
    engine.addImageProvider(QStringLiteral("appicon"), new QuorLookupImageProvider(std::move(sources.appIcons)));
    engine.addImageProvider(QStringLiteral("symbol"), new QuorSymbolImageProvider);
}

QUrl viewComponentUrl(const QString &name)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Swivra/") + name + QStringLiteral(".qml"));
}

QUrl QuorImageUrls::thumbnail(const QString &windowId, qint64 version) const
{
    if (windowId.isEmpty())
        return {};
    // An empty id gives an empty URL, so the view shows its placeholder. A negative version is
    // clamped to 0 before the unsigned cast, so -3 becomes 0.
    return QuorLookupImageProvider::url(QStringLiteral("thumbnail"), windowId, quint64(std::max<qint64>(version, 0)));
}

QUrl QuorImageUrls::appIcon(qint64 pid, qint64 version) const
{
    // A pid of 0 or below gives an empty URL. Otherwise the pid is the lookup key as decimal text.
    if (pid <= 0)
        return {};
    return QuorLookupImageProvider::url(
        QStringLiteral("appicon"), QString::number(pid), quint64(std::max<qint64>(version, 0)));
}

} // namespace swivra
