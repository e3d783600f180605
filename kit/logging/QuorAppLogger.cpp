#include "kit/logging/QuorAppLogger.h"

#include "kit/foundation/QuorBoundedFile.h"
#include "platform/DesktopServices.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUuid>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace swivra {

namespace {

QMutex registryLock;

QHash<QString, std::shared_ptr<QuorAppLogger>> &registry()
{
    static QHash<QString, std::shared_ptr<QuorAppLogger>> loggers;
    return loggers;
}

struct RedactionRule
{
    QRegularExpression pattern;
    QString replacement;
};

// Compiled once; QRegularExpression is safe to match from several threads at once. Rules 2 and 3
// take the key shapes of an AI vendor ("sk-…") and of a cloud vendor's access keys ("AKIA…").
// Replacements refer to the first group in Qt's form, \1.
const std::array<RedactionRule, 4> &redactionRules()
{
    static const std::array<RedactionRule, 4> rules = [] {
        const auto rule = [](const char *pattern, const char *replacement) {
            return RedactionRule {
                QRegularExpression(QString::fromLatin1(pattern), QRegularExpression::UseUnicodePropertiesOption),
                QString::fromLatin1(replacement),
            };
        };
        return std::array<RedactionRule, 4> {
            rule(R"((?i)(bearer\s+)[A-Za-z0-9._\-]{8,})", R"(\1[REDACTED])"),
            rule(R"(\b(sk-[A-Za-z0-9_\-]{10,})\b)", "[REDACTED_KEY]"),
            rule(R"(\b(AKIA[A-Za-z0-9\-_]{16,})\b)", "[REDACTED_KEY]"),
            rule(R"((?i)((?:api[_-]?key|token|secret|password)\s*[=:]\s*)[^\s,;"']+)", R"(\1[REDACTED])"),
        };
    }();
    return rules;
}

QuorAppLogger::VersionProvider defaultVersionProvider()
{
    return [] { return QuorAppVersion::current(); };
}

} // namespace

QuorAppLogger::QuorAppLogger(Options options)
    : appName(options.appName)
    , logDirectoryPath(options.directory.isEmpty() ? defaultLogDirectory(options.appName) : options.directory)
    , currentLogFilePath(QDir(logDirectoryPath).filePath(slug(options.appName) % u".log"))
    , maxFileBytes(std::max(options.maxFileBytes, minimumFileBytes))
    , maxRotatedFiles(std::max(options.maxRotatedFiles, 1))
    , versionProvider(options.versionProvider ? std::move(options.versionProvider) : defaultVersionProvider())
    , osLoggerName(QByteArray("com.calderra.") + slug(options.appName).toUtf8() + ".runtime")
    // QLoggingCategory keeps the name's pointer, so the name is a member declared before it.
    , osLogger(std::make_unique<QLoggingCategory>(osLoggerName.constData(), QtInfoMsg))
{ }

std::shared_ptr<QuorAppLogger> QuorAppLogger::shared(const QString &appName, VersionProvider versionProvider)
{
    QMutexLocker locker(&registryLock);
    auto &loggers = registry();
    const auto found = loggers.constFind(appName);
    if (found != loggers.cend())
        return *found;
    auto logger = std::make_shared<QuorAppLogger>(Options {
        .appName = appName,
        .versionProvider = std::move(versionProvider),
    });
    loggers.insert(appName, logger);
    return logger;
}

QString QuorAppLogger::defaultLogDirectory(const QString &appName)
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() % u"/.local/share";
    return QDir(base).filePath(u"Calderra/" % appName % u"/logs");
}

QString QuorAppLogger::slug(const QString &appName)
{
    return appName.toLower().replace(u' ', u'-');
}

QString QuorAppLogger::rotatedFilePath(int index) const
{
    return currentLogFilePath % u'.' % QString::number(index);
}

QString QuorAppLogger::redactSecrets(const QString &text)
{
    QString result = text;
    for (const RedactionRule &rule : redactionRules()) {
        if (rule.pattern.isValid())
            result.replace(rule.pattern, rule.replacement);
    }
    return result;
}

void QuorAppLogger::log(QuorLogLevel level, const QString &category, const QString &message)
{
    const QuorAppVersion version = versionProvider();
    const QuorLogEntry entry {
        .id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(),
        .timestamp = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs),
        .level = level,
        .category = category,
        .message = redactSecrets(message),
        .version = version.shortVersion,
        .build = version.buildNumber,
    };
    mirror(entry);
    const QByteArray line = entry.toLine();

    QMutexLocker locker(&lock);
    if (!QDir().mkpath(logDirectoryPath)) {
        reportWriteFailure(u"could not create the folder " % logDirectoryPath);
        return;
    }
    const QString failure = append(line);
    if (!failure.isEmpty())
        reportWriteFailure(failure);
}

void QuorAppLogger::mirror(const QuorLogEntry &entry) const
{
    const QString text = u'[' % entry.category % u"] " % entry.message;
    switch (entry.level) {
    case QuorLogLevel::debug:
        qCDebug(*osLogger).noquote() << text;
        break;
    case QuorLogLevel::info:
        qCInfo(*osLogger).noquote() << text;
        break;
    case QuorLogLevel::warn:
    case QuorLogLevel::error:
        qCCritical(*osLogger).noquote() << text;
        break;
    }
}

// The folder's advisory lock, which every process writing this log takes: shared around each
// append, exclusive around a rotation, so that no entry is written into a file while it is being
// renamed away. Where the file system has no such locks the log works unlocked.
class QuorAppLogger::FolderLock
{
public:
    explicit FolderLock(const QString &folder)
        : fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    { }
    ~FolderLock()
    {
        if (fd >= 0)
            ::close(fd); // releases the lock too
    }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    void lock(bool exclusive)
    {
        if (fd < 0)
            return;
        while (::flock(fd, exclusive ? LOCK_EX : LOCK_SH) != 0 && errno == EINTR) { }
    }
    void unlock()
    {
        if (fd >= 0)
            ::flock(fd, LOCK_UN);
    }

private:
    const int fd;
};

namespace {

QString errorText(int error)
{
    return qt_error_string(error);
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

void QuorAppLogger::rotate(const struct stat &full)
{
    // Another process may have rotated since the file was found full: only the file that is
    // still the current one, and still at the limit, is moved.
    struct stat now = {};
    const QByteArray current = QFile::encodeName(currentLogFilePath);
    if (::stat(current.constData(), &now) != 0 || !sameFile(now, full) || quint64(now.st_size) < maxFileBytes)
        return;
    // rename() replaces its target in one step, so the numbering never has a gap.
    ::unlink(QFile::encodeName(rotatedFilePath(maxRotatedFiles)).constData());
    for (int k = maxRotatedFiles - 1; k >= 1; --k)
        ::rename(
            QFile::encodeName(rotatedFilePath(k)).constData(), QFile::encodeName(rotatedFilePath(k + 1)).constData());
    ::rename(current.constData(), QFile::encodeName(rotatedFilePath(1)).constData());
}

QString QuorAppLogger::append(const QByteArray &line)
{
    FolderLock folder(logDirectoryPath);
    const QByteArray current = QFile::encodeName(currentLogFilePath);
    // A rotation by this call or another process moves the file away; the next attempt opens
    // the new one. Only a file that keeps filling up faster than it can be rotated ends this.
    for (int attempt = 0;; ++attempt) {
        folder.lock(false);
        // Appends from every process land whole at the end of the file, and a new file is
        // created by whichever writer comes first, never replaced. Without blocking, a FIFO in
        // the file's place fails to open or is refused below.
        const int fd
            = ::open(current.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0)
            return errorText(errno);
        struct stat status = {};
        const bool statted = ::fstat(fd, &status) == 0;
        const int statError = errno;
        if (!statted || !S_ISREG(status.st_mode)) {
            ::close(fd);
            return statted ? QStringLiteral("not a regular file: ") + currentLogFilePath : errorText(statError);
        }
        if (quint64(status.st_size) >= maxFileBytes && attempt < 3) {
            ::close(fd);
            folder.unlock();
            folder.lock(true);
            rotate(status);
            folder.unlock();
            continue;
        }
        const char *data = line.constData();
        qsizetype left = line.size();
        int writeError = 0;
        while (left > 0) {
            const ssize_t written = ::write(fd, data, size_t(left));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                writeError = errno;
                break;
            }
            data += written;
            left -= written;
        }
        const bool closed = ::close(fd) == 0 || errno == EINTR;
        const int closeError = errno;
        if (writeError != 0)
            return errorText(writeError);
        if (!closed)
            return errorText(closeError);
        return {};
    }
}

void QuorAppLogger::reportWriteFailure(const QString &description) const
{
    const QByteArray text = QString(u"[QuorAppLogger:" % appName % u"] write failed: " % description % u'\n').toUtf8();
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stderr);
    std::fflush(stderr);
}

QList<QuorLogEntry> QuorAppLogger::recentEntries(int limit, QuorLogLevel minimumLevel) const
{
    QMutexLocker locker(&lock);
    // Only a regular file, opened without blocking, and only its end: a file grows past the limit
    // by at most the entries written as it reached it, so twice the limit holds every entry of a
    // healthy file and bounds the read of any other.
    bool cut = false;
    const auto content = QuorBoundedFile::readTail(currentLogFilePath, qint64(readBackBytes()), &cut);
    if (!content)
        return {};
    QByteArrayView text(*content);
    if (cut) {
        // The first line is most likely a piece of an entry.
        const qsizetype feed = text.indexOf('\n');
        text = feed < 0 ? QByteArrayView() : text.sliced(feed + 1);
    }
    return entriesFromLogText(text, limit, minimumLevel);
}

QList<QuorLogEntry> QuorAppLogger::entriesFromLogText(QByteArrayView content, int limit, QuorLogLevel minimumLevel)
{
    QList<QuorLogEntry> entries;
    if (limit <= 0)
        return entries;
    // Walk back from the end so the cost follows `limit`, not the file size. Each line is decoded
    // on its own, so a damaged line (bad UTF-8 included) costs only itself.
    qsizetype end = content.size();
    while (end > 0) {
        const qsizetype feed = content.first(end).lastIndexOf('\n');
        const QByteArrayView line = content.sliced(feed + 1, end - feed - 1);
        end = feed < 0 ? 0 : feed;
        if (line.isEmpty())
            continue;
        const auto entry = QuorLogEntry::fromLine(line);
        if (!entry || entry->level < minimumLevel)
            continue;
        entries.append(*entry);
        if (entries.size() >= limit)
            break;
    }
    return entries;
}

QString QuorAppLogger::plainTextLine(const QuorLogEntry &entry)
{
    return u'[' % entry.timestamp % u"] [" % label(entry.level) % u"] [v" % entry.version % u'#' % entry.build % u"] ["
        % entry.category % u"] " % entry.message;
}

QString QuorAppLogger::exportPlainText(int limit, QuorLogLevel minimumLevel) const
{
    const QList<QuorLogEntry> newestFirst = recentEntries(limit, minimumLevel);
    QStringList lines;
    lines.reserve(newestFirst.size());
    for (auto entry = newestFirst.crbegin(); entry != newestFirst.crend(); ++entry)
        lines.append(plainTextLine(*entry));
    return lines.join(u'\n');
}

void QuorAppLogger::clear()
{
    QMutexLocker locker(&lock);
    QFile::remove(currentLogFilePath);
    for (int k = 1; k <= maxRotatedFiles; ++k)
        QFile::remove(rotatedFilePath(k));
}

void QuorAppLogger::revealInFinder(DesktopServices &workspace) const
{
    QDir().mkpath(logDirectoryPath);
    if (QFileInfo::exists(currentLogFilePath))
        workspace.revealInFileManager(currentLogFilePath);
    else
        workspace.revealInFileManager(logDirectoryPath);
}

} // namespace swivra
