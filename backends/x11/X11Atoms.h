/*
 * Lists every atom name once in an X-macro and expands it twice: here into the X11Atom
 * enumerators, and in the source into the matching name strings, so an atom's enumerator value is
 * the index of its name. X11AtomTable interns the whole list when it is built and afterwards
 * answers lookups by enumerator from a fixed array. Adding an atom takes one X(...) line, and both
 * expansions pick it up in the same order. Removing or reordering lines shifts enumerator values,
 * which is harmless because nothing outside the table stores them.
 */
#pragma once

#include <array>
#include <xcb/xcb.h>

namespace swivra {

// The atoms the backend uses, interned once per connection in one pipelined batch.
#define SWIVRA_X11_ATOMS(X)                                                                                            \
    X(UTF8_STRING)                                                                                                     \
    X(COMPOUND_TEXT)                                                                                                   \
    X(WM_STATE)                                                                                                        \
    X(WM_CHANGE_STATE)                                                                                                 \
    X(WM_PROTOCOLS)                                                                                                    \
    X(WM_DELETE_WINDOW)                                                                                                \
    X(_NET_SUPPORTED)                                                                                                  \
    X(_NET_CLIENT_LIST)                                                                                                \
    X(_NET_CLIENT_LIST_STACKING)                                                                                       \
    X(_NET_ACTIVE_WINDOW)                                                                                              \
    X(_NET_CLOSE_WINDOW)                                                                                               \
    X(_NET_RESTACK_WINDOW)                                                                                             \
    X(_NET_WM_NAME)                                                                                                    \
    X(_NET_WM_PID)                                                                                                     \
    X(_NET_WM_STATE)                                                                                                   \
    X(_NET_WM_STATE_HIDDEN)                                                                                            \
    X(_NET_WM_STATE_SKIP_TASKBAR)                                                                                      \
    X(_NET_WM_STATE_MODAL)                                                                                             \
    X(_NET_WM_WINDOW_TYPE)                                                                                             \
    X(_NET_WM_WINDOW_TYPE_NORMAL)                                                                                      \
    X(_NET_WM_WINDOW_TYPE_DIALOG)                                                                                      \
    X(_NET_WM_WINDOW_TYPE_UTILITY)                                                                                     \
    X(_NET_WM_WINDOW_TYPE_DOCK)                                                                                        \
    X(_NET_WM_WINDOW_TYPE_DESKTOP)                                                                                     \
    X(_NET_WM_WINDOW_TYPE_SPLASH)                                                                                      \
    X(_NET_WM_WINDOW_TYPE_TOOLBAR)                                                                                     \
    X(_NET_WM_WINDOW_TYPE_MENU)                                                                                        \
    X(_NET_WM_WINDOW_TYPE_NOTIFICATION)                                                                                \
    X(_NET_FRAME_EXTENTS)                                                                                              \
    X(_NET_WM_DESKTOP)                                                                                                 \
    X(_NET_CURRENT_DESKTOP)                                                                                            \
    X(_NET_WORKAREA)                                                                                                   \
    X(_NET_WM_STRUT)                                                                                                   \
    X(_NET_WM_STRUT_PARTIAL)                                                                                           \
    X(_NET_WM_ICON)                                                                                                    \
    X(_NET_WM_ICON_GEOMETRY)                                                                                           \
    X(_NET_WM_WINDOW_OPACITY)                                                                                          \
    X(_NET_SUPPORTING_WM_CHECK)                                                                                        \
    X(_GTK_APPLICATION_ID)                                                                                             \
    X(_KDE_NET_WM_DESKTOP_FILE)                                                                                        \
    X(_SWIVRA_WAKE)

// Each enumerator is the position of its name in the list. The trailing count follows the last
// atom, so it equals the number of atoms and sizes both the table and the cookie array. It also
// absorbs the comma that the last expansion leaves.
enum class X11Atom : int {
#define SWIVRA_X11_ATOM_ENUM(name) name,
    SWIVRA_X11_ATOMS(SWIVRA_X11_ATOM_ENUM)
#undef SWIVRA_X11_ATOM_ENUM
        count
};

// The X server assigns atom values, so a table only holds for the server it was interned on.
// Lookups are const reads of a filled array and need no locking once construction is done.
class X11AtomTable
{
public:
    // Interns every atom: one request each, all sent before the first reply is read.
    explicit X11AtomTable(xcb_connection_t *connection);

    // Takes any enumerator except count, which would index one past the end. An atom the server
    // did not intern answers XCB_ATOM_NONE, so callers comparing against it must expect that
    // value.
    xcb_atom_t operator[](X11Atom atom) const { return atoms[size_t(atom)]; }

private:
    // Value-initialised, so every slot holds XCB_ATOM_NONE (zero) until the constructor writes it.
    std::array<xcb_atom_t, size_t(X11Atom::count)> atoms {};
};

} // namespace swivra
