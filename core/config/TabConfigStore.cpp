#include "core/config/TabConfigStore.h"

#include "kit/foundation/QuorBoundedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSaveFile>
#include <QStandardPaths>

namespace swivra {

namespace {

const QString configFileName = QStringLiteral("config.json");
const QString mruFileName = QStringLiteral("mru.json");

// The whole file, or nothing when it is not a readable regular file of at most `cap` bytes.
std::optional<QByteArray> readBounded(const QString &path, qint64 cap)
{
    auto bytes = QuorBoundedFile::read(path, cap);
    if (!bytes)
        return std::nullopt;
    return std::move(bytes).value();
}

// Both files hold one JSON object.
std::optional<QJsonObject> parseObject(const QByteArray &bytes)
{
    // Qt's parser refuses invalid UTF-8 and nesting beyond its own depth limit, and skips a
    // leading byte-order mark.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

TabConfigStore::TabConfigStore(const std::optional<QString> &baseDirectory)
    : base(baseDirectory && !baseDirectory->isEmpty() ? *baseDirectory : defaultBaseDirectory())
    , configPath(QDir(base).filePath(configFileName))
    , mruPath(QDir(base).filePath(mruFileName))
{ }

QString TabConfigStore::defaultBaseDirectory()
{
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        data = QDir::homePath() + u"/.local/share";
    return data + u"/Calderra/Swivra";
}

SwivraConfig TabConfigStore::loadConfig() const
{
    const auto bytes = readBounded(configPath, maxConfigFileBytes);
    return (bytes ? decodeConfig(*bytes) : std::nullopt).value_or(SwivraConfig::defaultConfig());
}

bool TabConfigStore::saveConfig(const SwivraConfig &config) const
{
    return writeAtomically(configPath, encodeConfig(config));
}

TabMRUState TabConfigStore::loadMRU() const
{
    const auto bytes = readBounded(mruPath, maxMRUFileBytes);
    return (bytes ? decodeMRU(*bytes) : std::nullopt).value_or(TabMRUState());
}

bool TabConfigStore::saveMRU(const TabMRUState &state) const
{
    return writeAtomically(mruPath, encodeMRU(state.limited()));
}

std::optional<SwivraConfig> TabConfigStore::decodeConfig(const QByteArray &bytes)
{
    const auto object = parseObject(bytes);
    return object ? swivraConfigFromJson(*object) : std::nullopt;
}

QByteArray TabConfigStore::encodeConfig(const SwivraConfig &config)
{
    // QJsonObject keeps its keys sorted, so the indented form lists them alphabetically.
    return QJsonDocument(toJson(config)).toJson(QJsonDocument::Indented);
}

std::optional<TabMRUState> TabConfigStore::decodeMRU(const QByteArray &bytes)
{
    const auto object = parseObject(bytes);
    return object ? tabMRUStateFromJson(*object) : std::nullopt;
}

QByteArray TabConfigStore::encodeMRU(const TabMRUState &state)
{
    // The recency file keeps its fields in declaration order, unsorted; QJsonObject would sort
    // them, so the object is put together from its two compact arrays.
    const QJsonObject object = toJson(state);
    const auto compact = [&object](QLatin1StringView key) {
        return QJsonDocument(object.value(key).toArray()).toJson(QJsonDocument::Compact);
    };
    return "{\"windowIDs\":" + compact(QLatin1StringView("windowIDs")) + ",\"appPIDs\":"
        + compact(QLatin1StringView("appPIDs")) + '}';
}

bool TabConfigStore::writeAtomically(const QString &path, const QByteArray &bytes) const
{
    // Created on every save, so a folder removed while the application runs comes back.
    if (!QDir().mkpath(base))
        return false;
    // The new content lands in a temporary file beside the target and replaces it by a rename,
    // so a failed or interrupted save leaves the previous file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Flushed by hand: Qt 6.4's commit() misses an error while flushing its write buffer (a full
    // disk, a file-size limit) and would rename the truncated file over the good one.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace swivra
