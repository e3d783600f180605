// Reading a runtime log back: whatever a damaged or foreign log file holds, recentEntries()
// must neither crash nor return an entry that breaks its promises.
#include "kit/logging/QuorAppLogger.h"

#include <cstdint>
#include <cstdlib>

using namespace swivra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The first two bytes choose the reading arguments; the whole input is the file.
    const int limit = size > 0 ? data[0] % 64 + 1 : 1;
    const auto minimumLevel = QuorLogLevel(size > 1 ? data[1] % 4 : 0);

    const QList<QuorLogEntry> entries = QuorAppLogger::entriesFromLogText(bytes, limit, minimumLevel);
    if (entries.size() > limit)
        std::abort();
    for (const QuorLogEntry &entry : entries) {
        if (entry.level < minimumLevel)
            std::abort();
        // What the logger would write for this entry must read back, and settle after one pass.
        const QByteArray line = entry.toLine();
        if (!line.endsWith('\n') || line.count('\n') != 1)
            std::abort();
        const auto reread = QuorLogEntry::fromLine(QByteArrayView(line).chopped(1));
        if (!reread)
            std::abort();
        const auto settled = QuorLogEntry::fromLine(QByteArrayView(reread->toLine()).chopped(1));
        if (!settled || *settled != *reread)
            std::abort();
        (void)QuorAppLogger::plainTextLine(entry);
    }

    const QString redacted = QuorAppLogger::redactSecrets(QString::fromUtf8(bytes));
    (void)redacted;
    return 0;
}
