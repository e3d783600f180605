// Output capture of the process runner: the bounded buffer and the UTF-8 chunking on their own,
// and whole runs of real tools (start-up cost, and throughput through both pipes).
#include "kit/system/BoundedBuffer.h"
#include "kit/system/QuorProcessRunner.h"
#include "kit/system/Utf8ChunkAssembler.h"

#include <benchmark/benchmark.h>

using namespace swivra;

namespace {

void BoundedBufferTailAppends(benchmark::State &state)
{
    const QByteArray chunk(state.range(0), 'x');
    const qsizetype total = 8 * 1024 * 1024;
    for (auto _ : state) {
        BoundedBuffer buffer(false);
        for (qsizetype sent = 0; sent < total; sent += chunk.size()) {
            buffer.appendOut(chunk);
            buffer.appendErr(chunk);
        }
        benchmark::DoNotOptimize(buffer.out());
    }
    state.SetBytesProcessed(state.iterations() * 2 * total);
}
BENCHMARK(BoundedBufferTailAppends)->Arg(1)->Arg(512)->Arg(65536);

void Utf8ChunkAssemblerText(benchmark::State &state)
{
    // Mixed scripts, cut at 4093 bytes so most chunks end inside a character.
    const QByteArray text
        = QStringLiteral("Pencere değiştirici – окно – 窗口 – 🪟 ").repeated(4096).toUtf8();
    for (auto _ : state) {
        Utf8ChunkAssembler assembler;
        qsizetype reported = 0;
        for (qsizetype at = 0; at < text.size(); at += 4093) {
            if (const auto chunk
                = assembler.take(QByteArrayView(text).sliced(at, qMin<qsizetype>(4093, text.size() - at))))
                reported += chunk->size();
        }
        benchmark::DoNotOptimize(reported);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(Utf8ChunkAssemblerText);

void RunTrue(benchmark::State &state)
{
    QuorProcessRunner::Parameters parameters;
    parameters.executable = QStringLiteral("/bin/true");
    for (auto _ : state) {
        const auto result = QuorProcessRunner::run(parameters);
        if (!result)
            state.SkipWithError("could not run /bin/true");
    }
}
BENCHMARK(RunTrue)->Unit(benchmark::kMillisecond);

void RunThroughBothPipes(benchmark::State &state)
{
    // 16 MiB on each stream from two writers at once.
    QuorProcessRunner::Parameters parameters;
    parameters.executable = QStringLiteral("/bin/sh");
    parameters.arguments
        = { QStringLiteral("-c"), QStringLiteral("head -c 16777216 /dev/zero & head -c 16777216 /dev/zero >&2; wait") };
    parameters.onOutput = [](const QString &text) { benchmark::DoNotOptimize(text.size()); };
    for (auto _ : state) {
        const auto result = QuorProcessRunner::run(parameters);
        if (!result || result->stdoutData.size() != QuorProcessRunner::tailLimit)
            state.SkipWithError("unexpected output");
    }
    state.SetBytesProcessed(state.iterations() * 2 * 16777216);
}
BENCHMARK(RunThroughBothPipes)->Unit(benchmark::kMillisecond);

} // namespace
