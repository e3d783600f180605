/*
 * Gives each switcher action a readable name for logs and test output.
 */
#include "core/services/AltTabTapAction.h"

namespace swivra {

QString debugDescription(const AltTabTapAction &action)
{
    using Case = AltTabTapAction::Case;
    switch (action.kind) {
    case Case::selectNumber:
        // Only selectNumber shows its value, e.g. number 3 gives "selectNumber(3)".
        return QStringLiteral("selectNumber(%1)").arg(action.number);
    case Case::stepForward:
        return QStringLiteral("stepForward");
    case Case::stepBackward:
        return QStringLiteral("stepBackward");
    case Case::commitSelection:
        return QStringLiteral("commitSelection");
    case Case::cancel:
        return QStringLiteral("cancel");
    case Case::closeSelected:
        return QStringLiteral("closeSelected");
    case Case::minimizeSelected:
        return QStringLiteral("minimizeSelected");
    case Case::quitSelectedApp:
        return QStringLiteral("quitSelectedApp");
    case Case::confirmSelection:
        return QStringLiteral("confirmSelection");
    case Case::moveLeft:
        return QStringLiteral("moveLeft");
    case Case::moveRight:
        return QStringLiteral("moveRight");
    case Case::moveUp:
        return QStringLiteral("moveUp");
    case Case::moveDown:
        return QStringLiteral("moveDown");
    case Case::toggleActiveAppScope:
        return QStringLiteral("toggleActiveAppScope");
    }
    // Reached only for a kind outside the listed enumerators, since every enumerator returns
    // above.
    return QStringLiteral("unknown");
}

} // namespace swivra
