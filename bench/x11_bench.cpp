// The X11 backend on a live X server (DISPLAY): listing the windows, capturing thumbnails, and
// what the backend costs while nothing happens. bench/compare-x11.sh runs it on a virtual desktop
// with 200 windows and a 1280 x 800 one (SWIVRA_BENCH_WINDOW) next to the tools people use.
//
// Round trips: a full read of the list is three blocking round trips by construction (the
// stacking list with the root properties; every window's properties and geometry in one
// pipelined batch; the icons of new windows in another), and copyWindowList is none: it answers
// from the state the session keeps current.
#include "backends/x11/X11Desktop.h"
#include "backends/x11/X11Session.h"
#include "kit/foundation/MemoryUserDefaults.h"
#include "platform/ScreenCapture.h"
#include "platform/WindowServer.h"
#include "testing/ManualScheduler.h"

#include <QFile>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <condition_variable>
#include <mutex>
#include <sys/resource.h>

using namespace swivra;

namespace {

std::shared_ptr<X11Desktop> &desktop()
{
    static ManualScheduler scheduler;
    static std::shared_ptr<X11Desktop> made = [] {
        X11Desktop::Options options;
        options.userDefaults = std::make_shared<MemoryUserDefaults>();
        return X11Desktop::connect(scheduler, options);
    }();
    return made;
}

bool needDisplay(benchmark::State &state)
{
    if (!desktop()) {
        state.SkipWithError("no X server on DISPLAY");
        return false;
    }
    return true;
}

// Waits for a batch of captures that complete on the capture thread.
struct Batch
{
    std::mutex lock;
    std::condition_variable done;
    int left = 0;
    int succeeded = 0;

    std::function<void(std::optional<QImage>)> one()
    {
        return [this](std::optional<QImage> image) {
            std::lock_guard guard(lock);
            succeeded += image ? 1 : 0;
            if (--left == 0)
                done.notify_all();
        };
    }
    void wait()
    {
        std::unique_lock guard(lock);
        done.wait(guard, [this] { return left == 0; });
    }
};

QList<xcb_window_t> applicationWindows(int count)
{
    QList<xcb_window_t> windows;
    const auto state = desktop()->session().state();
    for (xcb_window_t window : state->frontToBack) {
        const X11WindowRecord *record = state->record(window);
        if (record && record->isApplicationWindow() && state->isOnScreen(*record) && windows.size() < count)
            windows.append(window);
    }
    return windows;
}

long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

void BM_CopyWindowList(benchmark::State &state)
{
    if (!needDisplay(state))
        return;
    qsizetype count = 0;
    for (auto _ : state) {
        const auto list = desktop()->windowServer().copyWindowList(WindowServer::ListOption::allWindows);
        count = list ? list->size() : 0;
        benchmark::DoNotOptimize(count);
    }
    state.counters["windows"] = double(count);
    state.counters["round_trips"] = 0;
}
BENCHMARK(BM_CopyWindowList)->Unit(benchmark::kMicrosecond);

// A new connection that reads the whole list once: what a cold listing costs.
void BM_ConnectAndReadList(benchmark::State &state)
{
    if (!needDisplay(state))
        return;
    qsizetype count = 0;
    for (auto _ : state) {
        auto session = X11Session::connect();
        session->sync();
        count = session->state()->frontToBack.size();
    }
    state.counters["windows"] = double(count);
}
BENCHMARK(BM_ConnectAndReadList)->Unit(benchmark::kMillisecond)->UseRealTime();

void capture(benchmark::State &state, int count)
{
    if (!needDisplay(state))
        return;
    QList<xcb_window_t> windows;
    if (count == 1 && qEnvironmentVariableIsSet("SWIVRA_BENCH_WINDOW"))
        windows = { xcb_window_t(qEnvironmentVariable("SWIVRA_BENCH_WINDOW").toUInt(nullptr, 0)) };
    else
        windows = applicationWindows(count);
    if (windows.size() < count) {
        state.SkipWithError("not enough windows on the desktop");
        return;
    }
    int succeeded = 0;
    for (auto _ : state) {
        Batch batch;
        batch.left = int(windows.size());
        for (xcb_window_t window : windows)
            desktop()->screenCapture().captureWindow(
                ShareableWindow { window, {}, {}, {}, true }, QSize(560, 350), batch.one());
        batch.wait();
        succeeded = batch.succeeded;
    }
    state.counters["captured"] = succeeded;
    state.counters["rss_MB"] = double(residentKilobytes()) / 1024.0;
}

void BM_OneThumbnail560(benchmark::State &state)
{
    capture(state, 1);
}
BENCHMARK(BM_OneThumbnail560)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TwentyThumbnails560(benchmark::State &state)
{
    capture(state, 20);
}
BENCHMARK(BM_TwentyThumbnails560)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FiftyThumbnails560(benchmark::State &state)
{
    capture(state, 50);
}
BENCHMARK(BM_FiftyThumbnails560)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// CPU time the process spends while the desktop is idle (SWIVRA_BENCH_IDLE_SECONDS, default 5):
// the session's thread and the capture thread only wake for events.
void BM_IdleCpu(benchmark::State &state)
{
    if (!needDisplay(state))
        return;
    const int seconds = qEnvironmentVariableIntValue("SWIVRA_BENCH_IDLE_SECONDS") > 0
        ? qEnvironmentVariableIntValue("SWIVRA_BENCH_IDLE_SECONDS")
        : 5;
    double ticks = 0;
    for (auto _ : state) {
        rusage before {}, after {};
        getrusage(RUSAGE_SELF, &before);
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        getrusage(RUSAGE_SELF, &after);
        auto micros = [](const timeval &t) { return double(t.tv_sec) * 1e6 + double(t.tv_usec); };
        const double used
            = micros(after.ru_utime) - micros(before.ru_utime) + micros(after.ru_stime) - micros(before.ru_stime);
        ticks = used / 1e4; // clock ticks of 10 ms
    }
    state.counters["cpu_ticks"] = ticks;
    state.counters["seconds"] = seconds;
}
BENCHMARK(BM_IdleCpu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    desktop().reset();
    return 0;
}
