#pragma once

#include "kit/foundation/QuorResult.h"

#include <QByteArray>
#include <QString>

namespace swivra {

// Why a bounded read gave nothing.
struct QuorBoundedFileError
{
    enum class Kind {
        missing,
        // A folder, FIFO, device or socket: opening a FIFO would block and a device may never end.
        notRegularFile,
        tooLarge,
        unreadable,
    };
    Kind kind = Kind::missing;
    // In English, for logs and error details.
    QString reason;
};

// Reading whole files that others may have written: only a regular file (or a link to one) of at
// most `cap` bytes is read, and the cap holds even when the file grows while it is read.
class QuorBoundedFile
{
public:
    static QuorResult<QByteArray, QuorBoundedFileError> read(const QString &path, qint64 cap);
};

} // namespace swivra
