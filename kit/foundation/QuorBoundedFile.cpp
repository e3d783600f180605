#include "kit/foundation/QuorBoundedFile.h"

#include <QFile>
#include <QFileInfo>

namespace swivra {

QuorResult<QByteArray, QuorBoundedFileError> QuorBoundedFile::read(const QString &path, qint64 cap)
{
    using Result = QuorResult<QByteArray, QuorBoundedFileError>;
    using Kind = QuorBoundedFileError::Kind;
    const auto tooLarge = [cap] {
        return Result::failure({ Kind::tooLarge, QStringLiteral("the file is larger than %1 bytes").arg(cap) });
    };
    const QFileInfo info(path);
    if (!info.exists())
        return Result::failure({ Kind::missing, QStringLiteral("the file does not exist") });
    if (!info.isFile())
        return Result::failure({ Kind::notRegularFile, QStringLiteral("not a regular file") });
    if (info.size() > cap)
        return tooLarge();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result::failure({ Kind::unreadable, file.errorString() });
    QByteArray bytes = file.read(cap + 1);
    if (file.error() != QFileDevice::NoError)
        return Result::failure({ Kind::unreadable, file.errorString() });
    if (bytes.size() > cap)
        return tooLarge();
    return bytes;
}

} // namespace swivra
