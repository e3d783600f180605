#include "kit/logging/QuorAppLogger.h"

#include "platform/DesktopServices.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>
#include <algorithm>
#include <array>
#include <cstdio>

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
    rotateIfNeeded();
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

void QuorAppLogger::rotateIfNeeded()
{
    const QFileInfo current(currentLogFilePath);
    if (!current.exists() || static_cast<quint64>(current.size()) < maxFileBytes)
        return;
    QFile::remove(rotatedFilePath(maxRotatedFiles));
    for (int k = maxRotatedFiles - 1; k >= 1; --k) {
        if (QFileInfo::exists(rotatedFilePath(k)))
            QFile::rename(rotatedFilePath(k), rotatedFilePath(k + 1));
    }
    QFile::rename(currentLogFilePath, rotatedFilePath(1));
}

QString QuorAppLogger::append(const QByteArray &line)
{
    if (QFileInfo::exists(currentLogFilePath)) {
        QFile file(currentLogFilePath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return file.errorString();
        if (file.write(line) != line.size())
            return file.errorString();
        file.close();
        if (file.error() != QFileDevice::NoError)
            return file.errorString();
        return {};
    }
    // A new file appears whole or not at all.
    QSaveFile file(currentLogFilePath);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(line) != line.size() || !file.commit())
        return file.errorString();
    return {};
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
    QFile file(currentLogFilePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray content = file.readAll();
    return entriesFromLogText(content, limit, minimumLevel);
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
