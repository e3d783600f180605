#include "kit/logging/QuorAppLogger.h"

#include "testing/FakeDesktopServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace swivra;

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QList<QByteArray> linesOf(const QByteArray &content)
{
    QList<QByteArray> lines = content.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A logger writing into a fresh folder, stamped with a fixed version.
class LoggerFixture : public ::testing::Test
{
protected:
    // The Qt mirror stays quiet unless a test turns it on.
    void SetUp() override { QLoggingCategory::setFilterRules("com.calderra.*=false"); }
    void TearDown() override { QLoggingCategory::setFilterRules({}); }

    std::unique_ptr<QuorAppLogger> makeLogger(quint64 maxFileBytes = QuorAppLogger::defaultMaxFileBytes,
        int maxRotatedFiles = QuorAppLogger::defaultMaxRotatedFiles, const QString &appName = "Test App")
    {
        return std::make_unique<QuorAppLogger>(QuorAppLogger::Options {
            .appName = appName,
            .directory = folder.filePath("logs"),
            .maxFileBytes = maxFileBytes,
            .maxRotatedFiles = maxRotatedFiles,
            .versionProvider =
                [] {
                    return QuorAppVersion { "1.4.2", "57" };
                },
        });
    }

    QTemporaryDir folder;
};

TEST(QuorAppLoggerRedaction, AppliesTheFourRulesInOrder)
{
    struct Case
    {
        const char *input;
        const char *expected;
    };
    const Case cases[] = {
        { "Authorization: Bearer abcdefgh.IJK_-9", "Authorization: Bearer [REDACTED]" },
        { "authorization: bearer\tabcdefgh", "authorization: bearer\t[REDACTED]" },
        { "Authorization: Bearer abc1234", "Authorization: Bearer abc1234" },
        { "key sk-abcdefghij1234 used", "key [REDACTED_KEY] used" },
        { "key sk-short used", "key sk-short used" },
        { "xsk-abcdefghij1234", "xsk-abcdefghij1234" },
        { "id AKIAABCDEFGHIJKLMNOP.", "id [REDACTED_KEY]." },
        { "id AKIAABCDEFGHIJK", "id AKIAABCDEFGHIJK" },
        { "password=hunter2; next", "password=[REDACTED]; next" },
        { "api_key : abc def, x", "api_key : [REDACTED] def, x" },
        { "API-KEY=v1,v2", "API-KEY=[REDACTED],v2" },
        { "apikey:\"quoted\"", "apikey:\"quoted\"" },
        { "token='quoted'", "token='quoted'" },
        { "Secret: s3cr3t", "Secret: [REDACTED]" },
        { "token=sk-abcdefghij1234", "token=[REDACTED]" },
        { "nothing to hide", "nothing to hide" },
        { "", "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(QuorAppLogger::redactSecrets(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

TEST(QuorAppLoggerNames, SlugFileNameAndDefaultFolder)
{
    QuorAppLogger logger({ .appName = "My App" });
    EXPECT_EQ(QFileInfo(logger.currentLogFilePath).fileName(), u"my-app.log");
    EXPECT_EQ(logger.rotatedFilePath(2), logger.currentLogFilePath + ".2");
    EXPECT_TRUE(logger.logDirectoryPath.endsWith(u"/Calderra/My App/logs")) << qPrintable(logger.logDirectoryPath);
    EXPECT_EQ(logger.maxFileBytes, 2u * 1024 * 1024);
    EXPECT_EQ(logger.maxRotatedFiles, 5);
}

TEST(QuorAppLoggerNames, LimitsAreClamped)
{
    struct Case
    {
        quint64 bytes;
        int files;
        quint64 expectedBytes;
        int expectedFiles;
    };
    const Case cases[] = { { 100, 0, 4096, 1 }, { 4096, 1, 4096, 1 }, { 4097, 2, 4097, 2 }, { 0, -3, 4096, 1 } };
    for (const Case &c : cases) {
        QuorAppLogger logger(
            { .appName = "x", .directory = "/nonexistent", .maxFileBytes = c.bytes, .maxRotatedFiles = c.files });
        EXPECT_EQ(logger.maxFileBytes, c.expectedBytes);
        EXPECT_EQ(logger.maxRotatedFiles, c.expectedFiles);
    }
}

TEST(QuorAppLoggerShared, OneInstancePerNameAndFirstProviderWins)
{
    int firstCalls = 0;
    int secondCalls = 0;
    const auto first = QuorAppLogger::shared("Shared Test", [&] {
        ++firstCalls;
        return QuorAppVersion { "3.0.0", "1" };
    });
    const auto second = QuorAppLogger::shared("Shared Test", [&] {
        ++secondCalls;
        return QuorAppVersion { "4.0.0", "2" };
    });
    EXPECT_EQ(first.get(), second.get());
    EXPECT_NE(QuorAppLogger::shared("Other Shared Test").get(), first.get());

    second->clear();
    second->info("hello", "test");
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
    const auto entries = first->recentEntries(1, QuorLogLevel::debug);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].version, u"3.0.0");
    first->clear();
}

TEST_F(LoggerFixture, WritesOneSortedCompactJsonLinePerEntry)
{
    int providerCalls = 0;
    QuorAppLogger logger({
        .appName = "Test App",
        .directory = folder.filePath("deep/er/logs"),
        .versionProvider =
            [&] {
                ++providerCalls;
                return QuorAppVersion { "1.4.2", QString::number(providerCalls) };
            },
    });
    logger.warn("Authorization: Bearer abcdefgh12345 \"quoted\"", "lifecycle");
    logger.debug("second", "ui");

    const QByteArray content = readFile(logger.currentLogFilePath);
    ASSERT_TRUE(content.endsWith('\n'));
    const QList<QByteArray> lines = linesOf(content);
    ASSERT_EQ(lines.size(), 2);
    const QRegularExpression shape(QStringLiteral(
        R"(^\{"build":"1","category":"lifecycle","id":"[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}",)"
        R"("level":"warn","message":"Authorization: Bearer \[REDACTED\] \\"quoted\\"",)"
        R"("timestamp":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z","version":"1\.4\.2"\}$)"));
    EXPECT_TRUE(shape.match(QString::fromUtf8(lines[0])).hasMatch()) << lines[0].toStdString();
    EXPECT_FALSE(content.contains("abcdefgh12345"));
    EXPECT_EQ(providerCalls, 2);

    const auto second = QuorLogEntry::fromLine(lines[1]);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->level, QuorLogLevel::debug);
    EXPECT_EQ(second->build, u"2");
    EXPECT_NE(second->id, QuorLogEntry::fromLine(lines[0])->id);
}

TEST_F(LoggerFixture, TextThatIsNotPlainAsciiReadsBackUnchanged)
{
    auto logger = makeLogger();
    const QString message = QString::fromUtf8("İstanbul ✓ \"q\" \\ \t tab\nnext line \u2028 😀");
    logger->info(message, "unicode");
    const auto entries = logger->recentEntries(5, QuorLogLevel::debug);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].message, message);
    EXPECT_EQ(linesOf(readFile(logger->currentLogFilePath)).size(), 1);
}

TEST_F(LoggerFixture, RotatesIntoNumberedFilesAndKeepsOnlyN)
{
    auto logger = makeLogger(4096, 2);
    const QString padding(300, u'x');
    for (int i = 0; i < 100; ++i)
        logger->info(QString::number(i) + padding, "rotation");

    EXPECT_TRUE(QFileInfo::exists(logger->currentLogFilePath));
    EXPECT_TRUE(QFileInfo::exists(logger->rotatedFilePath(1)));
    EXPECT_TRUE(QFileInfo::exists(logger->rotatedFilePath(2)));
    EXPECT_FALSE(QFileInfo::exists(logger->rotatedFilePath(3)));
    EXPECT_EQ(QDir(logger->logDirectoryPath).entryList(QDir::Files).size(), 3);

    // Each file is whole lines, a file passes the limit by at most its last entry, and the
    // numbering runs from the newest (current) to the oldest (.2) without gaps.
    int previousFirst = 1000;
    for (const QString &path : { logger->currentLogFilePath, logger->rotatedFilePath(1), logger->rotatedFilePath(2) }) {
        const QByteArray content = readFile(path);
        const QList<QByteArray> lines = linesOf(content);
        ASSERT_FALSE(lines.isEmpty()) << qPrintable(path);
        EXPECT_LT(content.size() - lines.last().size() - 1, 4096) << qPrintable(path);
        QList<int> numbers;
        for (const QByteArray &line : lines) {
            const auto entry = QuorLogEntry::fromLine(line);
            ASSERT_TRUE(entry.has_value()) << line.toStdString();
            numbers.append(entry->message.chopped(padding.size()).toInt());
        }
        for (qsizetype i = 1; i < numbers.size(); ++i)
            EXPECT_EQ(numbers[i], numbers[i - 1] + 1);
        if (path != logger->currentLogFilePath) {
            EXPECT_EQ(numbers.last() + 1, previousFirst) << qPrintable(path);
        }
        previousFirst = numbers.first();
    }
}

TEST_F(LoggerFixture, RotatesBeforeWritingOnceTheFileReachesTheLimit)
{
    struct Case
    {
        qsizetype existingBytes;
        bool rotates;
    };
    for (const Case c : { Case { 4095, false }, Case { 4096, true }, Case { 5000, true } }) {
        auto logger = makeLogger(4096, 3);
        logger->clear();
        QDir().mkpath(logger->logDirectoryPath);
        writeFile(logger->currentLogFilePath, QByteArray(c.existingBytes - 1, 'a') + '\n');
        logger->info("next", "rotation");
        EXPECT_EQ(QFileInfo::exists(logger->rotatedFilePath(1)), c.rotates) << c.existingBytes;
        EXPECT_EQ(QFileInfo(logger->currentLogFilePath).size() < c.existingBytes, c.rotates) << c.existingBytes;
    }
}

TEST_F(LoggerFixture, RecentEntriesAreNewestFirstFilteredAndLimited)
{
    auto logger = makeLogger();
    const QuorLogLevel levels[] = { QuorLogLevel::debug, QuorLogLevel::info, QuorLogLevel::warn, QuorLogLevel::error };
    for (int i = 0; i < 80; ++i)
        logger->log(levels[i % 4], "cat", QString::number(i));

    const auto warnings = logger->recentEntries(50, QuorLogLevel::warn);
    ASSERT_EQ(warnings.size(), 40);
    EXPECT_EQ(warnings.first().message, u"79");
    EXPECT_EQ(warnings.last().message, u"2");
    for (const QuorLogEntry &entry : warnings)
        EXPECT_GE(entry.level, QuorLogLevel::warn);

    const auto newestThree = logger->recentEntries(3, QuorLogLevel::debug);
    ASSERT_EQ(newestThree.size(), 3);
    EXPECT_EQ(newestThree[0].message, u"79");
    EXPECT_EQ(newestThree[2].message, u"77");

    const QString exported = logger->exportPlainText(3, QuorLogLevel::error);
    const QStringList lines = exported.split(u'\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_FALSE(exported.endsWith(u'\n'));
    const QRegularExpression shape(
        QStringLiteral(R"(^\[\d{4}-\d\d-\d\dT[\d:.]+Z\] \[ERROR\] \[v1\.4\.2#57\] \[cat\] (\d+)$)"));
    QStringList numbers;
    for (const QString &line : lines) {
        const auto match = shape.match(line);
        EXPECT_TRUE(match.hasMatch()) << qPrintable(line);
        numbers.append(match.captured(1));
    }
    EXPECT_EQ(numbers, (QStringList { "71", "75", "79" }));
}

TEST_F(LoggerFixture, DamagedAndForeignLinesAreSkipped)
{
    auto logger = makeLogger();
    logger->info("first", "c");
    logger->info("second", "c");
    QFile file(logger->currentLogFilePath);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("not json at all\n");
    file.write("{\"build\":\"1\",\"category\":\"c\"}\n"); // keys missing
    file.write("{\"build\":1,\"category\":\"c\",\"id\":\"x\",\"level\":\"info\",\"message\":\"m\",\"timestamp\":\"t\","
               "\"version\":\"v\"}\n");
    file.write("{\"build\":\"1\",\"category\":\"c\",\"id\":\"x\",\"level\":\"fatal\",\"message\":\"m\",\"timestamp\":"
               "\"t\",\"version\":\"v\"}\n");
    file.write("\n\n[1,2]\n\"\xff\xfe\"\n");
    file.write("{\"build\":\"1\",\"category\":\"c\",\"id\":\"trunc"); // a write cut short
    file.close();

    const auto entries = logger->recentEntries(10, QuorLogLevel::debug);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].message, u"second");
    EXPECT_EQ(entries[1].message, u"first");

    // A line with bad UTF-8 costs only itself.
    const QByteArray badBytes
        = "{\"build\":\"1\",\"category\":\"c\",\"id\":\"x\",\"level\":\"info\",\"message\":\"\xc3\x28\","
          "\"timestamp\":\"t\",\"version\":\"v\"}\n";
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(badBytes);
    file.close();
    EXPECT_EQ(logger->recentEntries(10, QuorLogLevel::debug).size(), 2);
}

TEST_F(LoggerFixture, MissingOrEmptyFileReadsAsNoEntries)
{
    auto logger = makeLogger();
    EXPECT_TRUE(logger->recentEntries(10, QuorLogLevel::debug).isEmpty());
    EXPECT_TRUE(logger->exportPlainText(10, QuorLogLevel::debug).isEmpty());
    QDir().mkpath(logger->logDirectoryPath);
    writeFile(logger->currentLogFilePath, {});
    EXPECT_TRUE(logger->recentEntries(10, QuorLogLevel::debug).isEmpty());
}

TEST_F(LoggerFixture, RotatedFilesAreNotReadBack)
{
    auto logger = makeLogger(4096, 2);
    for (int i = 0; i < 40; ++i)
        logger->info(QString(200, u'r'), "old");
    ASSERT_TRUE(QFileInfo::exists(logger->rotatedFilePath(1)));
    logger->clear();
    EXPECT_EQ(QDir(logger->logDirectoryPath).entryList(QDir::Files), QStringList());

    for (int i = 0; i < 40; ++i)
        logger->info(QString(200, u'r'), "old");
    QFile::remove(logger->currentLogFilePath);
    EXPECT_TRUE(logger->recentEntries(10, QuorLogLevel::debug).isEmpty());
}

TEST_F(LoggerFixture, ClearLeavesForeignFilesAlone)
{
    auto logger = makeLogger(4096, 2);
    logger->info("x", "c");
    writeFile(logger->logDirectoryPath + "/notes.txt", "keep");
    writeFile(logger->rotatedFilePath(3), "beyond the kept count");
    logger->clear();
    EXPECT_EQ(QDir(logger->logDirectoryPath).entryList(QDir::Files),
        (QStringList { "notes.txt", QFileInfo(logger->rotatedFilePath(3)).fileName() }));
}

TEST_F(LoggerFixture, RevealShowsTheFileOrElseTheFolder)
{
    auto logger = makeLogger();
    FakeDesktopServices desktop;
    logger->revealInFinder(desktop);
    EXPECT_TRUE(QFileInfo(logger->logDirectoryPath).isDir());
    logger->info("now there is a file", "c");
    logger->revealInFinder(desktop);
    EXPECT_EQ(desktop.revealedPaths, (QStringList { logger->logDirectoryPath, logger->currentLogFilePath }));
}

TEST_F(LoggerFixture, AWriteFailureIsReportedOnStandardErrorAndDropped)
{
    writeFile(folder.filePath("blocker"), "a file where the folder should be");
    QuorAppLogger logger({
        .appName = "Blocked",
        .directory = folder.filePath("blocker/logs"),
        .versionProvider =
            [] {
                return QuorAppVersion { "1", "1" };
            },
    });
    ::testing::internal::CaptureStderr();
    logger.error("password=hunter2 lost", "c");
    const std::string output = ::testing::internal::GetCapturedStderr();
    const std::string expectedStart = "[QuorAppLogger:Blocked] write failed: ";
    ASSERT_EQ(output.rfind(expectedStart, 0), 0u) << output;
    EXPECT_EQ(output.find('\n'), output.size() - 1) << output;
    EXPECT_EQ(output.find("hunter2"), std::string::npos);
    EXPECT_TRUE(logger.recentEntries(5, QuorLogLevel::debug).isEmpty());
}

TEST_F(LoggerFixture, AFileThatCannotBeOpenedIsReported)
{
    auto logger = makeLogger();
    // A folder where the log file should be cannot be appended to, whatever the process's rights.
    ASSERT_TRUE(QDir().mkpath(logger->currentLogFilePath));
    ::testing::internal::CaptureStderr();
    logger->info("lost", "c");
    const std::string output = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find("[QuorAppLogger:Test App] write failed: "), std::string::npos) << output;
    EXPECT_TRUE(QFileInfo(logger->currentLogFilePath).isDir());
}

// While it lives, lets go of anyone waiting to open the FIFO at `path`: a writer waiting for a
// reader finds one, and a reader waiting for a writer gets `line` and the end of the stream.
class FifoRescuer
{
public:
    FifoRescuer(const QString &path, QByteArray line)
        : name(QFile::encodeName(path))
        , line(std::move(line))
        , thread([this] { run(); })
    { }
    ~FifoRescuer()
    {
        done = true;
        thread.join();
    }

private:
    void run()
    {
        while (!done) {
            // Only a pipe needs rescuing; a link to a device such as /dev/zero would never run dry.
            struct ::stat info
            {
            };
            if (::stat(name.constData(), &info) != 0 || !S_ISFIFO(info.st_mode)) {
                std::this_thread::yield();
                continue;
            }
            const int reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            const int writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) {
                [[maybe_unused]] const auto written = ::write(writer, line.constData(), size_t(line.size()));
                ::close(writer);
            }
            if (reader >= 0) {
                char buffer[4096];
                while (!done && ::read(reader, buffer, sizeof buffer) > 0) { }
                ::close(reader);
            }
        }
    }

    const QByteArray name;
    const QByteArray line;
    std::atomic<bool> done = false;
    std::thread thread;
};

TEST_F(LoggerFixture, OnlyARegularFileIsWrittenOrReadBack)
{
    const QByteArray entryLine = QuorLogEntry { .id = "X",
        .timestamp = "t",
        .level = QuorLogLevel::error,
        .category = "c",
        .message = "from the pipe",
        .version = "1",
        .build = "1" }
                                     .toLine();
    struct Case
    {
        const char *name;
        std::function<void(const QString &path)> make;
    };
    const Case cases[] = {
        { "a named pipe",
            [](const QString &path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); } },
        { "a link to a device that never ends",
            [](const QString &path) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path)); } },
        { "a link to a device that swallows everything",
            [](const QString &path) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), path)); } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto logger = makeLogger(4096, 2, QString::fromLatin1(c.name));
        QDir().mkpath(logger->logDirectoryPath);
        c.make(logger->currentLogFilePath);
        // Whoever waits on the pipe is let go, so that a blocking open shows as a wrong result.
        const FifoRescuer rescuer(logger->currentLogFilePath, entryLine);
        ::testing::internal::CaptureStderr();
        logger->info("lost", "c");
        const std::string output = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(output.find("write failed: "), std::string::npos) << output;
        EXPECT_TRUE(logger->recentEntries(10, QuorLogLevel::debug).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(logger->rotatedFilePath(1)));
    }
}

TEST_F(LoggerFixture, ReadsBackOnlyTheEndOfAnOversizedFile)
{
    const auto entry = [](const char *message) {
        return QuorLogEntry { .id = "X",
            .timestamp = "t",
            .level = QuorLogLevel::info,
            .category = "c",
            .message = QString::fromLatin1(message),
            .version = "1",
            .build = "1" }
            .toLine();
    };
    struct Case
    {
        const char *name;
        qint64 gap; // bytes between the old and the new entries
        QStringList expected;
    };
    const Case cases[] = {
        { "a file that passed the limit a little", 2000, { "new 2", "new 1", "old 2", "old 1" } },
        { "entries far beyond what the limit allows", 3 * 4096, { "new 2", "new 1" } },
        { "a sparse gigabyte", qint64(1) << 30, { "new 2", "new 1" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto logger = makeLogger(4096, 2, QString::fromLatin1(c.name));
        QDir().mkpath(logger->logDirectoryPath);
        {
            QFile file(logger->currentLogFilePath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(entry("old 1") + entry("old 2"));
            if (c.gap < 1 << 20)
                file.write(QByteArray(c.gap, 'x'));
            else
                ASSERT_TRUE(file.resize(file.size() + c.gap)); // sparse: no disk space taken
            ASSERT_TRUE(file.seek(file.size()));
            file.write("\n" + entry("new 1") + entry("new 2"));
        }
        QStringList messages;
        for (const QuorLogEntry &found : logger->recentEntries(10, QuorLogLevel::debug))
            messages.append(found.message);
        EXPECT_EQ(messages, c.expected);
    }
}

TEST_F(LoggerFixture, TwoProcessesShareOneLog)
{
    // Two processes write the same log as fast as they can, with a small limit: the kept files
    // are numbered without gaps, hold every entry written after the oldest one they keep, and
    // pass the limit by no more than the entries being written as they reached it.
    const QString directory = folder.filePath("shared");
    constexpr int perWriter = 2500;
    constexpr int keptFiles = 30;
    std::vector<std::unique_ptr<QProcess>> writers;
    for (const char *name : { "A", "B" }) {
        auto writer = std::make_unique<QProcess>();
        writer->setProcessChannelMode(QProcess::ForwardedChannels);
        writer->start(QStringLiteral(SWIVRA_LOG_WRITER),
            { directory, QString::fromLatin1(name), QString::number(perWriter), QStringLiteral("4096"),
                QString::number(keptFiles) });
        writers.push_back(std::move(writer));
    }
    for (auto &writer : writers)
        ASSERT_TRUE(writer->waitForStarted(-1));
    for (auto &writer : writers)
        writer->write("go\n");
    for (auto &writer : writers) {
        ASSERT_TRUE(writer->waitForFinished(-1));
        ASSERT_EQ(writer->exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(writer->exitCode(), 0);
    }

    const QuorAppLogger reader(
        { .appName = "Two Writers", .directory = directory, .maxFileBytes = 4096, .maxRotatedFiles = keptFiles });
    const QStringList rotated = QDir(directory).entryList({ QStringLiteral("*.log.*") }, QDir::Files);
    EXPECT_EQ(rotated.size(), keptFiles) << qPrintable(rotated.join(u' '));
    QStringList paths;
    for (int k = keptFiles; k >= 1; --k)
        paths.append(reader.rotatedFilePath(k));
    paths.append(reader.currentLogFilePath);
    std::map<QString, QList<int>> numbers; // per writer, oldest first
    qsizetype longestLine = 0;
    for (const QString &path : paths) {
        const QByteArray content = readFile(path);
        ASSERT_FALSE(content.isEmpty()) << "missing or empty: " << qPrintable(path);
        EXPECT_TRUE(content.endsWith('\n')) << qPrintable(path);
        const QList<QByteArray> lines = linesOf(content);
        for (const QByteArray &line : lines) {
            longestLine = std::max(longestLine, line.size() + 1);
            const auto entry = QuorLogEntry::fromLine(line);
            ASSERT_TRUE(entry.has_value()) << "not a whole entry in " << qPrintable(path) << ": " << line.toStdString();
            const QStringList parts = entry->message.split(u':');
            ASSERT_EQ(parts.size(), 3) << entry->message.toStdString();
            numbers[parts[0]].append(parts[1].toInt());
        }
        // Each writer may have been writing one entry as the file reached the limit.
        EXPECT_LE(content.size() - lines.last().size() - 1, 4096 + longestLine) << qPrintable(path);
    }
    // Usually both writers, unless one ran far ahead of the other.
    ASSERT_FALSE(numbers.empty());
    for (const auto &[name, written] : numbers) {
        SCOPED_TRACE(name.toStdString());
        // Each writer's newest entries, every one of them, in order.
        EXPECT_EQ(written.last(), perWriter - 1);
        for (qsizetype i = 1; i < written.size(); ++i)
            ASSERT_EQ(written[i], written[i - 1] + 1) << "after " << written[i - 1];
    }
}

// Qt messages of the logger's category, caught while the test runs.
struct CapturedMessage
{
    QtMsgType type;
    QString category;
    QString text;
};
QList<CapturedMessage> capturedMessages;
void captureMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (QByteArrayView(context.category).startsWith("com.calderra."))
        capturedMessages.append({ type, QString::fromUtf8(context.category), text });
}

TEST_F(LoggerFixture, MirrorsToQtLoggingWithTheLevelMapping)
{
    auto logger = makeLogger(QuorAppLogger::defaultMaxFileBytes, 5, "Mirror App");
    capturedMessages.clear();
    QLoggingCategory::setFilterRules({});
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    logger->debug("hidden by default", "c");
    logger->info("token=abc", "life");
    logger->warn("careful", "w");
    logger->error("broken", "e");
    QLoggingCategory::setFilterRules("com.calderra.mirror-app.runtime.debug=true");
    logger->debug("now shown", "d");
    QLoggingCategory::setFilterRules({});
    qInstallMessageHandler(previous);

    ASSERT_EQ(capturedMessages.size(), 4);
    const struct
    {
        QtMsgType type;
        const char *text;
    } expected[] = { { QtInfoMsg, "[life] token=[REDACTED]" }, { QtCriticalMsg, "[w] careful" },
        { QtCriticalMsg, "[e] broken" }, { QtDebugMsg, "[d] now shown" } };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(capturedMessages[i].type, expected[i].type) << i;
        EXPECT_EQ(capturedMessages[i].text, QString::fromUtf8(expected[i].text)) << i;
        EXPECT_EQ(capturedMessages[i].category, u"com.calderra.mirror-app.runtime");
    }
}

// Writers on several threads, each logging "thread:index:padding" messages.
class ConcurrentLoggerFixture : public LoggerFixture
{
protected:
    static constexpr int threadCount = 8;

    // Runs the writers; a sampler on the first thread records the most files seen at once.
    void runWriters(QuorAppLogger &logger, int perThread)
    {
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t) {
            threads.emplace_back([&, t] {
                for (int i = 0; i < perThread; ++i) {
                    logger.log(
                        QuorLogLevel(i % 4), "thread", QStringLiteral("%1:%2:").arg(t).arg(i) + QString(i % 97, u'p'));
                    if (t == 0 && i % 100 == 0) {
                        const int files = int(QDir(logger.logDirectoryPath).entryList(QDir::Files).size());
                        int seen = maxFilesSeen.load();
                        while (files > seen && !maxFilesSeen.compare_exchange_weak(seen, files)) { }
                    }
                }
            });
        }
        for (auto &thread : threads)
            thread.join();
    }

    // Reads every kept file, oldest first, checking that each line is a whole entry and that
    // each thread's entries keep their order; answers the (thread, index) pairs in file order.
    std::vector<std::pair<int, int>> readBack(const QuorAppLogger &logger)
    {
        std::vector<std::pair<int, int>> written;
        std::vector<int> lastSeen(threadCount, -1);
        QStringList paths;
        for (int k = logger.maxRotatedFiles; k >= 1; --k)
            paths.append(logger.rotatedFilePath(k));
        paths.append(logger.currentLogFilePath);
        for (const QString &path : paths) {
            const QByteArray content = readFile(path);
            if (content.isEmpty())
                continue;
            EXPECT_TRUE(content.endsWith('\n')) << qPrintable(path);
            for (const QByteArray &line : linesOf(content)) {
                const auto entry = QuorLogEntry::fromLine(line);
                if (!entry) {
                    ADD_FAILURE() << "not a whole entry: " << line.toStdString();
                    continue;
                }
                const QStringList parts = entry->message.split(u':');
                if (parts.size() != 3) {
                    ADD_FAILURE() << "mixed message: " << entry->message.toStdString();
                    continue;
                }
                const int thread = parts[0].toInt();
                const int index = parts[1].toInt();
                EXPECT_TRUE(thread >= 0 && thread < threadCount);
                EXPECT_EQ(parts[2], QString(index % 97, u'p'));
                EXPECT_GT(index, lastSeen[thread]) << "thread " << thread;
                lastSeen[thread] = index;
                written.emplace_back(thread, index);
            }
        }
        return written;
    }

    std::atomic<int> maxFilesSeen { 0 };
};

TEST_F(ConcurrentLoggerFixture, ManyWritersNeverKeepMoreThanTheRotatedFiles)
{
    auto logger = makeLogger(4096, 3, "Concurrent");
    constexpr int perThread = 2000;
    runWriters(*logger, perThread);

    const QStringList files = QDir(logger->logDirectoryPath).entryList(QDir::Files);
    EXPECT_EQ(files.size(), 4) << qPrintable(files.join(", "));
    EXPECT_LE(maxFilesSeen.load(), 4);
    EXPECT_FALSE(QFileInfo::exists(logger->rotatedFilePath(4)));
    const auto written = readBack(*logger);
    ASSERT_FALSE(written.empty());
    // Whoever wrote last wrote its last entry.
    EXPECT_EQ(written.back().second, perThread - 1);
}

TEST_F(ConcurrentLoggerFixture, ManyWritersLoseNoEntryAcrossRotations)
{
    // Enough rotated files to keep everything, so every entry can be accounted for.
    auto logger = makeLogger(4096, 400, "Concurrent Complete");
    constexpr int perThread = 300;
    runWriters(*logger, perThread);

    auto written = readBack(*logger);
    ASSERT_EQ(written.size(), size_t(threadCount * perThread));
    std::sort(written.begin(), written.end());
    for (int t = 0; t < threadCount; ++t) {
        for (int i = 0; i < perThread; ++i)
            EXPECT_EQ(written[t * perThread + i], std::make_pair(t, i));
    }
}

} // namespace
