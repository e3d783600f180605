/*
 * Checks QuorBoundedFile::read, which yields either a file's bytes or an error carrying a kind
 * (tooLarge, missing or notRegularFile) and a reason. A table test runs each kind of path against
 * a 10-byte cap. A threaded test swaps a FIFO in under the name being read. Two more compare
 * results with QFile, for compiled-in Qt resources and for files near the read buffer's growth
 * steps; in both, a cap equal to the content size succeeds and one byte less fails with tooLarge.
 */
#include "kit/foundation/QuorBoundedFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace swivra;

namespace {

TEST(QuorBoundedFile, ReadsOnlyRegularFilesWithinTheCap)
{
    QTemporaryDir root;
    // An ASSERT inside this void lambda returns only from the lambda, so a failed open ends that
    // case's setup while the loop still reads the path.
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
                // Four bytes sit behind a symbolic link: the read follows the link and yields
                // "0123".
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
        // Each case gets its own name in the temporary directory, so no case sees another's
        // leftovers; the link case also leaves a ".target" file beside it.
        const QString path = root.filePath(QString::fromLatin1(c.name));
        c.make(path);
        // With a cap of 10, the ten-byte file is exactly at the cap and passes, while the
        // eleven-byte one fails with tooLarge.
        const auto read = QuorBoundedFile::read(path, 10);
        ASSERT_EQ(read.hasValue(), !c.failure.has_value());
        if (c.failure) {
            EXPECT_EQ(read.error().kind, *c.failure);
            EXPECT_FALSE(read.error().reason.isEmpty());
        } else {
            // Both accepted cases hold a prefix of the digits (all ten bytes, or "0123" through
            // the link), so one prefix check covers them.
            EXPECT_TRUE(QByteArray("0123456789").startsWith(*read));
        }
    }
}

TEST(QuorBoundedFile, NameSwappedForAPipeIsNeverWaitedOn)
{
    // A second thread keeps swapping a regular file and a FIFO under one name. A read that checked
    // the name and then opened it would wait on the FIFO; the swapper lets such a reader go by
    // opening the FIFO for writing, and the reader then sees an empty "file".
    QTemporaryDir root;
    const QByteArray target = QFile::encodeName(root.filePath(QStringLiteral("swapped")));
    const QByteArray staging = QFile::encodeName(root.filePath(QStringLiteral("staging")));
    const QByteArray regular = QFile::encodeName(root.filePath(QStringLiteral("regular")));
    const QByteArray pipe = QFile::encodeName(root.filePath(QStringLiteral("pipe")));
    {
        QFile file(QFile::decodeName(regular));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("0123");
    }
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    // The target starts as a hard link to the regular file, so the name exists before the swapper
    // runs.
    ASSERT_EQ(::link(regular.constData(), target.constData()), 0);
    std::atomic<bool> done = false;
    std::thread swapper([&] {
        while (!done) {
            // Each pass links the source to the staging name and renames it over the target, so
            // the target is replaced in one step and is never absent; the rename uses up the
            // staging name, so the next link can create it again.
            for (const QByteArray &source : { pipe, regular }) {
                ::link(source.constData(), staging.constData());
                ::rename(staging.constData(), target.constData());
                // A non-blocking write-open of a FIFO succeeds only while a reader has it open.
                // Closing it at once hands that reader end-of-file, so a read that opened the FIFO
                // returns empty bytes, which the "0123" assertion catches.
                const int writer = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (writer >= 0)
                    ::close(writer);
            }
        }
    });
    int regularReads = 0;
    int refusals = 0;
    // 30000 reads give the swapper many chances to land between a look at the name and an open;
    // each read must yield the four bytes or a notRegularFile refusal.
    for (int i = 0; i < 30000; ++i) {
        const auto read = QuorBoundedFile::read(QFile::decodeName(target), 10);
        if (read) {
            ++regularReads;
            ASSERT_EQ(*read, "0123") << "read " << i;
        } else {
            ++refusals;
            ASSERT_EQ(read.error().kind, QuorBoundedFileError::Kind::notRegularFile)
                << read.error().reason.toStdString();
        }
    }
    // The swapper is stopped and joined before the temporary directory is removed at the end of
    // the scope.
    done = true;
    swapper.join();
}

TEST(QuorBoundedFile, ReadsResourcesCompiledIntoTheApplication)
{
    // Every resource of the kit's bundle; a compiled-in file is read like any other.
    QStringList resources;
    // ":/" is the root of Qt's resource system; Subdirectories makes the walk reach every
    // compiled-in file.
    QDirIterator it(QStringLiteral(":/"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        resources.append(it.next());
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(resources.isEmpty());
    for (const QString &path : std::as_const(resources)) {
        SCOPED_TRACE(path.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The cap equals the resource's own size, so the read must succeed; the size - 1 check is
        // skipped for an empty resource, where the cap would be -1.
        const auto whole = QuorBoundedFile::read(path, bytes.size());
        ASSERT_TRUE(whole) << whole.error().reason.toStdString();
        EXPECT_EQ(*whole, bytes);
        if (!bytes.isEmpty())
            EXPECT_EQ(QuorBoundedFile::read(path, bytes.size() - 1).error().kind, QuorBoundedFileError::Kind::tooLarge);
    }
    EXPECT_EQ(QuorBoundedFile::read(QStringLiteral(":/no/such/resource"), 10).error().kind,
        QuorBoundedFileError::Kind::missing);
}

TEST(QuorBoundedFile, ReadsWhatTheOpenedFileHolds)
{
    // Sizes around the growth steps of the read buffer, each within and one byte over the cap.
    QTemporaryDir root;
    for (const qint64 size : { 0, 1, 4095, 4096, 4097, 70000 }) {
        SCOPED_TRACE(size);
        const QString path = root.filePath(QString::number(size));
        QByteArray bytes(size, 'a');
        // Letters cycle from a to z, so a chunk placed at the wrong offset changes the bytes and
        // fails the comparison.
        for (qint64 i = 0; i < size; ++i)
            bytes[i] = char('a' + i % 26);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing flushes QFile's buffer, so the file on disk holds every byte before it is read.
        file.close();
        const auto whole = QuorBoundedFile::read(path, size);
        ASSERT_TRUE(whole);
        EXPECT_EQ(*whole, bytes);
        // A zero-byte file has no smaller cap to try.
        if (size > 0) {
            const auto over = QuorBoundedFile::read(path, size - 1);
            ASSERT_FALSE(over);
            EXPECT_EQ(over.error().kind, QuorBoundedFileError::Kind::tooLarge);
        }
    }
}

} // namespace
