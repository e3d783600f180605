/*
 * Builds the list from a single snapshot taken with `session.state()`, so the window order, the
 * records and the owner names all come from the same round of the session. Each entry joins a
 * window record with the application name found for its pid, and its frame is converted through
 * X11Geometry.
 */
#include "backends/x11/X11WindowServer.h"

#include "backends/x11/X11Applications.h"
#include "backends/x11/X11Geometry.h"
#include "backends/x11/X11Session.h"

namespace swivra {

X11WindowServer::X11WindowServer(X11Session &session, const X11Applications &applications)
    : session(session)
    , applications(applications)
{ }

std::optional<QList<WindowServerEntry>> X11WindowServer::copyWindowList(ListOption option) const
{
    const auto state = session.state();
    // A list the window manager never provided gives nullopt, which is not the same as an empty
    // list.
    if (!state->listReadable)
        return std::nullopt;
    const auto apps = applications.of(state);
    // Windows whose pid matches no application get an empty owner name from `value()`.
    QHash<qint32, QString> names;
    for (const X11Application &app : *apps)
        names.insert(app.info.pid, app.info.localizedName);
    const X11Geometry geometry(*state);
    QList<WindowServerEntry> entries;
    entries.reserve(state->frontToBack.size());
    for (xcb_window_t window : state->frontToBack) {
        // A window in the stacking list with no record is skipped.
        const X11WindowRecord *record = state->record(window);
        if (!record || record->kind == X11WindowRecord::Kind::desktop)
            continue;
        const bool onScreen = state->isOnScreen(*record);
        if (option == ListOption::onScreenOnly && !onScreen)
            continue;
        WindowServerEntry entry;
        entry.windowNumber = window;
        entry.ownerPID = record->pid;
        entry.ownerName = names.value(record->pid);
        switch (record->kind) {
        case X11WindowRecord::Kind::dock:
            entry.layer = 20;
            break;
        case X11WindowRecord::Kind::transient:
            entry.layer = 101;
            break;
        default:
            entry.layer = 0;
            break;
        }
        // No opacity property means fully opaque.
        entry.alpha = record->opacity.value_or(1.0);
        // The frame adds the frame extents, e.g. client (100,100 800x600) with margins left 1, top
        // 24, right 1, bottom 1 gives (99,76 802x625).
        entry.bounds = geometry.toWindowSpace(record->frame());
        entry.isOnScreen = onScreen;
        entry.name = record->title;
        entries.append(std::move(entry));
    }
    return entries;
}

} // namespace swivra
