/*
 * Simulates a pasteboard that holds one item, whose representations live in the desktop's map from
 * MIME type to bytes under the desktop's lock. Text is written as UTF-8 under text/plain, which
 * replaces every earlier representation, and is read back through data. image looks through the
 * same map for any image type.
 */
#include "backends/sim/SimPasteboard.h"

#include "backends/sim/SimDesktop.h"

namespace swivra {

namespace {
const QString plainText = QStringLiteral("text/plain");
} // namespace

SimPasteboard::SimPasteboard(SimDesktop &desktop)
    : desktop(desktop)
{ }

std::optional<QString> SimPasteboard::string() const
{
    // The lock is taken inside data, so the UTF-8 conversion below runs after it has been
    // released.
    const auto bytes = data(plainText);
    if (!bytes)
        return std::nullopt;
    // Bytes that are not valid UTF-8 still decode, with replacement characters, rather than
    // reading as absent.
    return QString::fromUtf8(*bytes);
}

void SimPasteboard::setString(const QString &text)
{
    // Writing starts a new item: what the pasteboard held before is gone.
    QMutexLocker locker(&desktop.lock);
    desktop.pasteboardItems.clear();
    desktop.pasteboardItems.insert(plainText, text.toUtf8());
}

std::optional<QByteArray> SimPasteboard::data(const QString &mimeType) const
{
    QMutexLocker locker(&desktop.lock);
    const auto found = desktop.pasteboardItems.constFind(mimeType);
    if (found == desktop.pasteboardItems.cend())
        return std::nullopt;
    return *found;
}

std::optional<QImage> SimPasteboard::image() const
{
    QMutexLocker locker(&desktop.lock);
    // Only keys starting with "image/" are tried, in the map's iteration order. The first
    // representation that decodes is returned; one whose bytes do not decode is skipped instead of
    // ending the search.
    for (auto it = desktop.pasteboardItems.cbegin(); it != desktop.pasteboardItems.cend(); ++it) {
        if (!it.key().startsWith(QLatin1String("image/")))
            continue;
        const QImage decoded = QImage::fromData(it.value());
        if (!decoded.isNull())
            return decoded;
    }
    return std::nullopt;
}

} // namespace swivra
