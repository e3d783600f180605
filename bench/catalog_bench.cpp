// The catalog's hot paths: filtering on every keystroke, recency ordering and deduplication of
// every enumeration.

#include "bench/CatalogSamples.h"
#include "bench/KeystrokeTimes.h"
#include "core/model/FuzzyQuery.h"
#include "core/model/WindowCatalogEngine.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

using namespace swivra;
using KeystrokeBench::KeystrokeTimes;
using KeystrokeBench::reportKeystrokes;

namespace {

// Arguments: window count, index into CatalogSamples::queries.
void filterWindows(benchmark::State &state)
{
    const QList<TabWindowItem> windows = CatalogSamples::windows(int(state.range(0)));
    const QString query = CatalogSamples::queries[state.range(1)];
    state.SetLabel('"' + query.toStdString() + '"');
    qsizetype matches = 0;
    for (auto _ : state) {
        const QList<TabWindowItem> result = WindowCatalogEngine::filterWindows(
            windows, { .query = query, .showMinimized = true, .showHidden = true });
        matches = result.size();
        benchmark::DoNotOptimize(result.constData());
    }
    state.counters["matches"] = double(matches);
    state.SetItemsProcessed(state.iterations() * windows.size());
}
BENCHMARK(filterWindows)
    ->ArgNames({ "windows", "query" })
    ->ArgsProduct({ { 1000, 10000 }, benchmark::CreateDenseRange(0, int(CatalogSamples::queries.size()) - 1, 1) })
    ->Unit(benchmark::kMicrosecond);

// Typing "report draft" one key at a time, the way the switcher filters while the user types: one
// filter kept across keystrokes over an unchanged window list. Items are keystrokes; the counters
// give percentiles of one keystroke. Arguments: window count, and whether the result is the
// windows themselves (copied) or their positions.
void filterWhileTyping(benchmark::State &state)
{
    const QList<TabWindowItem> windows = CatalogSamples::windows(int(state.range(0)));
    const bool copied = state.range(1) != 0;
    const QString typed = QStringLiteral("report draft");
    WindowCatalogEngine::WindowFilter filter;
    // The list as an enumeration delivers it: folded once before typing starts.
    benchmark::DoNotOptimize(
        filter.filter(windows, { .query = QStringLiteral("r"), .showMinimized = true }).constData());
    KeystrokeTimes times;
    for (auto _ : state) {
        for (qsizetype length = 1; length <= typed.size(); ++length) {
            const WindowCatalogEngine::FilterOptions options { .query = typed.left(length), .showMinimized = true };
            times.measure([&] {
                if (copied)
                    benchmark::DoNotOptimize(filter.filter(windows, options).constData());
                else
                    benchmark::DoNotOptimize(filter.matchIndices(windows, options).constData());
            });
        }
    }
    state.SetItemsProcessed(state.iterations() * typed.size());
    reportKeystrokes(state, times);
}
BENCHMARK(filterWhileTyping)
    ->ArgNames({ "windows", "copied" })
    ->ArgsProduct({ { 1000, 10000 }, { 0, 1 } })
    ->Unit(benchmark::kMicrosecond);

// The first filtering after an enumeration: every window's texts are new and folded.
void filterNewList(benchmark::State &state)
{
    const QList<TabWindowItem> windows = CatalogSamples::windows(int(state.range(0)));
    for (auto _ : state) {
        WindowCatalogEngine::WindowFilter filter;
        const QList<TabWindowItem> result
            = filter.filter(windows, { .query = QStringLiteral("re"), .showMinimized = true });
        benchmark::DoNotOptimize(result.constData());
    }
    state.SetItemsProcessed(state.iterations() * windows.size());
}
BENCHMARK(filterNewList)->ArgName("windows")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A pasted query of 20,000 characters, "xy xy xy ...", against 1,000 windows whose titles are
// 20,000 characters of "xxx...xy": the shape that is quadratic for a naive search of every word.
// Arguments: whether the filter is new (its first pass folds every title) or kept.
void filterHostileTitles(benchmark::State &state)
{
    const bool fresh = state.range(0) != 0;
    QList<TabWindowItem> windows = CatalogSamples::windows(1000);
    const QString title = QString(19999, u'x') + u'y';
    for (TabWindowItem &window : windows)
        window.title = title;
    QString query;
    while (query.size() < 20000)
        query += QStringLiteral("xy ");
    query.truncate(20000);
    WindowCatalogEngine::WindowFilter kept;
    benchmark::DoNotOptimize(kept.filter(windows, { .query = query, .showMinimized = true }).constData());
    KeystrokeTimes times;
    for (auto _ : state) {
        times.measure([&] {
            WindowCatalogEngine::WindowFilter freshFilter;
            WindowCatalogEngine::WindowFilter &filter = fresh ? freshFilter : kept;
            const QList<TabWindowItem> result = filter.filter(windows, { .query = query, .showMinimized = true });
            benchmark::DoNotOptimize(result.constData());
        });
    }
    state.SetItemsProcessed(state.iterations() * windows.size());
    reportKeystrokes(state, times);
}
BENCHMARK(filterHostileTitles)->ArgName("fresh")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Scoring alone, one title at a time, as the comparison with fzf measures it.
void scoreTitles(benchmark::State &state)
{
    const QStringList titles = CatalogSamples::titles(10000);
    FuzzyQuery query(CatalogSamples::queries[state.range(0)]);
    state.SetLabel('"' + CatalogSamples::queries[state.range(0)].toStdString() + '"');
    for (auto _ : state) {
        int best = 0;
        for (const QString &title : titles)
            best = std::max(best, query.score(title).value_or(0));
        benchmark::DoNotOptimize(best);
    }
    state.SetItemsProcessed(state.iterations() * titles.size());
}
BENCHMARK(scoreTitles)
    ->ArgName("query")
    ->DenseRange(0, int(CatalogSamples::queries.size()) - 1)
    ->Unit(benchmark::kMicrosecond);

void applyMRUOrder(benchmark::State &state)
{
    const QList<TabWindowItem> windows = CatalogSamples::windows(int(state.range(0)));
    // A recency state as a day of use leaves it: 120 window ids (some gone since) and 60 pids.
    CatalogSamples::Random random(7);
    QStringList windowIDs;
    for (int i = 0; i < 120; ++i)
        windowIDs.append(random.chance(80) ? windows[random.below(int(windows.size()))].id
                                           : QStringLiteral("cg-9") + QString::number(i));
    QList<qint32> pids;
    for (int i = 0; i < 60; ++i)
        pids.append(windows[random.below(int(windows.size()))].pid);
    for (auto _ : state) {
        const QList<TabWindowItem> result = WindowCatalogEngine::applyMRUOrder(windows, windowIDs, pids);
        benchmark::DoNotOptimize(result.constData());
    }
    state.SetItemsProcessed(state.iterations() * windows.size());
}
BENCHMARK(applyMRUOrder)->ArgName("windows")->Arg(200)->Unit(benchmark::kMicrosecond);

// An enumeration's raw list: every window from the window server, then a fifth of them seen again
// through the accessibility tree with no window number, a nudged frame and sometimes no title.
void deduplicate(benchmark::State &state)
{
    const int count = int(state.range(0));
    const int unique = count * 4 / 5;
    QList<TabWindowItem> windows = CatalogSamples::windows(unique);
    CatalogSamples::Random random(11);
    for (int i = unique; i < count; ++i) {
        TabWindowItemFields sighting = windows[random.below(unique)];
        sighting.id.clear();
        sighting.windowNumber = 0;
        sighting.bounds.translate(random.below(21) - 10, random.below(21) - 10);
        if (random.chance(30))
            sighting.title.clear();
        windows.append(TabWindowItem(sighting));
    }
    qsizetype kept = 0;
    for (auto _ : state) {
        const QList<TabWindowItem> result = WindowCatalogEngine::deduplicate(windows);
        kept = result.size();
        benchmark::DoNotOptimize(result.constData());
    }
    state.counters["kept"] = double(kept);
    state.SetItemsProcessed(state.iterations() * windows.size());
}
BENCHMARK(deduplicate)->ArgName("windows")->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
