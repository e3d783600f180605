/*
 * Translates between X key codes and the ports' key codes through one fixed table, and turns X
 * modifier masks into port modifier flags. Both key lookups walk the table linearly and return the
 * first match; a code found in neither column yields nothing.
 */
#include "backends/x11/X11KeyTranslation.h"

#include <array>
#include <utility>

namespace swivra::X11KeyTranslation {

namespace {

// Kernel key numbers (linux/input-event-codes.h) and the ports' codes of the same positions.
constexpr std::pair<uint8_t, KeyCode> table[] = {
    { 1, KeyCodes::escape },
    { 2, KeyCodes::digit1 },
    { 3, KeyCodes::digit2 },
    { 4, KeyCodes::digit3 },
    { 5, KeyCodes::digit4 },
    { 6, KeyCodes::digit5 },
    { 7, KeyCodes::digit6 },
    { 8, KeyCodes::digit7 },
    { 9, KeyCodes::digit8 },
    { 10, KeyCodes::digit9 },
    { 11, KeyCodes::digit0 },
    { 12, KeyCodes::minus },
    { 13, KeyCodes::equal },
    { 14, KeyCodes::deleteBackward },
    { 15, KeyCodes::tab },
    { 16, KeyCodes::q },
    { 17, KeyCodes::w },
    { 18, KeyCodes::e },
    { 19, KeyCodes::r },
    { 20, KeyCodes::t },
    { 21, KeyCodes::y },
    { 22, KeyCodes::u },
    { 23, KeyCodes::i },
    { 24, KeyCodes::o },
    { 25, KeyCodes::p },
    { 26, KeyCodes::leftBracket },
    { 27, KeyCodes::rightBracket },
    { 28, KeyCodes::returnKey },
    { 29, KeyCodes::control },
    { 30, KeyCodes::a },
    { 31, KeyCodes::s },
    { 32, KeyCodes::d },
    { 33, KeyCodes::f },
    { 34, KeyCodes::g },
    { 35, KeyCodes::h },
    { 36, KeyCodes::j },
    { 37, KeyCodes::k },
    { 38, KeyCodes::l },
    { 39, KeyCodes::semicolon },
    { 40, KeyCodes::quote },
    { 41, KeyCodes::grave },
    { 42, KeyCodes::shift },
    { 43, KeyCodes::backslash },
    { 44, KeyCodes::z },
    { 45, KeyCodes::x },
    { 46, KeyCodes::c },
    { 47, KeyCodes::v },
    { 48, KeyCodes::b },
    { 49, KeyCodes::n },
    { 50, KeyCodes::m },
    { 51, KeyCodes::comma },
    { 52, KeyCodes::period },
    { 53, KeyCodes::slash },
    { 54, KeyCodes::rightShift },
    { 56, KeyCodes::option },
    { 57, KeyCodes::space },
    { 58, KeyCodes::capsLock },
    { 96, KeyCodes::keypadEnter },
    { 97, KeyCodes::rightControl },
    { 100, KeyCodes::rightOption },
    { 102, KeyCodes::home },
    { 103, KeyCodes::upArrow },
    { 104, KeyCodes::pageUp },
    { 105, KeyCodes::leftArrow },
    { 106, KeyCodes::rightArrow },
    { 107, KeyCodes::end },
    { 108, KeyCodes::downArrow },
    { 109, KeyCodes::pageDown },
    { 111, KeyCodes::deleteForward },
    { 125, KeyCodes::command },
    { 126, KeyCodes::rightCommand },
};

// Tab, kernel number 15, is X code 23 under this offset.
constexpr uint8_t evdevOffset = 8;

} // namespace

std::optional<KeyCode> keyCode(uint8_t xKeyCode)
{
    // The sum is computed in int, so adding the offset cannot wrap.
    for (const auto &[kernel, code] : table) {
        if (kernel + evdevOffset == xKeyCode)
            return code;
    }
    return std::nullopt;
}

std::optional<uint8_t> xKeyCode(KeyCode keyCode)
{
    // Reverse lookup: the first entry naming the port code gives its kernel number plus the
    // offset.
    for (const auto &[kernel, code] : table) {
        if (code == keyCode)
            return uint8_t(kernel + evdevOffset);
    }
    return std::nullopt;
}

ModifierFlags modifierFlags(uint16_t xState, const ModifierBits &bits)
{
    ModifierFlags flags = 0;
    // The low three bits are the X core Shift, Lock and Control masks; Alt and Super come from the
    // caller's bits, which follow the server's modifier map.
    if (xState & 0x1)
        flags |= ModifierFlag::shift;
    if (xState & 0x2)
        flags |= ModifierFlag::capsLock;
    if (xState & 0x4)
        flags |= ModifierFlag::control;
    if (xState & bits.option)
        flags |= ModifierFlag::option;
    if (xState & bits.command)
        flags |= ModifierFlag::command;
    return flags;
}

// Left and right keys of a pair drive the same flag; CapsLock counts as a modifier, so handleKey
// reports its press and release as flags-changed events.
std::optional<ModifierFlags> modifierOfKey(KeyCode keyCode)
{
    switch (keyCode) {
    case KeyCodes::shift:
    case KeyCodes::rightShift:
        return ModifierFlag::shift;
    case KeyCodes::control:
    case KeyCodes::rightControl:
        return ModifierFlag::control;
    case KeyCodes::option:
    case KeyCodes::rightOption:
        return ModifierFlag::option;
    case KeyCodes::command:
    case KeyCodes::rightCommand:
        return ModifierFlag::command;
    case KeyCodes::capsLock:
        return ModifierFlag::capsLock;
    default:
        return std::nullopt;
    }
}

} // namespace swivra::X11KeyTranslation
