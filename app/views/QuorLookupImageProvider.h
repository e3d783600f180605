#pragma once

#include <QImage>
#include <QQuickImageProvider>
#include <QString>
#include <QUrl>
#include <functional>

namespace swivra {

// Answers a key ("cg-4711" for a window's thumbnail, "412" for the icon of process 412) with the
// image the holder of the images has now, or a null image when it has none.
using QuorImageLookup = std::function<QImage(const QString &key)>;

// "image://<provider>/<key>?v=<n>": whatever the lookup answers for the key. The version is not
// read here: a holder bumps it when the image behind a key changes, so that only the views of that
// key ask again. The lookup is called on the thread that asks for the image (the main thread for
// the Swivra views, which load synchronously).
class QuorLookupImageProvider : public QQuickImageProvider
{
public:
    // The longest side an answered image has; larger ones are scaled down to it.
    static constexpr int maxImageSide = 4096;

    explicit QuorLookupImageProvider(QuorImageLookup lookup);

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // The URL of `key`'s image at `version`; the key is percent-encoded, so any text is a key.
    static QUrl url(const QString &providerId, const QString &key, quint64 version);
    // The key of an id as the engine passes it ("cg-4711?v=3" -> "cg-4711").
    static QString keyOfId(const QString &id);

private:
    QuorImageLookup lookup;
};

} // namespace swivra
