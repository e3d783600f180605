#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstring>
#include <functional>
#include <optional>

namespace swivra {

// A four-character code packed the platform's way: the first character in the most significant
// byte ('QUOR' = 0x51554F52).
constexpr quint32 fourCharCode(const char (&code)[5])
{
    return (quint32(quint8(code[0])) << 24) | (quint32(quint8(code[1])) << 16) | (quint32(quint8(code[2])) << 8)
        | quint32(quint8(code[3]));
}

// The identifier a hot key is registered with and that its events carry: the registering
// component's four-character signature and a number of its choosing.
struct HotkeyIdentifier
{
    quint32 signature = 0;
    quint32 id = 0;

    friend bool operator==(const HotkeyIdentifier &, const HotkeyIdentifier &) = default;

    // The 8-byte 'hkid' layout: signature, then id, each an unsigned 32-bit integer in host
    // byte order (the in-memory layout of the platform's identifier struct).
    QByteArray toBytes() const
    {
        QByteArray bytes(8, Qt::Uninitialized);
        std::memcpy(bytes.data(), &signature, 4);
        std::memcpy(bytes.data() + 4, &id, 4);
        return bytes;
    }
    // Absent unless `bytes` is exactly 8 bytes long.
    static std::optional<HotkeyIdentifier> fromBytes(QByteArrayView bytes)
    {
        if (bytes.size() != 8)
            return std::nullopt;
        HotkeyIdentifier identifier;
        std::memcpy(&identifier.signature, bytes.data(), 4);
        std::memcpy(&identifier.id, bytes.data() + 4, 4);
        return identifier;
    }
};

// An event delivered to the installed hot-key handler: one press of a registered hot key.
struct HotkeyEvent
{
    // The event's direct-object parameter read as a hot-key identifier (type 'hkid'), as raw
    // bytes. Absent when the event has no such parameter or it cannot be read as that type. The
    // bytes come from the event system and are not trusted to be 8 bytes long.
    std::optional<QByteArray> identifierParameter;
};

// What the installed handler answers for an event (the platform's status codes).
enum class HotkeyEventResult : int {
    handled = 0,
    // The event is not this handler's; the platform offers it to the next handler.
    notHandled = -9874,
};

// Opaque references to a registered hot key and to the installed handler. Only the host that
// issued a reference interprets it.
enum class HotkeyReference : quint64 {};
enum class HotkeyHandlerReference : quint64 {};

// Port: system-wide keyboard shortcuts that fire while any application is frontmost.
//
// A hot key is a virtual key code (platform/KeyCodes.h) with a modifier mask
// in the Carbon layout below, registered under a HotkeyIdentifier. Registration fails (absent)
// when the platform refuses the combination, for example because another application or an
// earlier registration already owns it. Pressing a registered hot key delivers a HotkeyEvent to
// the installed handlers, newest first, until one answers `handled`.
//
// Main thread only: every call, and every handler invocation, happens on the main thread. A
// handler must return promptly; work it triggers belongs in a task posted to the main thread.
class HotkeyHost
{
public:
    // Modifier bits of the Carbon layout (not the event-flag bits of key events).
    static constexpr quint32 commandModifier = 256;
    static constexpr quint32 shiftModifier = 512;
    static constexpr quint32 optionModifier = 2048;
    static constexpr quint32 controlModifier = 4096;

    using Handler = std::function<HotkeyEventResult(const HotkeyEvent &event)>;

    virtual ~HotkeyHost() = default;

    virtual std::optional<HotkeyReference> registerHotkey(
        quint32 keyCode, quint32 modifiers, HotkeyIdentifier identifier)
        = 0;
    // Releases the combination. A reference that is unknown or already released is ignored.
    virtual void unregisterHotkey(HotkeyReference reference) = 0;

    // Installs a handler for hot-key-pressed events on the application's event target. Absent
    // when the platform refuses it.
    virtual std::optional<HotkeyHandlerReference> installHandler(Handler handler) = 0;
    // Unknown or already removed references are ignored.
    virtual void removeHandler(HotkeyHandlerReference reference) = 0;
};

} // namespace swivra
