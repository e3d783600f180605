// The switcher's keystroke without its view: the kept filter over the window list, then the list
// model the HUD binds to brought to the new result (removals, moves and inserts announced row by
// row). What a view does with those announcements is measured by hud_frames.

#include "app/viewmodel/TabWindowListModel.h"
#include "bench/CatalogSamples.h"
#include "bench/KeystrokeTimes.h"
#include "core/model/WindowCatalogEngine.h"

#include <benchmark/benchmark.h>

using namespace swivra;
using KeystrokeBench::KeystrokeTimes;
using KeystrokeBench::reportKeystrokes;

namespace {

// Typing "report draft" one key at a time, then deleting it again, into a list model that starts
// with every window listed (the switcher as it opens). Items are the timed keystrokes. Arguments:
// window count; whether the list model follows (0 measures the filter alone, for comparison);
// whether the typing (0) or the deleting (1) keystrokes are timed: a shorter query cannot narrow
// the last result, so deleting costs more.
void switcherKeystroke(benchmark::State &state)
{
    const bool withModel = state.range(1) != 0;
    const bool timeDeleting = state.range(2) != 0;
    const QList<TabWindowItem> windows = CatalogSamples::windows(int(state.range(0)));
    const QString typed = QStringLiteral("report draft");
    WindowCatalogEngine::WindowFilter filter;
    TabWindowListModel model;
    model.setMatches(windows, filter.matchIndices(windows, { .showMinimized = true }));
    const auto keystroke = [&](const QString &query) {
        const QList<qsizetype> matches = filter.matchIndices(windows, { .query = query, .showMinimized = true });
        if (withModel)
            model.setMatches(windows, matches);
        benchmark::DoNotOptimize(matches.constData());
    };
    KeystrokeTimes times;
    for (auto _ : state) {
        for (qsizetype length = 1; length <= typed.size(); ++length) {
            if (timeDeleting)
                keystroke(typed.left(length));
            else
                times.measure([&] { keystroke(typed.left(length)); });
        }
        for (qsizetype length = typed.size() - 1; length >= 0; --length) {
            if (timeDeleting)
                times.measure([&] { keystroke(typed.left(length)); });
            else
                keystroke(typed.left(length));
        }
    }
    state.SetItemsProcessed(state.iterations() * typed.size());
    reportKeystrokes(state, times);
}
BENCHMARK(switcherKeystroke)
    ->ArgNames({ "windows", "model", "deleting" })
    ->ArgsProduct({ { 1000, 10000 }, { 0, 1 }, { 0, 1 } })
    ->Unit(benchmark::kMicrosecond);

} // namespace
