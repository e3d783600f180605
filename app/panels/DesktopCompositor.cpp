#include "app/panels/DesktopCompositor.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWindow>
#include <xcb/xcb.h>

namespace swivra::DesktopCompositor {

namespace {

xcb_connection_t *x11Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The atom named `name`; XCB_ATOM_NONE when the server does not know it and `onlyIfExists`.
xcb_atom_t atom(xcb_connection_t *connection, const QByteArray &name, bool onlyIfExists)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection,
        xcb_intern_atom(connection, onlyIfExists ? 1 : 0, uint16_t(name.size()), name.constData()), nullptr);
    const xcb_atom_t result = reply ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return result;
}

} // namespace

bool hasCompositingManager()
{
    // For screenshots and tests: SWIVRA_COMPOSITED=1 or 0 says what to assume.
    if (const QByteArray forced = qgetenv("SWIVRA_COMPOSITED"); forced == "1" || forced == "0")
        return forced == "1";
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return false;
    // The compositing manager owns the selection _NET_WM_CM_S<screen number>.
    const QByteArray display = qgetenv("DISPLAY");
    int screen = 0;
    if (const int dot = display.lastIndexOf('.'); dot > display.lastIndexOf(':'))
        screen = display.mid(dot + 1).toInt();
    const xcb_atom_t selection = atom(connection, "_NET_WM_CM_S" + QByteArray::number(screen), false);
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *reply
        = xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
    free(reply);
    return owned;
}

void requestBlurBehind(QWindow &window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    // Only a compositor that offers blur has made the atom; an empty region means the whole window.
    const xcb_atom_t blur = atom(connection, "_KDE_NET_WM_BLUR_BEHIND_REGION", true);
    if (blur == XCB_ATOM_NONE)
        return;
    xcb_change_property(
        connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), blur, XCB_ATOM_CARDINAL, 32, 0, nullptr);
    xcb_flush(connection);
}

} // namespace swivra::DesktopCompositor
