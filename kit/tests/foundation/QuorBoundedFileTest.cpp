#include "kit/foundation/QuorBoundedFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace swivra;

namespace {

TEST(QuorBoundedFile, ReadsOnlyRegularFilesWithinTheCap)
{
    QTemporaryDir root;
    const auto writeFile = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    using Kind = QuorBoundedFileError::Kind;
    struct Case
    {
        const char *name;
        std::function<void(const QString &path)> make;
        std::optional<Kind> failure; // none: read whole
    };
    const Case cases[] = {
        { "within the cap", [&](const QString &path) { writeFile(path, "0123456789"); }, std::nullopt },
        { "one byte over", [&](const QString &path) { writeFile(path, "0123456789A"); }, Kind::tooLarge },
        { "a link to a file",
            [&](const QString &path) {
                writeFile(path + u".target", "0123");
                QFile::link(path + u".target", path);
            },
            std::nullopt },
        { "missing", [](const QString &) {}, Kind::missing },
        { "a dangling link", [](const QString &path) { QFile::link(path + u".nowhere", path); }, Kind::missing },
        { "a folder", [](const QString &path) { QDir().mkpath(path); }, Kind::notRegularFile },
        { "a named pipe",
            [](const QString &path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
            Kind::notRegularFile },
        { "a device", [](const QString &path) { QFile::link(QStringLiteral("/dev/zero"), path); },
            Kind::notRegularFile },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = root.filePath(QString::fromLatin1(c.name));
        c.make(path);
        const auto read = QuorBoundedFile::read(path, 10);
        ASSERT_EQ(read.hasValue(), !c.failure.has_value());
        if (c.failure) {
            EXPECT_EQ(read.error().kind, *c.failure);
            EXPECT_FALSE(read.error().reason.isEmpty());
        } else {
            EXPECT_TRUE(QByteArray("0123456789").startsWith(*read));
        }
    }
}

} // namespace
