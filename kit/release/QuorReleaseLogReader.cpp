#include "kit/release/QuorReleaseLogReader.h"

#include <QFile>

namespace swivra {

namespace QuorReleaseLogReader {

QList<QuorReleaseLogRecord> records(QByteArrayView content, const std::optional<QString> &forApp)
{
    const std::optional<QString> wanted = forApp ? std::optional(forApp->toLower()) : std::nullopt;
    QList<QuorReleaseLogRecord> found;
    // Each line is decoded on its own, so a damaged line (bad UTF-8 included) costs only itself.
    qsizetype start = 0;
    while (start < content.size()) {
        qsizetype feed = content.sliced(start).indexOf('\n');
        feed = feed < 0 ? content.size() : start + feed;
        const QByteArrayView line = content.sliced(start, feed - start);
        start = feed + 1;
        if (line.isEmpty())
            continue;
        auto record = QuorReleaseLogRecord::fromJsonLine(line);
        if (!record || (wanted && record->app.toLower() != *wanted))
            continue;
        found.append(std::move(*record));
    }
    // Releases are appended as they happen; the newest comes first.
    std::reverse(found.begin(), found.end());
    return found;
}

QList<QuorReleaseLogRecord> load(const QString &path, const std::optional<QString> &forApp)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return records(file.readAll(), forApp);
}

QList<QuorReleaseLogRecord> loadBundled(const std::optional<QString> &forApp, const QuorBundle &bundle)
{
    const auto path = bundle.pathForResource(QStringLiteral("release-log"), QStringLiteral("jsonl"));
    if (!path)
        return {};
    return load(*path, forApp);
}

} // namespace QuorReleaseLogReader

} // namespace swivra
