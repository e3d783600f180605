/*
 * Maps the studio's tabs to and from their text names. A fixed array lists the cases in display
 * order, rawValue gives each case's name, and parsing runs the kit's case lookup over that same
 * array, so a new case has to be added to the enum, the array and the switch together.
 */
#include "app/viewmodel/TabStudioTab.h"

#include "kit/foundation/QuorRawValue.h"

namespace swivra {

const std::array<TabStudioTab, 3> &allTabStudioTabs()
{
    static const std::array<TabStudioTab, 3> cases { TabStudioTab::explorer, TabStudioTab::switcherAndDock,
        TabStudioTab::settings };
    return cases;
}

QString rawValue(TabStudioTab tab)
{
    switch (tab) {
    case TabStudioTab::explorer:
        return QStringLiteral("explorer");
    case TabStudioTab::switcherAndDock:
        return QStringLiteral("switcherAndDock");
    case TabStudioTab::settings:
        return QStringLiteral("settings");
    }
    return {};
}

std::optional<TabStudioTab> tabStudioTabFromRawValue(QStringView raw)
{
    return quorCaseFromRawValue<TabStudioTab>(allTabStudioTabs(), raw);
}

} // namespace swivra
