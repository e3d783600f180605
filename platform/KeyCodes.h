#pragma once

#include <QtGlobal>
#include <array>

namespace swivra {

// Key codes and modifier flags as they cross the ports: the platform's virtual key codes (they
// name physical key positions of the ANSI layout, not characters) and its event modifier-flag
// bits. A backend translates its native key codes and modifier state to these.

using KeyCode = quint16;
using ModifierFlags = quint64;

namespace KeyCodes {
inline constexpr KeyCode a = 0;
inline constexpr KeyCode s = 1;
inline constexpr KeyCode d = 2;
inline constexpr KeyCode f = 3;
inline constexpr KeyCode h = 4;
inline constexpr KeyCode g = 5;
inline constexpr KeyCode z = 6;
inline constexpr KeyCode x = 7;
inline constexpr KeyCode c = 8;
inline constexpr KeyCode v = 9;
inline constexpr KeyCode b = 11;
inline constexpr KeyCode q = 12;
inline constexpr KeyCode w = 13;
inline constexpr KeyCode e = 14;
inline constexpr KeyCode r = 15;
inline constexpr KeyCode y = 16;
inline constexpr KeyCode t = 17;
inline constexpr KeyCode digit1 = 18;
inline constexpr KeyCode digit2 = 19;
inline constexpr KeyCode digit3 = 20;
inline constexpr KeyCode digit4 = 21;
inline constexpr KeyCode digit6 = 22;
inline constexpr KeyCode digit5 = 23;
inline constexpr KeyCode equal = 24;
inline constexpr KeyCode digit9 = 25;
inline constexpr KeyCode digit7 = 26;
inline constexpr KeyCode minus = 27;
inline constexpr KeyCode digit8 = 28;
inline constexpr KeyCode digit0 = 29;
inline constexpr KeyCode rightBracket = 30;
inline constexpr KeyCode o = 31;
inline constexpr KeyCode u = 32;
inline constexpr KeyCode leftBracket = 33;
inline constexpr KeyCode i = 34;
inline constexpr KeyCode p = 35;
inline constexpr KeyCode returnKey = 36;
inline constexpr KeyCode l = 37;
inline constexpr KeyCode j = 38;
inline constexpr KeyCode quote = 39;
inline constexpr KeyCode k = 40;
inline constexpr KeyCode semicolon = 41;
inline constexpr KeyCode backslash = 42;
inline constexpr KeyCode comma = 43;
inline constexpr KeyCode slash = 44;
inline constexpr KeyCode n = 45;
inline constexpr KeyCode m = 46;
inline constexpr KeyCode period = 47;
inline constexpr KeyCode tab = 48;
inline constexpr KeyCode space = 49;
inline constexpr KeyCode grave = 50; // ` — cycles the switcher's scope
inline constexpr KeyCode deleteBackward = 51;
inline constexpr KeyCode escape = 53;
inline constexpr KeyCode rightCommand = 54;
inline constexpr KeyCode command = 55;
inline constexpr KeyCode shift = 56;
inline constexpr KeyCode capsLock = 57;
inline constexpr KeyCode option = 58;
inline constexpr KeyCode control = 59;
inline constexpr KeyCode rightShift = 60;
inline constexpr KeyCode rightOption = 61;
inline constexpr KeyCode rightControl = 62;
inline constexpr KeyCode function = 63;
inline constexpr KeyCode keypadEnter = 76;
inline constexpr KeyCode home = 115;
inline constexpr KeyCode pageUp = 116;
inline constexpr KeyCode deleteForward = 117;
inline constexpr KeyCode end = 119;
inline constexpr KeyCode pageDown = 121;
inline constexpr KeyCode leftArrow = 123;
inline constexpr KeyCode rightArrow = 124;
inline constexpr KeyCode downArrow = 125;
inline constexpr KeyCode upArrow = 126;

// The keys of the digits 1 to 9 in digit order (the codes themselves are not in order).
inline constexpr std::array<KeyCode, 9> digitsOneToNine { digit1, digit2, digit3, digit4, digit5, digit6, digit7,
    digit8, digit9 };
} // namespace KeyCodes

namespace ModifierFlag {
inline constexpr ModifierFlags capsLock = 0x10000;
inline constexpr ModifierFlags shift = 0x20000;
inline constexpr ModifierFlags control = 0x40000;
inline constexpr ModifierFlags option = 0x80000; // "alternate"
inline constexpr ModifierFlags command = 0x100000;
inline constexpr ModifierFlags numericPad = 0x200000;
inline constexpr ModifierFlags help = 0x400000;
inline constexpr ModifierFlags function = 0x800000;
} // namespace ModifierFlag

} // namespace swivra
