// How long the studio window takes to show its first frame (cold: the view built, the first time
// or after the closed window let it go; warm: shown again), a tab switch to its frame, and a
// keystroke in the explorer's search to the re-filtered frame, over 1,000 windows of the simulated
// desktop with the real views: median, p95 and p99, and for the keystrokes the main thread's
// processor time too (steadier than the clock when other programs share the machine). Also the
// resident memory before the window opens, open, closed with the view kept, and closed once the
// view was let go. Run it on a display with the software renderer:
//
//   testing/with-xvfb.sh build/bench/bench/studio_frames [rounds]

#include "app/studio/tests/StudioWorld.h"
#include "app/viewmodel/StudioExplorer.h"
#include "app/viewmodel/StudioShared.h"
#include "bench/FrameStats.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

Q_IMPORT_QML_PLUGIN(SwivraPlugin)

using namespace swivra;
using namespace swivra::testing;

namespace {

void report(const char *name, const std::vector<double> &v)
{
    std::printf("%-40s (%3zu) median %7.2f ms  p95 %7.2f ms  p99 %7.2f ms  max %7.2f ms\n", name, v.size(),
        bench::percentile(v, 0.5), bench::percentile(v, 0.95), bench::percentile(v, 0.99), bench::percentile(v, 1.0));
}

// How long the last change itself took, before any frame work.
double lastChangeMs = 0;
// The main thread's processor time from the last change to its frame.
double lastCpuMs = 0;

double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Runs `change`, then the event loop until the window swaps a frame; the time in milliseconds, or
// a negative number when no frame came within 3 s.
double timeToFrame(QQuickWindow &window, const std::function<void()> &change)
{
    QEventLoop loop;
    const QMetaObject::Connection swapped
        = QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, [&loop] { loop.quit(); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
    QElapsedTimer clock;
    const double cpuStart = threadCpuMs();
    clock.start();
    change();
    lastChangeMs = double(clock.nsecsElapsed()) / 1e6;
    guard.start(3000);
    const int result = loop.exec();
    QObject::disconnect(swapped);
    lastCpuMs = threadCpuMs() - cpuStart;
    return result == 0 ? double(clock.nsecsElapsed()) / 1e6 : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(10, atoi(argv[1])) : 60;

    StudioWorld s;
    s.w.driver.uninstall();
    for (int a = 0; a < 200; ++a) {
        QStringList titles;
        for (int i = 0; i < 5; ++i)
            titles.append(QStringLiteral("Document %1 of project %2").arg(i + 1).arg(a));
        s.w.h.addApp(QStringLiteral("App%1").arg(a), titles, 40 + a % 400);
    }
    TabStudioViewModel &vm = s.w.start();
    std::printf("windows %lld\n", qlonglong(vm.shared().windows().size()));
    const double closedMemory = bench::residentMegabytes();

    int failures = 0;
    const auto sample = [&failures](std::vector<double> &into, double ms) {
        if (ms < 0)
            ++failures;
        else
            into.push_back(ms);
    };

    std::vector<double> cold, warm, tabs, typing, typingModel, typingCpu;
    s.window = std::make_unique<StudioWindow>(s.w.engine, s.w.h.clock);
    sample(cold, timeToFrame(*s.window, [&] {
        s.window->attach(vm);
        s.window->open();
    }));
    bench::drainEvents(300);
    const double openMemory = bench::residentMegabytes();
    for (int i = 0; i < rounds; ++i) {
        s.window->hide();
        bench::drainEvents(40);
        sample(warm, timeToFrame(*s.window, [&] { s.window->open(); }));
        bench::drainEvents(40);
    }
    const TabStudioTab order[] = { TabStudioTab::switcherAndDock, TabStudioTab::settings, TabStudioTab::explorer };
    for (int i = 0; i < rounds; ++i) {
        for (TabStudioTab tab : order) {
            sample(tabs, timeToFrame(*s.window, [&] { vm.setSelectedTab(tab); }));
            bench::drainEvents(40);
        }
    }
    const QString query = QStringLiteral("document 3 of project 1");
    for (int round = 0; round < std::max(1, rounds / 6); ++round) {
        for (int n = 1; n <= query.size(); ++n) {
            sample(typing, timeToFrame(*s.window, [&] { vm.explorer().setExplorerSearchQuery(query.left(n)); }));
            typingModel.push_back(lastChangeMs);
            typingCpu.push_back(lastCpuMs);
            bench::drainEvents(20);
        }
        vm.explorer().setExplorerSearchQuery(QString());
        bench::drainEvents(100);
    }

    // Closed as its close button does: the view is kept for a while, then let go (the manual clock stands for the
    // wait).
    s.window->close();
    bench::drainEvents(300);
    const double closedKeptMemory = bench::residentMegabytes();
    const auto letGo = [&] {
        s.w.h.advance(int(StudioWindow::sceneReleaseDelay.count()));
        bench::drainEvents(300);
    };
    letGo();
    const double releasedMemory = bench::residentMegabytes();
    const int reopenings = std::max(3, rounds / 6);
    for (int i = 0; i < reopenings; ++i) {
        sample(cold, timeToFrame(*s.window, [&] { s.window->open(); }));
        bench::drainEvents(300);
        s.window->close();
        letGo();
    }

    report("studio open → first frame, cold", cold);
    report("studio open → first frame, warm", warm);
    report("tab switch → frame", tabs);
    report("explorer keystroke → frame (1,000 windows)", typing);
    report("  of which filtering and list updates", typingModel);
    report("  main thread processor time", typingCpu);
    std::printf("resident memory: before the window %.1f MB, open %.1f MB, closed with the view kept %.1f MB, "
                "the view let go %.1f MB, after %d more openings %.1f MB\n",
        closedMemory, openMemory, closedKeptMemory, releasedMemory, reopenings, bench::residentMegabytes());
    if (failures)
        std::printf("%d changes produced no frame within 3 s\n", failures);
    return failures ? 1 : 0;
}
