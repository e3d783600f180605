#include "kit/foundation/QuorBoundedFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace swivra {

namespace {

// Closes the descriptor when the read is over, whichever way it ends.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : fd(fd)
    { }
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    const int fd;
};

using Kind = QuorBoundedFileError::Kind;

QuorBoundedFileError unreadable(int error)
{
    return { Kind::unreadable, qt_error_string(error) };
}

// Opens `path` for reading and answers the descriptor only when it is a regular file. Opened
// first and checked through the descriptor, so that what is checked is what is read even when
// the name is swapped meanwhile. Without blocking, opening a FIFO with no writer returns at once;
// a terminal never becomes the controlling one.
QuorResult<int, QuorBoundedFileError> openRegular(const QString &path, struct stat &status)
{
    using Result = QuorResult<int, QuorBoundedFileError>;
    const QByteArray name = QFile::encodeName(path);
    int fd = -1;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return Result::failure({ Kind::missing, QStringLiteral("the file does not exist") });
        return Result::failure(unreadable(errno));
    }
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        return Result::failure(unreadable(error));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return Result::failure({ Kind::notRegularFile, QStringLiteral("not a regular file") });
    }
    return fd;
}

} // namespace

QuorResult<QByteArray, QuorBoundedFileError> QuorBoundedFile::read(const QString &path, qint64 cap)
{
    using Result = QuorResult<QByteArray, QuorBoundedFileError>;
    cap = std::max<qint64>(cap, 0);
    const auto tooLarge = [cap] {
        return Result::failure({ Kind::tooLarge, QStringLiteral("the file is larger than %1 bytes").arg(cap) });
    };
    if (path.startsWith(u':')) {
        // A resource compiled into the application: read-only bytes in memory, never a FIFO or
        // a device, and reachable only through Qt.
        QFile resource(path);
        if (!resource.exists())
            return Result::failure({ Kind::missing, QStringLiteral("the file does not exist") });
        if (resource.size() > cap)
            return tooLarge();
        if (!resource.open(QIODevice::ReadOnly))
            return Result::failure({ Kind::unreadable, resource.errorString() });
        return resource.read(cap);
    }
    struct stat status = {};
    const auto opened = openRegular(path, status);
    if (!opened)
        return Result::failure(opened.error());
    const Descriptor file(*opened);
    if (status.st_size > cap)
        return tooLarge();

    // The file may grow or shrink while it is read: read up to one byte past the cap, in room
    // that grows with what arrives, never past cap + 1.
    QByteArray bytes;
    bytes.resize(qsizetype(std::min<qint64>(status.st_size, cap) + 1));
    qsizetype length = 0;
    while (true) {
        if (length == bytes.size()) {
            if (length > cap)
                return tooLarge();
            bytes.resize(qsizetype(std::min<qint64>(cap + 1, std::max<qint64>(2 * length, 4096))));
        }
        const ssize_t got = ::read(file.fd, bytes.data() + length, size_t(bytes.size() - length));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return Result::failure(unreadable(errno));
        }
        if (got == 0)
            break;
        length += got;
    }
    if (length > cap)
        return tooLarge();
    bytes.truncate(length);
    bytes.squeeze();
    return bytes;
}

QuorResult<QByteArray, QuorBoundedFileError> QuorBoundedFile::readTail(const QString &path, qint64 cap, bool *cut)
{
    using Result = QuorResult<QByteArray, QuorBoundedFileError>;
    cap = std::max<qint64>(cap, 0);
    struct stat status = {};
    const auto opened = openRegular(path, status);
    if (!opened)
        return Result::failure(opened.error());
    const Descriptor file(*opened);
    // Sized once from the file as opened; what is appended later is left for the next read.
    const qint64 start = std::max<qint64>(0, qint64(status.st_size) - cap);
    QByteArray bytes;
    bytes.resize(qsizetype(std::min<qint64>(status.st_size, cap)));
    qsizetype length = 0;
    while (length < bytes.size()) {
        const ssize_t got = ::pread(file.fd, bytes.data() + length, size_t(bytes.size() - length), start + length);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return Result::failure(unreadable(errno));
        }
        if (got == 0)
            break; // the file shrank meanwhile
        length += got;
    }
    bytes.truncate(length);
    if (cut)
        *cut = start > 0;
    return bytes;
}

} // namespace swivra
