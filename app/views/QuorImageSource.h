#pragma once

#include <QImage>
#include <QSize>
#include <QUrl>

class QObject;

namespace swivra {

// Loads an image the way the views name them: "image://<provider>/<id>" through the engine's
// provider, "qrc:" and "file:" from their file. Synchronous, on the caller's thread; a null image
// for an empty URL, a provider the engine does not have or an unreadable file.
QImage loadViewImage(QObject *context, const QUrl &url, QSize requestedSize = {});

} // namespace swivra
