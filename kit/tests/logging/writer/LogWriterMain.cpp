// A second process for the logging tests: writes numbered entries into a log folder as fast as
// it can, as another instance of the application would.
//
//     kit_log_writer FOLDER NAME COUNT MAX_FILE_BYTES MAX_ROTATED_FILES
//
// It starts writing once it reads a line on its standard input, so that several writers can be
// started together. Entry i of writer NAME has the message "NAME:i:" followed by i % 97 letters "p".

#include "kit/logging/QuorAppLogger.h"

#include <QString>
#include <cstdio>

using namespace swivra;

int main(int argc, char **argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s FOLDER NAME COUNT MAX_FILE_BYTES MAX_ROTATED_FILES\n", argv[0]);
        return 2;
    }
    const QString name = QString::fromLocal8Bit(argv[2]);
    const int count = QByteArray(argv[3]).toInt();
    QuorAppLogger logger({
        .appName = QStringLiteral("Two Writers"),
        .directory = QString::fromLocal8Bit(argv[1]),
        .maxFileBytes = QByteArray(argv[4]).toULongLong(),
        .maxRotatedFiles = QByteArray(argv[5]).toInt(),
        .versionProvider =
            [] {
                return QuorAppVersion { QStringLiteral("1.0.0"), QStringLiteral("1") };
            },
    });
    char go[8];
    if (!std::fgets(go, sizeof go, stdin))
        return 3;
    for (int i = 0; i < count; ++i)
        logger.info(name + u':' + QString::number(i) + u':' + QString(i % 97, u'p'), QStringLiteral("writer"));
    return 0;
}
