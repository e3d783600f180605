/*
 * Answers display queries from the simulated desktop. Screen lists, pointer position and modifier
 * state are forwarded to the desktop. The main screen is worked out here, under the desktop lock,
 * from the world's screens and the frontmost application's front visible window.
 */
#include "backends/sim/SimDisplays.h"

#include "backends/sim/SimDesktop.h"

namespace swivra {

SimDisplays::SimDisplays(SimDesktop &desktop)
    : desktop(desktop)
{ }

QList<DisplayScreen> SimDisplays::screens() const
{
    return desktop.screens();
}

std::optional<DisplayScreen> SimDisplays::mainScreen() const
{
    QMutexLocker locker(&desktop.lock);
    const SimWorld &world = desktop.world;
    const QList<DisplayScreen> all = world.screens();
    if (all.isEmpty())
        return std::nullopt;
    if (world.frontmost) {
        if (const auto front = world.frontVisibleWindowOf(*world.frontmost)) {
            // The window frame's centre is flipped against the primary display's height before it
            // is tested against each screen frame.
            const QPointF centre = SimWorld::flipped(world.windows[*front].frame.center(), world.primaryHeight());
            for (const DisplayScreen &screen : all) {
                if (screen.frame.contains(centre))
                    return screen;
            }
        }
    }
    // With no frontmost application, no visible window, or a centre outside every screen, the
    // first screen is the main one.
    return all.first();
}

QPointF SimDisplays::pointerLocation() const
{
    return desktop.pointerLocation();
}

ModifierFlags SimDisplays::currentModifierFlags() const
{
    return desktop.modifierFlags();
}

} // namespace swivra
