#pragma once

#include "core/services/AltTabTapAction.h"
#include "platform/HotkeyHost.h"
#include "platform/KeyEvent.h"

#include <QList>
#include <optional>

namespace swivra {

// The keys that drive an open switcher and what each asks for: one table for both routes a key
// can take, the keyboard tap and, while no tap runs, the switcher's local key monitor. The two
// routes share the keys and actions and differ only in what frees a gated key; see
// `switcherKeyAction`.
namespace SwitcherKeyTable {

// What it takes for a key of the table to act.
enum class Rule {
    // Acts in an Option-held session; in any other session only with a modifier that frees it
    // (which one depends on the route). Else passes on.
    gated,
    // Acts and ends the session.
    ending,
    // Acts in an Option-held session, and on the local monitor with Option held; else passes on.
    optionHeldOnly,
    // Always acts.
    always,
};

struct Entry
{
    KeyCode keyCode = 0;
    AltTabTapAction action = AltTabTapAction::Case::cancel;
    Rule rule = Rule::always;

    friend bool operator==(const Entry &, const Entry &) = default;
};

// How a key reached the switcher.
enum class Route {
    // The session-wide tap: sees keys wherever the focus is, so a browsing session frees gated
    // keys only with Command held without Control (plain and Option-typed letters belong to the
    // frontmost application or the search field).
    eventTap,
    // The local monitor of the switcher's own panel: Command without Control, or Option, frees
    // gated keys.
    localMonitor,
};

// The table, digits 1 to 9 first (from KeyCodes::digitsOneToNine), then W, M, Q, Return, keypad
// Enter, Escape, the grave accent and the four arrows.
const QList<Entry> &entries();
// The table's entry of a key; absent for a key the switcher does not use.
std::optional<Entry> entryForKey(KeyCode keyCode);

// The shortcut that opens or closes a browsing session from anywhere: Option-Command-W, as a
// registered hot key (the Carbon modifiers) and as the event flags it arrives with.
inline constexpr KeyCode toggleKeyCode = KeyCodes::w;
inline constexpr quint32 toggleHotkeyModifiers = HotkeyHost::commandModifier | HotkeyHost::optionModifier;
inline constexpr ModifierFlags toggleModifierFlags = ModifierFlag::command | ModifierFlag::option;
// True for the toggle shortcut itself: W with Command and Option and neither Shift nor Control
// (a registered hot key matches its modifiers exactly).
bool isToggleShortcut(const KeyEvent &event);

// The entry of a key-down that acts in an open session by the rules of `route`; absent when the
// key passes on. The toggle shortcut always passes on, so that its hot key sees it: it closes the
// HUD and never a window.
std::optional<Entry> actingKey(const KeyEvent &event, bool optionHeldSession, Route route);

} // namespace SwitcherKeyTable

} // namespace swivra
