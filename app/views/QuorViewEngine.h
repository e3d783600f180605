#pragma once

#include "QuorLookupImageProvider.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

namespace swivra {

// Where the views get their images: a thumbnail by window id, an application icon by process id
// (as decimal text). Either may be empty: the views then show their placeholders.
struct QuorViewImageSources
{
    QuorImageLookup thumbnails;
    QuorImageLookup appIcons;
};

// Prepares an engine for the Swivra views: the module's import path and the image providers
// "thumbnail", "appicon" and "symbol". Call once per engine, before loading a view.
void prepareViewEngine(QQmlEngine &engine, QuorViewImageSources sources);

// The URL of one of the module's QML files ("WindowPreviewCardView" -> qrc:/qt/qml/Swivra/...).
QUrl viewComponentUrl(const QString &name);

// Image URLs for views: Images.thumbnail(windowId, version), Images.appIcon(pid, version). The
// holder of the images bumps a key's version when its image changes.
class QuorImageUrls : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Images)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QUrl thumbnail(const QString &windowId, qint64 version = 0) const;
    Q_INVOKABLE QUrl appIcon(qint64 pid, qint64 version = 0) const;
};

} // namespace swivra
