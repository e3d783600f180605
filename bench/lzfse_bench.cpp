// Decoding speed of the LZFSE decoder, in bytes of output per second.
#include "kit/localization/lzfse/LzfseDecoder.h"

#include <QFile>
#include <benchmark/benchmark.h>

using namespace swivra;

namespace {

// Reads a fixture from the shared fixtures folder; a file that cannot be opened gives an empty
// array instead of stopping the run.
QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(SWIVRA_SHARED_DIR "/fixtures/lzfse/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void decodeFixture(benchmark::State &state, const char *name)
{
    const QByteArray stream = fixture(name);
    qsizetype outputBytes = 0;
    for (auto _ : state) {
        auto decoded = lzfseDecode(stream, 64 * 1024 * 1024);
        // A stream that fails to decode ends the benchmark with an error, so no throughput is
        // reported for it.
        if (!decoded) {
            state.SkipWithError("the fixture does not decode");
            return;
        }
        outputBytes = decoded->size();
        benchmark::DoNotOptimize(decoded);
    }
    // Every iteration decodes the same stream, so the last output size stands for all of them:
    // 1,000 iterations of a 2 MiB output report 2,000 MiB processed.
    state.SetBytesProcessed(int64_t(state.iterations()) * outputBytes);
}

} // namespace

// Each capture registers decodeFixture under its label and passes it the fixture's file name.
BENCHMARK_CAPTURE(decodeFixture, mixed, "mixed.lzfse");
BENCHMARK_CAPTURE(decodeFixture, repetitive, "repetitive.lzfse");
BENCHMARK_CAPTURE(decodeFixture, random, "random.lzfse");
BENCHMARK_CAPTURE(decodeFixture, packLarge, "pack-large.lzfse");
BENCHMARK_CAPTURE(decodeFixture, packSmall, "pack-small.lzfse");
