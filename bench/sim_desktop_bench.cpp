// What the simulated desktop itself costs, so measurements of the services on it are known to
// measure the services: the window-server list, a full accessibility read of every application
// (the reads an enumeration makes, latencies off), and drawing one captured image.
#include "backends/sim/SimDesktop.h"
#include "platform/Accessibility.h"
#include "platform/AccessibilityNames.h"
#include "platform/ScreenCapture.h"
#include "platform/WindowServer.h"
#include "testing/ManualScheduler.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

using namespace swivra;

namespace {

// These counts size the desktop built below and the item total that the accessibility read
// reports.
constexpr int applicationCount = 30;
constexpr int windowCount = 200;

// Windows go to applications in turn by w % applicationCount, so window 45 belongs to pid 615.
// Every ninth window (0, 9, 18 and so on) starts minimized. Frames step 20 px over 40 columns and
// 15 px over 30 rows.
std::shared_ptr<SimDesktop> busyDesktop(ManualScheduler &clock)
{
    auto desktop = SimDesktop::create(clock);
    desktop->addScreen(QRectF(0, 0, 1512, 982));
    desktop->addScreen(QRectF(-1920, 0, 1920, 1080));
    for (int a = 0; a < applicationCount; ++a)
        desktop->addApplication({ .pid = 600 + a,
            .localizedName = QStringLiteral("Application %1").arg(a),
            .bundleIdentifier = QStringLiteral("com.example.app%1").arg(a) });
    for (int w = 0; w < windowCount; ++w)
        desktop->addWindow({ .ownerPID = 600 + w % applicationCount,
            .title = QStringLiteral("Document %1").arg(w),
            .frame = QRectF(20 * (w % 40), 15 * (w % 30), 800, 600),
            .isMinimized = w % 9 == 0 });
    return desktop;
}

void windowServerList(benchmark::State &state)
{
    ManualScheduler clock;
    auto desktop = busyDesktop(clock);
    // Times only the window server's copy of the full list, with no accessibility work.
    for (auto _ : state)
        benchmark::DoNotOptimize(desktop->windowServer().copyWindowList(WindowServer::ListOption::allWindows));
}
BENCHMARK(windowServerList);

void accessibilityReadOfEveryApplication(benchmark::State &state)
{
    ManualScheduler clock;
    auto desktop = busyDesktop(clock);
    Accessibility &ax = desktop->accessibility();
    const QLatin1StringView attributes[]
        = { AccessibilityAttribute::role, AccessibilityAttribute::subrole, AccessibilityAttribute::title,
              AccessibilityAttribute::minimized, AccessibilityAttribute::position, AccessibilityAttribute::size };
    for (auto _ : state) {
        int read = 0;
        for (int a = 0; a < applicationCount; ++a) {
            const AccessibilityElement app = ax.applicationElement(600 + a);
            // Each element gets the 160 ms messaging timeout before it is read, so the cost of
            // setting it is part of the timing.
            ax.setMessagingTimeout(app, std::chrono::milliseconds(160));
            // value() expects the windows attribute to be readable, and value_or turns a missing
            // element list into no windows.
            const auto windows = ax.copyAttributeValue(app, AccessibilityAttribute::windows).value().elementList();
            for (const AccessibilityElement &window : windows.value_or(QList<AccessibilityElement> {})) {
                ax.setMessagingTimeout(window, std::chrono::milliseconds(160));
                for (QLatin1StringView attribute : attributes)
                    read += ax.copyAttributeValue(window, attribute).succeeded() ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(read);
        // Empties the desktop's log of requests each round so that its growth stays out of the
        // figures.
        desktop->clearAccessibilityRequests();
    }
    // Items assume six reads for each window, 200 × 6 = 1,200 per iteration, whether or not each
    // read succeeded.
    state.SetItemsProcessed(state.iterations() * windowCount * 6);
}
BENCHMARK(accessibilityReadOfEveryApplication);

void captureOneWindow(benchmark::State &state)
{
    // Text needs the fonts of a GUI application; the offscreen platform needs no display.
    static int argc = 1;
    static char name[] = "sim_desktop_bench";
    static char *argv[] = { name, nullptr };
    // The platform must be set before the application is constructed. The statics build it once on
    // the first call, and argc and argv stay valid for as long as Qt needs them.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(argc, argv);
    ManualScheduler clock;
    auto desktop = busyDesktop(clock);
    // The same window, the first in the stacking order, is captured in every round.
    const quint32 window = desktop->stackingOrder().first();
    for (auto _ : state) {
        desktop->screenCapture().captureWindow(ShareableWindow { window }, QSize(560, 420),
            [](std::optional<QImage> image) { benchmark::DoNotOptimize(image); });
        // Empties the capture request log so that it does not grow across iterations.
        desktop->clearCaptureRequests();
    }
}
BENCHMARK(captureOneWindow);

} // namespace
