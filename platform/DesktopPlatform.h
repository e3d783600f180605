#pragma once

#include "platform/DesktopFacts.h"

namespace swivra {

class Accessibility;
class DesktopServices;
class Displays;
class EventMonitors;
class EventTapHost;
class HotkeyHost;
class LoginItem;
class Pasteboard;
class Permissions;
class ScreenCapture;
class UserDefaults;
class WindowServer;
class Workspace;

// The root of one desktop: hands out each of its ports and the facts it declares. The application
// makes exactly one at start-up (the backend is chosen there) and passes it, or ports taken from
// it, by reference to everything that talks to the desktop; nothing reaches a port any other way.
//
// Every port returned lives as long as the root, and each call answers the same object. The facts
// do not change while the application uses the root. Safe from any thread; each port states its
// own threading rules.
class DesktopPlatform
{
public:
    virtual ~DesktopPlatform() = default;

    virtual DesktopFacts facts() const = 0;

    virtual WindowServer &windowServer() = 0;
    virtual Accessibility &accessibility() = 0;
    virtual Workspace &workspace() = 0;
    virtual Displays &displays() = 0;
    virtual EventTapHost &eventTapHost() = 0;
    virtual EventMonitors &eventMonitors() = 0;
    virtual ScreenCapture &screenCapture() = 0;
    virtual HotkeyHost &hotkeyHost() = 0;
    virtual DesktopServices &desktopServices() = 0;
    virtual Pasteboard &pasteboard() = 0;
    virtual UserDefaults &userDefaults() = 0;
    virtual Permissions &permissions() = 0;
    virtual LoginItem &loginItem() = 0;
};

} // namespace swivra
