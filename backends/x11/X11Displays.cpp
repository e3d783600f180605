/*
 * Answers screen, pointer and modifier questions from the session's current state snapshot and
 * from direct pointer queries. It converts X root coordinates to screen space through X11Geometry.
 */
#include "backends/x11/X11Displays.h"

#include "backends/x11/X11Geometry.h"
#include "backends/x11/X11Session.h"

#include <cstdlib>

namespace swivra {

X11Displays::X11Displays(X11Session &session)
    : session(session)
{ }

QList<DisplayScreen> X11Displays::screens() const
{
    const auto state = session.state();
    const X11Geometry geometry(*state);
    QList<DisplayScreen> result;
    for (const X11Monitor &monitor : geometry.monitors())
        result.append(DisplayScreen {
            geometry.toScreenSpace(monitor.rect), geometry.toScreenSpace(X11Geometry::visibleArea(monitor, *state)) });
    return result;
}

std::optional<DisplayScreen> X11Displays::mainScreen() const
{
    const auto state = session.state();
    const X11Geometry geometry(*state);
    const QList<X11Monitor> monitors = geometry.monitors();
    // Requires at least one monitor. The first monitor is the fallback; otherwise the monitor
    // containing the active window's frame centre is chosen, and the first match wins.
    const X11Monitor *chosen = &monitors.first();
    if (const X11WindowRecord *active = state->record(state->activeWindow)) {
        const QPoint centre = active->frame().center();
        for (const X11Monitor &monitor : monitors) {
            if (monitor.rect.contains(centre)) {
                chosen = &monitor;
                break;
            }
        }
    }
    return DisplayScreen { geometry.toScreenSpace(chosen->rect),
        geometry.toScreenSpace(X11Geometry::visibleArea(*chosen, *state)) };
}

QPointF X11Displays::pointerLocation() const
{
    xcb_connection_t *conn = session.connection();
    // Each call costs one synchronous round trip; a failed query answers the origin.
    xcb_query_pointer_reply_t *reply = xcb_query_pointer_reply(conn, xcb_query_pointer(conn, session.root()), nullptr);
    if (!reply)
        return {};
    const QPoint root(reply->root_x, reply->root_y);
    std::free(reply);
    return X11Geometry(*session.state()).toScreenSpace(root);
}

ModifierFlags X11Displays::currentModifierFlags() const
{
    xcb_connection_t *conn = session.connection();
    xcb_query_pointer_reply_t *reply = xcb_query_pointer_reply(conn, xcb_query_pointer(conn, session.root()), nullptr);
    // The pointer reply also carries the current key and button mask, translated here with the
    // session's modifier bits. A failed query answers no modifiers.
    if (!reply)
        return 0;
    const uint16_t mask = reply->mask;
    std::free(reply);
    return X11KeyTranslation::modifierFlags(mask, session.modifierBits());
}

} // namespace swivra
