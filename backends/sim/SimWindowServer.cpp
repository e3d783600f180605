/*
 * Answers the window server's list query from the simulated desktop while holding its lock, and
 * returns nothing when the server is marked unavailable. Windows are taken in z-order and split
 * into on-screen and off-screen lists, and the on-screen ones are reordered by layer. Each window
 * is then copied into a WindowServerEntry, and any field the window is set to omit keeps its
 * default. Titles of other processes' windows are withheld unless screen recording is granted.
 */
#include "backends/sim/SimWindowServer.h"

#include "backends/sim/SimDesktop.h"

#include <algorithm>

namespace swivra {

SimWindowServer::SimWindowServer(SimDesktop &desktop)
    : desktop(desktop)
{ }

std::optional<QList<WindowServerEntry>> SimWindowServer::copyWindowList(ListOption option) const
{
    QMutexLocker locker(&desktop.lock);
    if (!desktop.windowServerAvailable)
        return std::nullopt;
    const SimWorld &world = desktop.world;

    QList<const SimWindow *> onScreen;
    QList<const SimWindow *> offScreen;
    for (quint32 number : world.zOrder) {
        // Dereferenced without a check: every number in zOrder is expected to have an entry in
        // windows.
        const SimWindow &window = *world.windows.constFind(number);
        if (!window.isListedByWindowServer || window.isDesktopElement)
            continue;
        (world.isOnScreen(window) ? onScreen : offScreen) << &window;
    }
    // Stable, so windows that share a layer keep their z-order: layers 0, 20, 0 in the order A, B,
    // C come out B, A, C.
    std::stable_sort(
        onScreen.begin(), onScreen.end(), [](const SimWindow *a, const SimWindow *b) { return a->layer > b->layer; });
    // Off-screen windows follow all on-screen ones in their z-order, and any other option drops
    // them entirely.
    if (option == ListOption::allWindows)
        onScreen += offScreen;

    QList<WindowServerEntry> entries;
    entries.reserve(onScreen.size());
    for (const SimWindow *window : std::as_const(onScreen)) {
        const SimWindow::ServerFields omitted = window->omittedServerFields;
        auto keep = [&](SimWindow::ServerField field) { return !omitted.testFlag(field); };
        const SimApplication *owner = world.app(window->ownerPID);
        WindowServerEntry entry;
        if (keep(SimWindow::ServerField::windowNumber))
            entry.windowNumber = window->windowNumber;
        if (keep(SimWindow::ServerField::ownerPID))
            entry.ownerPID = window->ownerPID;
        // The owner name also stays unset when no application has that pid.
        if (keep(SimWindow::ServerField::ownerName) && owner)
            entry.ownerName = owner->localizedName;
        if (keep(SimWindow::ServerField::layer))
            entry.layer = window->layer;
        if (keep(SimWindow::ServerField::alpha))
            entry.alpha = window->alpha;
        if (keep(SimWindow::ServerField::bounds))
            entry.bounds = window->frame;
        if (keep(SimWindow::ServerField::isOnScreen))
            entry.isOnScreen = world.isOnScreen(*window);
        // The server shares other applications' titles only with processes allowed to record
        // the screen.
        const bool mayShareName = desktop.screenRecordingGranted || window->ownerPID == world.ownPID;
        if (keep(SimWindow::ServerField::name) && mayShareName)
            entry.name = window->title;
        entries << entry;
    }
    return entries;
}

} // namespace swivra
