#pragma once

#include "kit/foundation/QuorBundle.h"
#include "kit/release/QuorReleaseLogRecord.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

namespace swivra {

// Reads the release history, newest release first. Never fails: a missing or unreadable file
// and lines that are not records give fewer records.
namespace QuorReleaseLogReader {

// The records of the JSON-lines file at `path` (a local or a Qt resource path); with `forApp`,
// only those whose app matches it ignoring case.
QList<QuorReleaseLogRecord> load(const QString &path, const std::optional<QString> &forApp);
// The bundle's "release-log.jsonl"; empty when the bundle has none.
QList<QuorReleaseLogRecord> loadBundled(const std::optional<QString> &forApp, const QuorBundle &bundle);
// The reading step of load() over the file's bytes.
QList<QuorReleaseLogRecord> records(QByteArrayView content, const std::optional<QString> &forApp);

} // namespace QuorReleaseLogReader

} // namespace swivra
