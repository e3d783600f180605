// The runtime log's hot paths: writing an entry, reading the newest entries back from a full
// file (the cost should follow the limit, not the file size), and redaction alone.
#include "kit/logging/QuorAppLogger.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace swivra;

namespace {

QuorAppLogger::Options benchOptions(const QTemporaryDir &folder)
{
    return {
        .appName = "Bench",
        .directory = folder.filePath("logs"),
        .versionProvider =
            [] {
                return QuorAppVersion { "1.4.2", "57" };
            },
    };
}

const QString typicalMessage = QStringLiteral(
    "Enumerated 37 windows of 12 applications in 18 ms (scope all, 3 minimized, 1 hidden); token=abc123 kept out");

void BM_LogEntry(benchmark::State &state)
{
    QLoggingCategory::setFilterRules("com.calderra.*=false");
    QTemporaryDir folder;
    QuorAppLogger logger(benchOptions(folder));
    for (auto _ : state)
        logger.info(typicalMessage, "lifecycle");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogEntry);

// Newest entries of a current file filled to just under the 2 MiB rotation size.
void BM_RecentEntries(benchmark::State &state)
{
    QLoggingCategory::setFilterRules("com.calderra.*=false");
    QTemporaryDir folder;
    QuorAppLogger logger(benchOptions(folder));
    while (QFileInfo(logger.currentLogFilePath).size() < qint64(logger.maxFileBytes) - 400)
        logger.info(typicalMessage, "lifecycle");
    const int limit = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(logger.recentEntries(limit, QuorLogLevel::debug));
    state.counters["fileBytes"] = double(QFileInfo(logger.currentLogFilePath).size());
}
BENCHMARK(BM_RecentEntries)->Arg(120)->Arg(250)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RedactSecrets(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(QuorAppLogger::redactSecrets(typicalMessage));
}
BENCHMARK(BM_RedactSecrets);

} // namespace
