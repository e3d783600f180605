/*
 * Interns every backend atom on one connection, sending all requests before reading any reply so
 * the whole batch costs about one round trip.
 */
#include "backends/x11/X11Atoms.h"

#include <cstdlib>
#include <cstring>

namespace swivra {

namespace {
constexpr const char *atomNames[] = {
#define SWIVRA_X11_ATOM_NAME(name) #name,
    SWIVRA_X11_ATOMS(SWIVRA_X11_ATOM_NAME)
#undef SWIVRA_X11_ATOM_NAME
};
} // namespace

X11AtomTable::X11AtomTable(xcb_connection_t *connection)
{
    std::array<xcb_intern_atom_cookie_t, size_t(X11Atom::count)> cookies {};
    for (size_t i = 0; i < cookies.size(); ++i)
        cookies[i] = xcb_intern_atom(connection, 0, uint16_t(std::strlen(atomNames[i])), atomNames[i]);
    for (size_t i = 0; i < cookies.size(); ++i) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
        // An atom whose reply failed reads as XCB_ATOM_NONE; free accepts the null reply too.
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
    }
}

} // namespace swivra
