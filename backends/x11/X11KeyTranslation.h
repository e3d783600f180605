#pragma once

#include "platform/KeyCodes.h"

#include <cstdint>
#include <optional>

namespace swivra {

// Translation between X key codes and modifier state and the codes the ports name. X key codes
// of the evdev driver (every current X server; the code is the kernel's key number plus 8) name
// physical positions, as the ports' codes do, so the translation is a fixed table and does not
// depend on the keyboard layout.
namespace X11KeyTranslation {

// The port's code of an X key code; absent for keys the ports do not name.
std::optional<KeyCode> keyCode(uint8_t xKeyCode);
// The X key code of a port key code; absent when the table has none.
std::optional<uint8_t> xKeyCode(KeyCode keyCode);

// Which X modifier bits stand for Option (Alt) and Command (Super); the server's modifier map
// decides, Mod1 and Mod4 by default.
struct ModifierBits
{
    uint16_t option = 1 << 3;
    uint16_t command = 1 << 6;
};

// The port's modifier flags of an X modifier state.
ModifierFlags modifierFlags(uint16_t xState, const ModifierBits &bits);

// Whether a key is a modifier, and which flag it drives.
std::optional<ModifierFlags> modifierOfKey(KeyCode keyCode);

} // namespace X11KeyTranslation

} // namespace swivra
