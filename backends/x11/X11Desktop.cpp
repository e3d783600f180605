/*
 * Builds the X11 implementation of every platform port on one shared session and hands them out by
 * reference. connect opens the session first and yields null on failure. The constructor then
 * builds the ports in dependency order, with desktop entries first, then applications, then the
 * ports that use them. It also routes the session's key events onto the scheduler's thread. The
 * destructor removes the key listener and tears the ports down while the session is still alive.
 */
#include "backends/x11/X11Desktop.h"

#include "backends/x11/X11Accessibility.h"
#include "backends/x11/X11Applications.h"
#include "backends/x11/X11DesktopEntries.h"
#include "backends/x11/X11DesktopServices.h"
#include "backends/x11/X11Displays.h"
#include "backends/x11/X11EventMonitors.h"
#include "backends/x11/X11EventTapHost.h"
#include "backends/x11/X11HotkeyHost.h"
#include "backends/x11/X11LoginItem.h"
#include "backends/x11/X11Pasteboard.h"
#include "backends/x11/X11Permissions.h"
#include "backends/x11/X11ScreenCapture.h"
#include "backends/x11/X11Session.h"
#include "backends/x11/X11WindowServer.h"
#include "backends/x11/X11Workspace.h"
#include "core/async/Scheduler.h"
#include "kit/foundation/SettingsUserDefaults.h"

#include <QCoreApplication>
#include <unistd.h>

namespace swivra {

std::shared_ptr<X11Desktop> X11Desktop::connect(Scheduler &scheduler, Options options)
{
    // A null session means no X server answered; the caller gets null instead of a half-built
    // desktop.
    auto session = X11Session::connect(options.displayName);
    if (!session)
        return nullptr;
    // Token is private, so only connect can reach the public constructor that make_shared needs.
    return std::make_shared<X11Desktop>(Token {}, scheduler, std::move(session), std::move(options));
}

X11Desktop::X11Desktop(Token, Scheduler &scheduler, std::shared_ptr<X11Session> session, Options options)
    : scheduler(scheduler)
    , x11(std::move(session))
{
    entries = std::make_unique<X11DesktopEntries>(options.dataDirectories);
    const QString ownName = QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
    // applications keeps a reference to entries, and several ports keep references to
    // applications, so this order of construction must be kept.
    applications = std::make_unique<X11Applications>(*entries, qint32(::getpid()), ownBundleIdentifier, ownName);
    windows = std::make_unique<X11WindowServer>(*x11, *applications);
    tree = std::make_unique<X11Accessibility>(*x11, *applications);
    work = std::make_unique<X11Workspace>(*x11, *applications, *entries, scheduler);
    screens = std::make_unique<X11Displays>(*x11);
    taps = std::make_unique<X11EventTapHost>(*x11);
    monitors = std::make_unique<X11EventMonitors>(*x11, *screens, scheduler);
    capture = std::make_unique<X11ScreenCapture>(*x11);
    hotkeys = std::make_unique<X11HotkeyHost>(*x11);
    services = std::make_unique<X11DesktopServices>();
    clipboard = std::make_unique<X11Pasteboard>();
    defaults = options.userDefaults ? options.userDefaults : std::make_shared<SettingsUserDefaults>();
    grants = std::make_unique<X11Permissions>();
    login = std::make_unique<X11LoginItem>(options.autostartFolder);
    // The listener only posts to the scheduler. The posted task locks the weak pointer to alive
    // and calls keyArrived only if it is still there, so a key queued before the desktop is
    // destroyed is dropped instead of touching freed members.
    keyListener = x11->addKeyListener(
        [this, weak = std::weak_ptr<bool>(alive)](bool pressed, uint8_t keyCode, uint16_t state, xcb_timestamp_t time) {
            this->scheduler.post([this, weak, pressed, keyCode, state, time] {
                if (weak.lock())
                    keyArrived(pressed, keyCode, state, time);
            });
        });
    x11->sync();
}

X11Desktop::~X11Desktop()
{
    *alive = false;
    // Removing the listener stops new key events; tasks already posted rely on the weak pointer,
    // which expires when the alive member is destroyed.
    x11->removeListener(keyListener);
    // The ports go before the session they use.
    login.reset();
    grants.reset();
    clipboard.reset();
    services.reset();
    hotkeys.reset();
    capture.reset();
    monitors.reset();
    taps.reset();
    screens.reset();
    work.reset();
    tree.reset();
    windows.reset();
}

void X11Desktop::keyArrived(bool pressed, uint8_t keyCode, uint16_t state, uint32_t time)
{
    // A tap that consumes the key hides it from the hot keys. Only presses, never releases, go on
    // to the hot keys.
    if (taps->handleKey(pressed, keyCode, state, time))
        return;
    if (pressed)
        hotkeys->handleKeyPress(keyCode, state);
}

DesktopFacts X11Desktop::x11Facts()
{
    DesktopFacts facts;
    facts.dockBundleIdentifier = X11Applications::dockIdentifier;
    facts.systemBundleIdentifiers = { X11Applications::dockIdentifier };
    facts.hasPermissions = false;
    facts.ownBundleIdentifier = ownBundleIdentifier;
    return facts;
}

DesktopFacts X11Desktop::facts() const
{
    return x11Facts();
}

WindowServer &X11Desktop::windowServer()
{
    return *windows;
}
Accessibility &X11Desktop::accessibility()
{
    return *tree;
}
Workspace &X11Desktop::workspace()
{
    return *work;
}
Displays &X11Desktop::displays()
{
    return *screens;
}
EventTapHost &X11Desktop::eventTapHost()
{
    return *taps;
}
EventMonitors &X11Desktop::eventMonitors()
{
    return *monitors;
}
ScreenCapture &X11Desktop::screenCapture()
{
    return *capture;
}
HotkeyHost &X11Desktop::hotkeyHost()
{
    return *hotkeys;
}
DesktopServices &X11Desktop::desktopServices()
{
    return *services;
}
Pasteboard &X11Desktop::pasteboard()
{
    return *clipboard;
}
UserDefaults &X11Desktop::userDefaults()
{
    return *defaults;
}
Permissions &X11Desktop::permissions()
{
    return *grants;
}
LoginItem &X11Desktop::loginItem()
{
    return *login;
}

} // namespace swivra
