/*
 * Maps hot key registrations onto passive key grabs and dispatches matching key presses to the
 * installed handlers. Registrations and handlers sit in ordered maps keyed by ids from one
 * counter, so walking the handlers backwards visits the newest first. A registration is stored
 * only after its grab succeeded, and the grab is released on unregistration and in the destructor.
 */
#include "backends/x11/X11HotkeyHost.h"

#include "backends/x11/X11KeyTranslation.h"
#include "backends/x11/X11Session.h"

namespace swivra {

X11HotkeyHost::X11HotkeyHost(X11Session &session)
    : session(session)
{ }

X11HotkeyHost::~X11HotkeyHost()
{
    for (const auto &[id, registration] : registrations)
        grab(registration, false);
}

bool X11HotkeyHost::grab(const Registration &registration, bool on)
{
    const QList<X11Session::KeyCombination> combination { { registration.xKeyCode, registration.xModifiers } };
    if (!on) {
        session.ungrabKeys(combination);
        return true;
    }
    return session.grabKeys(combination);
}

std::optional<HotkeyReference> X11HotkeyHost::registerHotkey(
    quint32 keyCode, quint32 modifiers, HotkeyIdentifier identifier)
{
    // Codes wider than 16 bits are refused without a lookup, as are codes the translation table
    // does not name.
    const auto xKey = keyCode <= 0xFFFF ? X11KeyTranslation::xKeyCode(KeyCode(keyCode)) : std::nullopt;
    if (!xKey)
        return std::nullopt;
    const auto bits = session.modifierBits();
    // Command and Option use the bits the session's modifier map reports; Shift and Control use
    // the fixed core masks.
    uint16_t xModifiers = 0;
    if (modifiers & commandModifier)
        xModifiers |= bits.command;
    if (modifiers & shiftModifier)
        xModifiers |= XCB_MOD_MASK_SHIFT;
    if (modifiers & optionModifier)
        xModifiers |= bits.option;
    if (modifiers & controlModifier)
        xModifiers |= XCB_MOD_MASK_CONTROL;
    const Registration registration { *xKey, xModifiers, identifier };
    // Registering the same key and masks twice is refused here, before the server is asked.
    for (const auto &[id, existing] : registrations) {
        if (existing.xKeyCode == registration.xKeyCode && existing.xModifiers == registration.xModifiers)
            return std::nullopt;
    }
    if (!grab(registration, true))
        return std::nullopt;
    const quint64 id = nextId++;
    registrations[id] = registration;
    return HotkeyReference(id);
}

void X11HotkeyHost::unregisterHotkey(HotkeyReference reference)
{
    const auto found = registrations.find(quint64(reference));
    if (found == registrations.end())
        return;
    grab(found->second, false);
    registrations.erase(found);
}

std::optional<HotkeyHandlerReference> X11HotkeyHost::installHandler(Handler handler)
{
    if (!handler)
        return std::nullopt;
    const quint64 id = nextId++;
    handlers[id] = std::move(handler);
    return HotkeyHandlerReference(id);
}

void X11HotkeyHost::removeHandler(HotkeyHandlerReference reference)
{
    handlers.erase(quint64(reference));
}

bool X11HotkeyHost::handleKeyPress(uint8_t keyCode, uint16_t state)
{
    // CapsLock and NumLock are masked off, so a press with NumLock on still matches; a press with
    // any other extra modifier does not.
    const uint16_t relevant = state & ~uint16_t(XCB_MOD_MASK_LOCK | session.numLockMask());
    const Registration *match = nullptr;
    for (const auto &[id, registration] : registrations) {
        if (registration.xKeyCode == keyCode && registration.xModifiers == relevant) {
            match = &registration;
            break;
        }
    }
    if (!match)
        return false;
    const HotkeyEvent event { match->identifier.toBytes() };
    // Newest first; ids are copied so a handler may remove itself or others.
    std::vector<quint64> ids;
    for (const auto &[id, handler] : handlers)
        ids.push_back(id);
    for (auto it = ids.crbegin(); it != ids.crend(); ++it) {
        const auto found = handlers.find(*it);
        if (found == handlers.end())
            continue;
        const Handler handler = found->second;
        if (handler(event) == HotkeyEventResult::handled)
            break;
    }
    // A registered press counts as handled even when no handler took it or none is installed.
    return true;
}

} // namespace swivra
