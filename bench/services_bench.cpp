// The window services on their hot paths: a full enumeration of a busy simulated desktop (the
// window-server pass, thirty applications' accessibility reads with no simulated latency, the
// merge, deduplication and recency order), and the planning of a 28-window thumbnail prefetch
// (filtering, keys, the cache, batching, the hops between threads) with captures that cost nothing.
#include "backends/sim/SimDesktop.h"
#include "core/services/WindowEnumeratorService.h"
#include "core/services/WindowThumbnailService.h"
#include "platform/Permissions.h"
#include "platform/ScreenCapture.h"
#include "testing/DrainableExecutor.h"
#include "testing/ManualScheduler.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

using namespace swivra;

namespace {

class Granted final : public Permissions
{
public:
    bool isAccessibilityTrusted(bool) override { return true; }
    bool preflightScreenCapture() override { return true; }
};

// The simulated desktop draws application icons, which needs a GUI application; the offscreen
// platform serves without a display.
void ensureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "services_bench";
    static char *argv[] = { name, nullptr };
    static QGuiApplication application(argc, argv);
}

// Runs background work and main-thread deliveries until both are idle.
void settle(DrainableExecutor &executor, ManualScheduler &clock)
{
    while (executor.drain() + clock.runPending() > 0) { }
}

// 200 windows over 30 applications: a few minimized, a few known only to the accessibility tree.
std::shared_ptr<SimDesktop> busyDesktop(ManualScheduler &clock)
{
    ensureGuiApplication();
    auto desktop = SimDesktop::create(clock);
    desktop->addScreen(QRectF(0, 0, 2560, 1440));
    desktop->addScreen(QRectF(-1920, 0, 1920, 1080));
    for (int app = 0; app < 30; ++app) {
        desktop->addApplication({ .pid = 1000 + app,
            .localizedName = QStringLiteral("Application %1").arg(app),
            .bundleIdentifier = QStringLiteral("com.example.application%1").arg(app) });
    }
    for (int window = 0; window < 200; ++window) {
        desktop->addWindow({ .ownerPID = 1000 + window % 30,
            .title = QStringLiteral("Document %1 — draft").arg(window),
            .frame = QRectF(40 + 7 * (window % 50), 60 + 5 * (window % 40), 900, 640),
            .isMinimized = window % 17 == 0,
            .isListedByWindowServer = window % 23 != 0 });
    }
    desktop->setFrontmostApplication(1000);
    return desktop;
}

// The enumeration service over the busy desktop, its reads run on the benchmark's own thread.
struct BusyEnumeration
{
    ManualScheduler clock;
    std::shared_ptr<SimDesktop> desktop = busyDesktop(clock);
    DrainableExecutor executor { clock };
    WindowEnumeratorService service { *desktop, clock, executor };
};

void BM_EnumerateSimulatedDesktop(benchmark::State &state)
{
    BusyEnumeration bench;
    WindowEnumeratorService::Request request;
    for (int i = 0; i < 60; i += 3)
        request.mruState.windowIDs << QStringLiteral("cg-%1").arg(i + 1);
    qsizetype listed = 0;
    for (auto _ : state) {
        bench.service.enumerateWindowsAsync(
            request, {}, [&listed](QList<TabWindowItem> windows) { listed = windows.size(); });
        settle(bench.executor, bench.clock);
        // The desktop keeps a log of requests; emptying it keeps its upkeep out of the figures.
        bench.desktop->clearAccessibilityRequests();
    }
    state.counters["windows"] = double(listed);
}
BENCHMARK(BM_EnumerateSimulatedDesktop)->Unit(benchmark::kMillisecond);

void BM_EnumerateWindowServerOnly(benchmark::State &state)
{
    BusyEnumeration bench;
    qsizetype listed = 0;
    for (auto _ : state)
        listed = bench.service.enumerateWindowsFastCGOnly({}).size();
    state.counters["windows"] = double(listed);
}
BENCHMARK(BM_EnumerateWindowServerOnly)->Unit(benchmark::kMicrosecond);

// Answers every request at once with one small image: only the service's own work is timed.
class InstantCapture final : public ScreenCapture
{
public:
    InstantCapture()
    {
        for (quint32 number = 1; number <= 28; ++number)
            windows << ShareableWindow { number, QRectF(0, 30, 1600, 1000), QStringLiteral("w"), 1, true };
        image.fill(Qt::gray);
    }
    void fetchShareableContent(
        ContentOptions, std::function<void(std::optional<QList<ShareableWindow>>)> completion) override
    {
        completion(windows);
    }
    void captureWindow(const ShareableWindow &, QSize, std::function<void(std::optional<QImage>)> completion) override
    {
        completion(image);
    }

    QList<ShareableWindow> windows;
    QImage image { 8, 5, QImage::Format_ARGB32_Premultiplied };
};

void prefetchBenchmark(benchmark::State &state, bool warm)
{
    Granted granted;
    ManualScheduler clock;
    DrainableExecutor serial(clock);
    InstantCapture capture;
    WindowThumbnailService service(capture, granted, clock, serial);
    QList<TabWindowItem> items;
    for (quint32 number = 1; number <= 28; ++number)
        items << TabWindowItem({ .windowNumber = number, .pid = 1, .bounds = QRectF(0, 30, 1600, 1000) });
    qsizetype captured = 0;
    for (auto _ : state) {
        if (!warm) {
            service.invalidateAll();
            settle(serial, clock);
        }
        service.prefetchThumbnails(items, ThumbnailQuality::balanced, 4, {},
            [&captured](QHash<QString, QImage> images) { captured = images.size(); });
        settle(serial, clock);
    }
    state.counters["images"] = double(captured);
}

void BM_PrefetchPlanning28Cold(benchmark::State &state)
{
    prefetchBenchmark(state, false);
}
BENCHMARK(BM_PrefetchPlanning28Cold)->Unit(benchmark::kMicrosecond);

void BM_PrefetchPlanning28Warm(benchmark::State &state)
{
    prefetchBenchmark(state, true);
}
BENCHMARK(BM_PrefetchPlanning28Warm)->Unit(benchmark::kMicrosecond);

} // namespace
