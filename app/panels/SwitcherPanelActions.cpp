/*
 * Turns list positions from the view into window actions. Each method looks the position up in the
 * switcher's current window model and ignores positions outside it. activate dismisses the
 * switcher visuals before focusing the window.
 */
#include "app/panels/SwitcherPanelActions.h"

#include "app/viewmodel/StudioSwitcher.h"
#include "app/viewmodel/StudioWindowActions.h"
#include "app/viewmodel/TabWindowListModel.h"

namespace swivra {

namespace {

std::optional<TabWindowItem> entryAt(const StudioSwitcher &switcher, int index)
{
    const TabWindowListModel &windows = *switcher.switcherWindowsModel();
    // Both negative positions and positions past the end give nothing: with three entries, index 3
    // or −1 is a no-op.
    if (index < 0 || index >= windows.count())
        return std::nullopt;
    return windows.at(index);
}

} // namespace

SwitcherPanelActions::SwitcherPanelActions(const SwitcherOverlayParts &parts, QObject *parent)
    : QObject(parent)
    , parts(parts)
{ }

void SwitcherPanelActions::activate(int index)
{
    const std::optional<TabWindowItem> item = entryAt(parts.switcher, index);
    if (!item)
        return;
    parts.switcher.dismissSwitcherVisuals();
    parts.windowActions.focusWindow(*item);
}

void SwitcherPanelActions::minimize(int index)
{
    if (const std::optional<TabWindowItem> item = entryAt(parts.switcher, index))
        parts.windowActions.minimizeWindow(*item);
}

void SwitcherPanelActions::close(int index)
{
    if (const std::optional<TabWindowItem> item = entryAt(parts.switcher, index))
        parts.windowActions.closeWindow(*item);
}

void SwitcherPanelActions::clearQuery()
{
    // The query is emptied before the rebuild so the rebuild sees no filter. Passing false drops
    // the old selection.
    parts.switcher.setSwitcherSearchQuery(QString());
    parts.switcher.rebuildSwitcherWindows(false);
}

} // namespace swivra
