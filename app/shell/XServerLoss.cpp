#include "app/shell/XServerLoss.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
// Xlib last: its macros (None, Bool, Status, …) clash with Qt's names.
#include <X11/Xlib.h>

namespace swivra {

namespace {

int endNow(Display *display)
{
    std::fprintf(
        stderr, "swivra: the connection to the X server \"%s\" broke; ending\n", display ? DisplayString(display) : "");
    std::_Exit(1);
}

} // namespace

void endAtOnceWhenTheXServerGoes()
{
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!application)
        return;
    auto *x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    // Xlib's own handler (and Qt's, which says so and then calls it) ends with exit().
    if (x11 && x11->display())
        XSetIOErrorHandler(endNow);
}

} // namespace swivra
