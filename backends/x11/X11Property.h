#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <optional>
#include <xcb/xcb.h>

namespace swivra {

// Reading properties that other clients set. Everything here treats the bytes as hostile: reads
// are capped at the request (the server never sends more than asked for), lengths are checked
// against the format, and text that is not valid in its encoding is repaired, never trusted.
namespace X11Property {

// The largest title read, in bytes; longer titles are cut at a character boundary.
inline constexpr uint32_t titleByteCap = 4096;
// The largest _NET_WM_ICON read: enough for a 128 x 128 icon with its smaller sizes.
inline constexpr uint32_t iconByteCap = 256 * 1024;
// The largest icon side accepted; anything larger is refused whatever the property claims.
inline constexpr uint32_t iconSideCap = 512;

// Sends a capped GetProperty (any type).
xcb_get_property_cookie_t request(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
    uint32_t byteCap, xcb_atom_t type = XCB_GET_PROPERTY_TYPE_ANY);

// One answered property: its type, format and value bytes (absent when the window is gone or the
// property is not set).
struct Value
{
    xcb_atom_t type = XCB_ATOM_NONE;
    uint8_t format = 0;
    QByteArray bytes;
    // The property holds more than was read.
    bool truncated = false;
};

// Collects the reply. `gone`, when given, is set when the server answered BadWindow.
std::optional<Value> collect(xcb_connection_t *connection, xcb_get_property_cookie_t cookie, bool *gone = nullptr);

// The 32-bit items of a format-32 value (CARDINAL, ATOM, WINDOW); empty for another format.
QList<uint32_t> cardinals(const std::optional<Value> &value);
std::optional<uint32_t> firstCardinal(const std::optional<Value> &value);

// Text of a UTF8_STRING, STRING (Latin-1) or COMPOUND_TEXT property: invalid UTF-8 becomes
// U+FFFD, an incomplete last character left by the cap is dropped, NUL separators end the text.
// Absent when the property is missing or of another type.
std::optional<QString> text(const std::optional<Value> &value, xcb_atom_t utf8String, xcb_atom_t compoundText);
// The NUL-separated strings of WM_CLASS (instance, then class), each decoded as Latin-1.
QList<QString> stringList(const std::optional<Value> &value);

// The best icon of a _NET_WM_ICON value for `side` pixels: the smallest at least that large,
// else the largest. Entries whose sides are 0, larger than iconSideCap or whose pixels reach past
// the data are refused; a null image when none is left.
QImage icon(const std::optional<Value> &value, int side = 64);

} // namespace X11Property

} // namespace swivra
