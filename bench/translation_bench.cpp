// Cost of translating one text through a pattern template whose translation is hostile: a long
// run of "{" before one "}", and a flood of placeholders. Both must grow linearly with the
// translation's length (the reported complexity), and stay far below a millisecond per kilobyte.
#include "kit/localization/CompiledTemplate.h"
#include "kit/localization/LoadedLanguageCatalog.h"

#include <benchmark/benchmark.h>

using namespace swivra;

namespace {

void applyTemplate(benchmark::State &state, const QString &target)
{
    const auto compiled = CompiledTemplate::compile(QStringLiteral("Hel{0}"), target);
    const GraphemeText text(QStringLiteral("Hello"));
    for (auto _ : state)
        benchmark::DoNotOptimize(compiled->apply(text));
    state.SetComplexityN(state.range(0));
}

void braceRun(benchmark::State &state)
{
    applyTemplate(state, QString(state.range(0), u'{') + QStringLiteral("}{0}"));
}

void placeholderFlood(benchmark::State &state)
{
    applyTemplate(state, QStringLiteral("{0}").repeated(state.range(0)));
}

// Lookups of a text that starts like every template of a crowded pack and matches none.
void crowdedBucket(benchmark::State &state)
{
    QHash<QString, QString> templates;
    for (int i = 0; i < state.range(0); ++i)
        templates.insert(QStringLiteral("Aaa{0}") + QString::number(i), QStringLiteral("x{0}"));
    const LoadedLanguageCatalog catalog({}, templates);
    const QString en = QStringLiteral("Aaa text that matches none");
    for (auto _ : state)
        benchmark::DoNotOptimize(catalog.lookup(std::nullopt, en));
}

} // namespace

BENCHMARK(braceRun)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity();
BENCHMARK(placeholderFlood)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity();
BENCHMARK(crowdedBucket)->RangeMultiplier(8)->Range(64, 1 << 15);
