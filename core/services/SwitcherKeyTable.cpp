/*
 * Builds the switcher's key table once and decides, for each key event, whether an entry of it
 * acts. entries() is the single source the other functions read. entryForKey scans it front to
 * back and returns the first match, so a key code listed twice would only ever yield its first
 * entry. actingKey drops key-ups and the toggle shortcut, looks the key up, then applies the
 * entry's rule using the session flag and the route.
 */
#include "core/services/SwitcherKeyTable.h"

#include <algorithm>

namespace swivra {

namespace SwitcherKeyTable {

using Case = AltTabTapAction::Case;

const QList<Entry> &entries()
{
    // A function-local static initialised by a lambda is built once, on the first call, with
    // thread-safe initialisation; every later call returns the same list.
    static const QList<Entry> table = [] {
        QList<Entry> built;
        // The digit at position i selects number i + 1, so the first digit key selects 1 and the
        // ninth selects 9.
        for (int i = 0; i < int(KeyCodes::digitsOneToNine.size()); ++i)
            built.append({ KeyCodes::digitsOneToNine[size_t(i)], AltTabTapAction::selectNumber(i + 1), Rule::gated });
        built.append({
            { KeyCodes::w, Case::closeSelected, Rule::gated },
            { KeyCodes::m, Case::minimizeSelected, Rule::gated },
            { KeyCodes::q, Case::quitSelectedApp, Rule::gated },
            { KeyCodes::returnKey, Case::confirmSelection, Rule::ending },
            { KeyCodes::keypadEnter, Case::confirmSelection, Rule::ending },
            { KeyCodes::escape, Case::cancel, Rule::ending },
            { KeyCodes::grave, Case::toggleActiveAppScope, Rule::optionHeldOnly },
            { KeyCodes::leftArrow, Case::moveLeft, Rule::always },
            { KeyCodes::rightArrow, Case::moveRight, Rule::always },
            { KeyCodes::downArrow, Case::moveDown, Rule::always },
            { KeyCodes::upArrow, Case::moveUp, Rule::always },
        });
        return built;
    }();
    return table;
}

std::optional<Entry> entryForKey(KeyCode keyCode)
{
    const QList<Entry> &table = entries();
    const auto found = std::find_if(
        table.cbegin(), table.cend(), [keyCode](const Entry &entry) { return entry.keyCode == keyCode; });
    if (found == table.cend())
        return std::nullopt;
    return *found;
}

bool isToggleShortcut(const KeyEvent &event)
{
    // Flags outside these four are masked off, so they neither prevent nor cause a match;
    // Command-Option-Shift-W still fails, because Shift survives the mask.
    constexpr ModifierFlags considered
        = ModifierFlag::shift | ModifierFlag::control | ModifierFlag::option | ModifierFlag::command;
    return event.type == KeyEventType::keyDown && event.keyCode == toggleKeyCode
        && (event.modifierFlags & considered) == toggleModifierFlags;
}

std::optional<Entry> actingKey(const KeyEvent &event, bool optionHeldSession, Route route)
{
    // The toggle test comes before the lookup because W is also the gated close entry; without it,
    // Option-Command-W would close the selected window through commandWithoutControl.
    if (event.type != KeyEventType::keyDown || isToggleShortcut(event))
        return std::nullopt;
    const std::optional<Entry> entry = entryForKey(event.keyCode);
    if (!entry)
        return std::nullopt;

    // Command frees a gated key only without Control, by either route; the monitor also takes
    // Option, which on the tap's route belongs to the frontmost application.
    const bool commandWithoutControl = event.has(ModifierFlag::command) && !event.has(ModifierFlag::control);
    bool acts = true;
    switch (entry->rule) {
    // Example: in a browsing session on the event tap, Option-W passes on and Command-W acts; on
    // the local monitor both act; Command-Control-W acts on neither route.
    case Rule::gated:
        acts = optionHeldSession || commandWithoutControl
            || (route == Route::localMonitor && event.has(ModifierFlag::option));
        break;
    case Rule::optionHeldOnly:
        acts = optionHeldSession || (route == Route::localMonitor && event.has(ModifierFlag::option));
        break;
    // These keys act whatever the session and modifiers.
    case Rule::ending:
    case Rule::always:
        break;
    }
    if (!acts)
        return std::nullopt;
    return entry;
}

} // namespace SwitcherKeyTable

} // namespace swivra
