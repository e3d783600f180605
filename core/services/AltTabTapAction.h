#pragma once

#include <QHashFunctions>
#include <QString>

namespace swivra {

// What a key the switcher tap recognised asks for. Only `selectNumber` carries a value (the digit
// 1 to 9); build it with AltTabTapAction::selectNumber(n) and every other case from its Case.
struct AltTabTapAction
{
    enum class Case {
        // Jump to the n-th entry.
        selectNumber,
        // Option-Tab: the next entry (opens the switcher when it is closed).
        stepForward,
        // Option-Shift-Tab: the previous entry.
        stepBackward,
        // Option released: switch to the selected window.
        commitSelection,
        // Escape: close without switching.
        cancel,
        closeSelected,
        minimizeSelected,
        quitSelectedApp,
        // Return or Enter: switch to the selected window.
        confirmSelection,
        moveLeft,
        moveRight,
        moveUp,
        moveDown,
        // Cycle the switcher's scope.
        toggleActiveAppScope,
    };

    static AltTabTapAction selectNumber(int number) { return AltTabTapAction(Case::selectNumber, number); }

    AltTabTapAction(Case kind)
        : kind(kind)
    { }

    Case kind = Case::stepForward;
    // The digit of `selectNumber`; 0 for every other case.
    int number = 0;

    friend bool operator==(const AltTabTapAction &, const AltTabTapAction &) = default;

private:
    AltTabTapAction(Case kind, int number)
        : kind(kind)
        , number(number)
    { }
};

inline size_t qHash(const AltTabTapAction &action, size_t seed = 0) noexcept
{
    return qHashMulti(seed, int(action.kind), action.number);
}

// The case name, with the digit for `selectNumber` ("selectNumber(3)"), for logs and test output.
QString debugDescription(const AltTabTapAction &action);

} // namespace swivra
