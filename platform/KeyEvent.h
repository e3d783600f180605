#pragma once

#include "platform/KeyCodes.h"

namespace swivra {

// What the keyboard ports report (the event tap and the local key monitor).
enum class KeyEventType {
    keyDown,
    // A modifier key went down or up; `modifierFlags` holds the state after the change and
    // `keyCode` the modifier key that changed.
    flagsChanged,
    // The platform switched the tap off because its callback took too long, or on some user input.
    // Only an event tap reports these; the tap stays off until it is enabled again.
    tapDisabledByTimeout,
    tapDisabledByUserInput,
    // Any other event type a backend passes along; consumers let it through untouched.
    other,
};

// What a keyboard callback decides about an event: let it continue to its application, or stop
// it here.
enum class KeyEventDisposition { pass, swallow };

struct KeyEvent
{
    KeyEventType type = KeyEventType::keyDown;
    KeyCode keyCode = 0;
    ModifierFlags modifierFlags = 0;

    bool has(ModifierFlags flag) const { return (modifierFlags & flag) != 0; }
    friend bool operator==(const KeyEvent &, const KeyEvent &) = default;
};

} // namespace swivra
