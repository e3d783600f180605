// Reading the release history: any file content must give records that behave, never a crash.
#include "kit/release/QuorReleaseLogReader.h"
#include "kit/release/QuorSemVer.h"

#include <cstdint>
#include <cstdlib>

using namespace swivra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The first byte chooses whether to filter by application.
    const std::optional<QString> forApp
        = size > 0 && data[0] % 2 ? std::optional(QStringLiteral("Swivra")) : std::nullopt;

    for (const QuorReleaseLogRecord &record : QuorReleaseLogReader::records(bytes, forApp)) {
        if (forApp && record.app.toLower() != forApp->toLower())
            std::abort();
        (void)record.id();
        if (record.shortDate().size() > record.timestamp.size())
            std::abort();
        for (QuorLanguage language : QuorLanguage::allCases()) {
            (void)record.localizedSummary(language);
            (void)record.localizedDetails(language);
        }
        // A record written back must read back, and settle after one pass.
        const auto reread = QuorReleaseLogRecord::fromJsonLine(record.toJsonLine());
        if (!reread)
            std::abort();
        const auto settled = QuorReleaseLogRecord::fromJsonLine(reread->toJsonLine());
        if (!settled || *settled != *reread)
            std::abort();
        const auto from = QuorSemVer::parsing(record.fromVersion);
        const auto to = QuorSemVer::parsing(record.toVersion);
        const auto kind = quorVersionBumpKindFromRawValue(record.bumpKind);
        if (from && to && kind)
            (void)QuorSemVer::validateTransition(*from, *to, *kind);
    }
    return 0;
}
