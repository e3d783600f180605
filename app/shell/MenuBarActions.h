#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace swivra {

class TabStudioViewModel;

// What the menu bar popover shows and does: the window count, the two master switches (each flip
// writes the configuration through: clamped, saved, services applied), the switcher button, a
// jump to a window, opening the studio window (or its feedback form) and quitting. Main thread only.
class MenuBarActions final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enableAltTabCapture READ enableAltTabCapture WRITE setEnableAltTabCapture NOTIFY configChanged)
    Q_PROPERTY(
        bool enableDockHoverPreview READ enableDockHoverPreview WRITE setEnableDockHoverPreview NOTIFY configChanged)
    Q_PROPERTY(bool isAltTabTapActive READ isAltTabTapActive NOTIFY tapChanged)

public:
    MenuBarActions(TabStudioViewModel &viewModel, std::function<void()> openStudio, std::function<void()> quit,
        QObject *parent = nullptr);

    bool enableAltTabCapture() const;
    void setEnableAltTabCapture(bool enabled);
    bool enableDockHoverPreview() const;
    void setEnableDockHoverPreview(bool enabled);
    bool isAltTabTapActive() const;

    // Closes the HUD when it shows, else opens a browsing session.
    Q_INVOKABLE void toggleSwitcher();
    // Focuses the window at `row` of the catalog.
    Q_INVOKABLE void focusWindowAt(int row);
    Q_INVOKABLE void openStudio();
    // The header's feedback button when the desktop could not open the web page: the studio
    // window with the in-app form.
    Q_INVOKABLE void openFeedbackForm();
    Q_INVOKABLE void quit();
    void setFeedbackFormOpener(std::function<void()> opener) { openFeedbackFormAction = std::move(opener); }

Q_SIGNALS:
    void configChanged();
    void tapChanged();

private:
    TabStudioViewModel &viewModel;
    std::function<void()> openStudioAction;
    std::function<void()> quitAction;
    std::function<void()> openFeedbackFormAction;
};

} // namespace swivra
