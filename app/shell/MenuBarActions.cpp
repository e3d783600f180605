/*
 * Backs the tray menu's entries with the view model. Getters read the shared config or the tap
 * state, and setters write through services().updateConfig. The remaining entries forward to the
 * switcher, the window actions or the callbacks given at construction. Config and tap changes are
 * re-emitted as configChanged and tapChanged so that bound menu items refresh.
 */
#include "app/shell/MenuBarActions.h"

#include "app/viewmodel/StudioServices.h"
#include "app/viewmodel/StudioShared.h"
#include "app/viewmodel/StudioSwitcher.h"
#include "app/viewmodel/StudioWindowActions.h"
#include "app/viewmodel/TabStudioViewModel.h"

namespace swivra {

MenuBarActions::MenuBarActions(
    TabStudioViewModel &viewModel, std::function<void()> openStudio, std::function<void()> quit, QObject *parent)
    : QObject(parent)
    , viewModel(viewModel)
    , openStudioAction(std::move(openStudio))
    , quitAction(std::move(quit))
{
    connect(&viewModel.shared(), &StudioShared::configChanged, this, &MenuBarActions::configChanged);
    connect(&viewModel.services(), &StudioServices::isAltTabTapActiveChanged, this, &MenuBarActions::tapChanged);
}

bool MenuBarActions::enableAltTabCapture() const
{
    return viewModel.shared().config().enableAltTabCapture;
}

void MenuBarActions::setEnableAltTabCapture(bool enabled)
{
    // Setting the current value again calls no updateConfig.
    if (enabled != enableAltTabCapture())
        viewModel.services().updateConfig([enabled](SwivraConfig &config) { config.enableAltTabCapture = enabled; });
}

bool MenuBarActions::enableDockHoverPreview() const
{
    return viewModel.shared().config().enableDockHoverPreview;
}

void MenuBarActions::setEnableDockHoverPreview(bool enabled)
{
    if (enabled != enableDockHoverPreview())
        viewModel.services().updateConfig([enabled](SwivraConfig &config) { config.enableDockHoverPreview = enabled; });
}

bool MenuBarActions::isAltTabTapActive() const
{
    return viewModel.services().isAltTabTapActive();
}

void MenuBarActions::toggleSwitcher()
{
    viewModel.switcher().toggleSwitcherHUD();
}

void MenuBarActions::focusWindowAt(int row)
{
    const QList<TabWindowItem> &windows = viewModel.shared().windows();
    // Rows follow shared().windows() order; negative or too-large rows are ignored.
    if (row >= 0 && row < windows.size())
        viewModel.windowActions().focusWindow(windows[row]);
}

void MenuBarActions::openStudio()
{
    // An empty callback, as the screenshot tool passes, makes the entry do nothing.
    if (openStudioAction)
        openStudioAction();
}

void MenuBarActions::openFeedbackForm()
{
    if (openFeedbackFormAction)
        openFeedbackFormAction();
}

void MenuBarActions::quit()
{
    if (quitAction)
        quitAction();
}

} // namespace swivra
