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
// most `cap` bytes is read, and the cap holds even when the file grows while it is read. The file
// is opened without blocking and checked through the opened descriptor, so a name swapped for a
// FIFO or a device between a check and the open is refused, never waited on. Paths starting with
// ":" name resources compiled into the application and are read through Qt.
class QuorBoundedFile
{
public:
    static QuorResult<QByteArray, QuorBoundedFileError> read(const QString &path, qint64 cap);
    // The last `cap` bytes of a regular file (all of a shorter one); never tooLarge. `cut`, when
    // given, tells whether bytes before them were left out.
    static QuorResult<QByteArray, QuorBoundedFileError> readTail(const QString &path, qint64 cap, bool *cut = nullptr);
};

} // namespace swivra
