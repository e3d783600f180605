#include "kit/foundation/QuorBoundedFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

} // namespace

QuorResult<QByteArray, QuorBoundedFileError> QuorBoundedFile::read(const QString &path, qint64 cap)
{
    using Result = QuorResult<QByteArray, QuorBoundedFileError>;
    using Kind = QuorBoundedFileError::Kind;
    cap = std::max<qint64>(cap, 0);
    const auto tooLarge = [cap] {
        return Result::failure({ Kind::tooLarge, QStringLiteral("the file is larger than %1 bytes").arg(cap) });
    };
    const auto unreadable = [](int error) { return Result::failure({ Kind::unreadable, qt_error_string(error) }); };

    // Opened first and checked through the descriptor, so that what is checked is what is read
    // even when the name is swapped meanwhile. Without blocking, opening a FIFO with no writer
    // returns at once; a terminal never becomes the controlling one.
    const QByteArray name = QFile::encodeName(path);
    int fd = -1;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return Result::failure({ Kind::missing, QStringLiteral("the file does not exist") });
        return unreadable(errno);
    }
    const Descriptor file(fd);
    struct stat status = {};
    if (::fstat(file.fd, &status) != 0)
        return unreadable(errno);
    if (!S_ISREG(status.st_mode))
        return Result::failure({ Kind::notRegularFile, QStringLiteral("not a regular file") });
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
            return unreadable(errno);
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
