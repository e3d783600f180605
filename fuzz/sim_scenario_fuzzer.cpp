// Bytes of a simulated-desktop scenario through the loader: no crash, and a desktop that loads
// holds together (every window has its owner, the order names every window once) and answers the
// ports' questions without trouble.
#include "backends/sim/SimScenario.h"
#include "platform/Accessibility.h"
#include "platform/AccessibilityNames.h"
#include "platform/Displays.h"
#include "platform/WindowServer.h"
#include "testing/ManualScheduler.h"

#include <QSet>
#include <cstdint>
#include <cstdlib>

using namespace swivra;

// The whole input is the scenario file. Loading either fails with a reason or yields a desktop,
// which is checked for consistency first and then queried through its window-server, display and
// accessibility ports. Query results are thrown away: only a crash or an abort counts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    ManualScheduler clock;
    const SimScenario::Result loaded = SimScenario::parse(bytes, clock);
    if (!loaded) {
        // A rejected scenario must still say why it was rejected. An empty problem text aborts the
        // run.
        if (loaded.error().problem.isEmpty())
            std::abort();
        return 0;
    }
    SimDesktop &desktop = *loaded.value();
    QSet<qint32> pids;
    for (const SimApplication &app : desktop.applications())
        pids.insert(app.pid);
    // The set drops repeated stacking numbers. Its size must equal the window count, and the loop
    // below requires every window's number to be in the set, so a missing or repeated entry in the
    // order makes the sizes differ.
    QSet<quint32> ordered;
    for (quint32 number : desktop.stackingOrder())
        ordered.insert(number);
    const QList<SimWindow> windows = desktop.windows();
    if (ordered.size() != windows.size())
        std::abort();
    for (const SimWindow &window : windows) {
        // Every window must belong to an application in the pid set and appear in the stacking
        // order.
        if (!pids.contains(window.ownerPID) || !ordered.contains(window.windowNumber))
            std::abort();
    }

    desktop.windowServer().copyWindowList(WindowServer::ListOption::allWindows);
    desktop.displays().mainScreen();
    Accessibility &ax = desktop.accessibility();
    // Each application element gets a 160 ms messaging timeout before it is asked for its windows.
    // Each window it lists is then asked for its title. An absent list is read as empty.
    for (qint32 pid : std::as_const(pids)) {
        const AccessibilityElement app = ax.applicationElement(pid);
        ax.setMessagingTimeout(app, std::chrono::milliseconds(160));
        const auto list = ax.copyAttributeValue(app, AccessibilityAttribute::windows).value().elementList();
        for (const AccessibilityElement &window : list.value_or(QList<AccessibilityElement> {}))
            ax.copyAttributeValue(window, AccessibilityAttribute::title);
    }
    // Only dock items with a known accessibility frame are hit-tested, at the frame's center,
    // within the dock application's element.
    if (const auto dock = desktop.dock()) {
        for (int i = 0; i < dock->items.size(); ++i) {
            const auto frame = desktop.dockItemAccessibilityFrame(i);
            if (!frame)
                continue;
            ax.elementAtPosition(ax.applicationElement(dock->pid), frame->center());
        }
    }
    return 0;
}
