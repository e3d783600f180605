/*
 * Reads and decodes X window properties over xcb. request sends a capped GetProperty, and collect
 * turns its reply into a Value holding the type, format, bytes and a truncation flag. The
 * remaining functions read that Value as 32-bit items, text, a NUL-separated string list or an
 * icon; each returns an empty result when the format does not fit. Because sending and collecting
 * are separate calls, requests for many windows can be sent before any reply is awaited, so their
 * round trips overlap.
 */
#include "backends/x11/X11Property.h"

#include <cstdlib>
#include <cstring>

namespace swivra::X11Property {

xcb_get_property_cookie_t request(
    xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property, uint32_t byteCap, xcb_atom_t type)
{
    // long_length counts 32-bit units, so the byte cap rounds up: a cap of 4097 bytes asks for
    // 1025 units, that is 4100 bytes. delete is 0, so the property stays on the window.
    return xcb_get_property(connection, 0, window, property, type, 0, (byteCap + 3) / 4);
}

std::optional<Value> collect(xcb_connection_t *connection, xcb_get_property_cookie_t cookie, bool *gone)
{
    xcb_generic_error_t *error = nullptr;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, &error);
    // On an error the reply is null; the error is freed here, and only BadWindow sets gone.
    if (error) {
        if (gone && error->error_code == XCB_WINDOW)
            *gone = true;
        std::free(error);
    }
    if (!reply)
        return std::nullopt;
    std::optional<Value> value;
    // Type NONE means the property is not set, which gives an empty optional, the same as having
    // no reply.
    if (reply->type != XCB_ATOM_NONE) {
        value.emplace();
        value->type = reply->type;
        value->format = reply->format;
        const int length = xcb_get_property_value_length(reply);
        if (length > 0)
            value->bytes = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)), length);
        // bytes_after counts the bytes left beyond the requested length.
        value->truncated = reply->bytes_after > 0;
    }
    std::free(reply);
    return value;
}

QList<uint32_t> cardinals(const std::optional<Value> &value)
{
    QList<uint32_t> items;
    if (!value || value->format != 32)
        return items;
    // A trailing partial item is dropped: 10 bytes give 2 items.
    const qsizetype count = value->bytes.size() / 4;
    items.resize(count);
    if (count > 0)
        std::memcpy(items.data(), value->bytes.constData(), size_t(count) * 4);
    return items;
}

std::optional<uint32_t> firstCardinal(const std::optional<Value> &value)
{
    if (!value || value->format != 32 || value->bytes.size() < 4)
        return std::nullopt;
    uint32_t item = 0;
    std::memcpy(&item, value->bytes.constData(), 4);
    return item;
}

namespace {

// Drops a UTF-8 sequence cut short at the end, so a capped read does not end in U+FFFD.
QByteArrayView withoutCutTail(QByteArrayView bytes)
{
    qsizetype end = bytes.size();
    qsizetype start = end;
    // Walks back at most four bytes to the last byte that is not a continuation byte, then
    // compares the bytes from there to the end against the length its lead byte announces.
    // Example: a tail ending E2 82 has a lead that needs 3 bytes but only 2 are present, so end
    // moves back to before E2. Complete sequences and ASCII keep every byte, and four continuation
    // bytes in a row leave the end unchanged.
    for (int back = 0; back < 4 && start > 0; ++back) {
        const auto byte = quint8(bytes[start - 1]);
        --start;
        if ((byte & 0xC0) != 0x80) {
            const int need = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            if (end - start < need)
                end = start;
            break;
        }
    }
    return bytes.first(end);
}

} // namespace

std::optional<QString> text(const std::optional<Value> &value, xcb_atom_t utf8String, xcb_atom_t compoundText)
{
    if (!value || value->format != 8)
        return std::nullopt;
    QByteArrayView bytes(value->bytes);
    // The first NUL ends the text, so only the first of several NUL-separated strings is kept.
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
        bytes = bytes.first(nul);
    // The cut tail is trimmed only for UTF-8 and only when the read was truncated.
    if (value->type == utf8String) {
        if (value->truncated)
            bytes = withoutCutTail(bytes);
        // Stateless: an incomplete sequence at the end is replaced too, never held back.
        return QString::fromUtf8(bytes);
    }
    if (value->type == XCB_ATOM_STRING)
        return QString::fromLatin1(bytes);
    if (value->type == compoundText) {
        // Only the ASCII part of compound text is read; escape sequences and other sets are
        // replaced rather than interpreted.
        QString decoded;
        decoded.reserve(bytes.size());
        // Each byte maps to one character, so the length equals the byte count; ESC (0x1B) and
        // bytes at or above 0x80 become U+FFFD.
        for (char c : bytes)
            decoded.append(
                quint8(c) < 0x80 && quint8(c) != 0x1B ? QChar(quint8(c)) : QChar(QChar::ReplacementCharacter));
        return decoded;
    }
    return std::nullopt;
}

QList<QString> stringList(const std::optional<Value> &value)
{
    QList<QString> strings;
    if (!value || value->format != 8)
        return strings;
    // A terminating NUL leaves an empty last part, which is removed: "a\0B\0" gives ["a", "B"].
    // Empty parts in the middle are kept.
    for (const QByteArray &part : value->bytes.split('\0'))
        strings.append(QString::fromLatin1(part));
    if (!strings.isEmpty() && strings.last().isEmpty())
        strings.removeLast();
    return strings;
}

QImage icon(const std::optional<Value> &value, int side)
{
    const QList<uint32_t> data = cardinals(value);
    qsizetype best = -1;
    uint32_t bestWidth = 0, bestHeight = 0;
    qsizetype at = 0;
    // Each entry is a width, a height, then width times height ARGB items. Scanning stops at the
    // first invalid entry and keeps any best entry found before it.
    while (at + 2 <= data.size()) {
        const uint32_t width = data[at], height = data[at + 1];
        if (width == 0 || height == 0 || width > iconSideCap || height > iconSideCap)
            break;
        const qsizetype pixels = qsizetype(width) * height;
        // The pixel count, at most 512 times 512 after the side check, is compared against the
        // items left, so the running offset cannot pass the data.
        if (pixels > data.size() - at - 2)
            break;
        const uint32_t size = std::max(width, height);
        const uint32_t bestSize = std::max(bestWidth, bestHeight);
        // While the best entry is smaller than side, any larger entry replaces it; once the best
        // is at least side, a smaller entry that is still at least side replaces it. Example with
        // side 64 and entries 16, 128, 48, 64: 16 is taken first, then 128, then 48 is refused
        // because it is below 64, and 64 wins.
        const bool better
            = best < 0 || (bestSize < uint32_t(side) ? size > bestSize : size >= uint32_t(side) && size < bestSize);
        if (better) {
            best = at;
            bestWidth = width;
            bestHeight = height;
        }
        at += 2 + pixels;
    }
    if (best < 0)
        return {};
    // The items are 0xAARRGGBB values in host order, the layout of Format_ARGB32, so each row is a
    // straight copy of bestWidth times 4 bytes taken from just after the entry's two header items.
    QImage image(int(bestWidth), int(bestHeight), QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    for (uint32_t y = 0; y < bestHeight; ++y)
        std::memcpy(image.scanLine(int(y)), data.constData() + best + 2 + qsizetype(y) * bestWidth, bestWidth * 4);
    return image;
}

} // namespace swivra::X11Property
