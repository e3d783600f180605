#pragma once

#include "platform/DesktopPlatform.h"

#include <QByteArray>
#include <memory>

namespace swivra {

class Scheduler;
class UserDefaults;
class X11Accessibility;
class X11Applications;
class X11DesktopEntries;
class X11DesktopServices;
class X11Displays;
class X11EventMonitors;
class X11EventTapHost;
class X11HotkeyHost;
class X11LoginItem;
class X11Pasteboard;
class X11Permissions;
class X11ScreenCapture;
class X11Session;
class X11WindowServer;
class X11Workspace;

// A real X11 desktop with an EWMH window manager, behind the ports. See README.md beside this
// file for how each port maps to X.
//
// Made with `connect`, which answers null when no X server answers. Key events the session
// receives are handed to the event tap first and, when no tap takes them, to the hot keys, on
// the scheduler's thread. The scheduler must outlive the desktop.
class X11Desktop final : public DesktopPlatform
{
    struct Token
    {
    };

public:
    // The identifier this application reports for itself.
    static inline const QString ownBundleIdentifier = QStringLiteral("com.calderra.swivra");

    struct Options
    {
        // The display to connect to; the DISPLAY variable when empty.
        QByteArray displayName;
        // The user defaults; the application's settings file when null.
        std::shared_ptr<UserDefaults> userDefaults;
        // Where the installed applications' desktop entries are looked for; the XDG data
        // directories when empty.
        QStringList dataDirectories;
        // Where the login item's autostart entry goes; the XDG autostart folder when empty.
        QString autostartFolder;
    };

    static std::shared_ptr<X11Desktop> connect(Scheduler &scheduler, Options options = {});
    X11Desktop(Token, Scheduler &scheduler, std::shared_ptr<X11Session> session, Options options);
    ~X11Desktop() override;

    // No Dock process by name and no permissions; the process drawing a dock or panel is reported
    // under X11Applications::dockIdentifier, and it and desktop windows are the system's own.
    static DesktopFacts x11Facts();
    DesktopFacts facts() const override;

    WindowServer &windowServer() override;
    Accessibility &accessibility() override;
    Workspace &workspace() override;
    Displays &displays() override;
    EventTapHost &eventTapHost() override;
    EventMonitors &eventMonitors() override;
    ScreenCapture &screenCapture() override;
    HotkeyHost &hotkeyHost() override;
    DesktopServices &desktopServices() override;
    Pasteboard &pasteboard() override;
    UserDefaults &userDefaults() override;
    Permissions &permissions() override;
    LoginItem &loginItem() override;

    X11Session &session() const { return *x11; }
    X11ScreenCapture &x11ScreenCapture() const { return *capture; }

private:
    void keyArrived(bool pressed, uint8_t keyCode, uint16_t state, uint32_t time);

    Scheduler &scheduler;
    std::shared_ptr<X11Session> x11;
    std::unique_ptr<X11DesktopEntries> entries;
    std::unique_ptr<X11Applications> applications;
    std::unique_ptr<X11WindowServer> windows;
    std::unique_ptr<X11Accessibility> tree;
    std::unique_ptr<X11Workspace> work;
    std::unique_ptr<X11Displays> screens;
    std::unique_ptr<X11EventTapHost> taps;
    std::unique_ptr<X11EventMonitors> monitors;
    std::unique_ptr<X11ScreenCapture> capture;
    std::unique_ptr<X11HotkeyHost> hotkeys;
    std::unique_ptr<X11DesktopServices> services;
    std::unique_ptr<X11Pasteboard> clipboard;
    std::shared_ptr<UserDefaults> defaults;
    std::unique_ptr<X11Permissions> grants;
    std::unique_ptr<X11LoginItem> login;
    quint64 keyListener = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace swivra
