// A small X client for the end-to-end tests and the demo desktop, made with plain xcb so every
// property it sets is exactly what the test asks for: titles of any bytes, any icon header, any
// process id claim, dialogs, a window that ignores the close request, windows that map and unmap
// without pause, many windows.
//
// Prints "ready <window id>..." (decimal) once its windows are mapped, then serves events until
// closed (or killed). Options:
//   --title TEXT          _NET_WM_NAME (UTF-8) and WM_NAME
//   --title-hex HEX       _NET_WM_NAME as raw bytes (for invalid UTF-8)
//   --title-bytes N       a title of N bytes ("x" repeated)
//   --no-net-name         only WM_NAME (Latin-1)
//   --class NAME          WM_CLASS instance and class
//   --dialog              a dialog (window type and transient for a main window it also makes)
//   --ignore-close        takes part in WM_DELETE_WINDOW and ignores it
//   --icon WxH            a _NET_WM_ICON header of W x H with 4 pixels of data
//   --pid N               _NET_WM_PID claims N
//   --windows N           N windows
//   --size WxH            window size (default 400x300)
//   --color RRGGBB        background
//   --skip-taskbar        asks taskbars not to show the windows
//   --flicker N           after mapping, maps and unmaps the first window N times as fast as it can
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

xcb_atom_t intern(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply
        = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return atom;
}

std::string fromHex(const std::string &hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    std::string title = "Test client";
    bool netName = true, dialog = false, ignoreClose = false, skipTaskbar = false;
    std::string className = "swivra-test-client";
    int iconW = -1, iconH = -1, windows = 1, width = 400, height = 300, flicker = 0;
    long pid = long(getpid());
    uint32_t color = 0x3060a0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (arg == "--title")
            title = next();
        else if (arg == "--title-hex")
            title = fromHex(next());
        else if (arg == "--title-bytes")
            title = std::string(size_t(std::stoul(next())), 'x');
        else if (arg == "--no-net-name")
            netName = false;
        else if (arg == "--class")
            className = next();
        else if (arg == "--dialog")
            dialog = true;
        else if (arg == "--ignore-close")
            ignoreClose = true;
        else if (arg == "--icon")
            sscanf(next().c_str(), "%dx%d", &iconW, &iconH);
        else if (arg == "--pid")
            pid = std::stol(next());
        else if (arg == "--windows")
            windows = std::stoi(next());
        else if (arg == "--size")
            sscanf(next().c_str(), "%dx%d", &width, &height);
        else if (arg == "--color")
            color = uint32_t(std::stoul(next(), nullptr, 16));
        else if (arg == "--skip-taskbar")
            skipTaskbar = true;
        else if (arg == "--flicker")
            flicker = std::stoi(next());
    }

    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t utf8 = intern(c, "UTF8_STRING"), netWmName = intern(c, "_NET_WM_NAME"),
                     netPid = intern(c, "_NET_WM_PID"), protocols = intern(c, "WM_PROTOCOLS"),
                     deleteWindow = intern(c, "WM_DELETE_WINDOW"), type = intern(c, "_NET_WM_WINDOW_TYPE"),
                     typeDialog = intern(c, "_NET_WM_WINDOW_TYPE_DIALOG"), icon = intern(c, "_NET_WM_ICON");

    std::vector<xcb_window_t> made;
    auto create = [&](const std::string &name, bool asDialog, xcb_window_t owner) {
        const xcb_window_t w = xcb_generate_id(c);
        const uint32_t values[] = { color, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_EXPOSURE };
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, uint16_t(width), uint16_t(height), 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        xcb_change_property(
            c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, uint32_t(name.size()), name.data());
        if (netName)
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, netWmName, utf8, 8, uint32_t(name.size()), name.data());
        std::string classes = className + '\0' + className + '\0';
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
            uint32_t(classes.size()), classes.data());
        const uint32_t claimed = uint32_t(pid);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, netPid, XCB_ATOM_CARDINAL, 32, 1, &claimed);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, protocols, XCB_ATOM_ATOM, 32, 1, &deleteWindow);
        if (windows > 1) {
            // A position of the user's choosing: the window manager places nothing (placing
            // hundreds of windows without overlap is slow in any window manager).
            uint32_t hints[18] = {};
            hints[0] = 1 | 4; // USPosition | PPosition
            hints[1] = uint32_t(20 + 7 * (made.size() % 100));
            hints[2] = uint32_t(20 + 5 * (made.size() % 100));
            xcb_change_property(
                c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
        }
        if (skipTaskbar) {
            const xcb_atom_t skip = intern(c, "_NET_WM_STATE_SKIP_TASKBAR");
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, intern(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1, &skip);
        }
        if (asDialog) {
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, type, XCB_ATOM_ATOM, 32, 1, &typeDialog);
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &owner);
        }
        if (iconW >= 0) {
            std::vector<uint32_t> data { uint32_t(iconW), uint32_t(iconH), 0xffff0000, 0xff00ff00, 0xff0000ff,
                0xffffffff };
            xcb_change_property(
                c, XCB_PROP_MODE_REPLACE, w, icon, XCB_ATOM_CARDINAL, 32, uint32_t(data.size()), data.data());
        }
        xcb_map_window(c, w);
        made.push_back(w);
        return w;
    };

    if (dialog) {
        const xcb_window_t owner = create(title + " (main)", false, 0);
        create(title, true, owner);
    } else {
        for (int i = 0; i < windows; ++i)
            create(windows > 1 ? title + " " + std::to_string(i + 1) : title, false, 0);
    }
    xcb_flush(c);

    // Ready once every window has been mapped (the window manager may reparent first).
    size_t mapped = 0;
    while (mapped < made.size()) {
        xcb_generic_event_t *event = xcb_wait_for_event(c);
        if (!event)
            return 1;
        if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY)
            ++mapped;
        free(event);
    }
    printf("ready");
    for (xcb_window_t w : made)
        printf(" %u", w);
    printf("\n");
    fflush(stdout);

    for (int i = 0; i < flicker; ++i) {
        xcb_unmap_window(c, made.front());
        xcb_map_window(c, made.front());
        xcb_flush(c);
    }

    size_t open = made.size();
    while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
        const uint8_t kind = event->response_type & 0x7F;
        if (kind == XCB_CLIENT_MESSAGE) {
            auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
            if (message->type == protocols && message->data.data32[0] == deleteWindow && !ignoreClose) {
                xcb_destroy_window(c, message->window);
                xcb_flush(c);
                if (--open == 0) {
                    free(event);
                    break;
                }
            }
        }
        free(event);
    }
    xcb_disconnect(c);
    return 0;
}
