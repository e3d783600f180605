#include "core/config/TabConfigStore.h"

#include "kit/foundation/QuorBoundedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Removes the temporary files that saves of `target` killed midway left beside it. Where the file
// system cannot make unnamed files, a save writes "<name>.XXXXXX" (six letters or digits) and
// renames it over the target; a save that is still running holds a lock on its temporary file,
// so only abandoned ones are taken. Links, folders and anything else are left alone.
void removeStaleTemporaries(const QString &target)
{
    const QFileInfo info(target);
    const QDir folder = info.dir();
    const QRegularExpression ours(
        u'^' + QRegularExpression::escape(info.fileName()) + QStringLiteral(R"(\.[A-Za-z0-9]{6}$)"));
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!ours.match(name).hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue; // a link (refused by O_NOFOLLOW), or gone meanwhile
        struct stat opened = {};
        struct stat named = {};
        // Still the same regular file under that name, and no save holds it.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::lstat(path.constData(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            ::unlink(path.constData());
        ::close(fd);
    }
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
    return "{\"windowIDs\":" + compact(QLatin1StringView("windowIDs"))
        + ",\"appPIDs\":" + compact(QLatin1StringView("appPIDs")) + '}';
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
    // A lock on the temporary file, held until the save ends, so that a save of another thread or
    // process cleaning up beside it never takes this one's temporary file for an abandoned one.
    // It is taken through a duplicate descriptor, which keeps it past the moment the commit
    // closes the file's own descriptor and before it renames the file into place.
    struct TemporaryLock
    {
        const int fd;
        ~TemporaryLock()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } const held { ::fcntl(file.handle(), F_DUPFD_CLOEXEC, 0) };
    if (held.fd >= 0)
        ::flock(held.fd, LOCK_EX | LOCK_NB);
    removeStaleTemporaries(path);
    // Flushed by hand: Qt 6.4's commit() misses an error while flushing its write buffer (a full
    // disk, a file-size limit) and would rename the truncated file over the good one.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace swivra
