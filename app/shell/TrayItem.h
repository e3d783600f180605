#pragma once

#include <QImage>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

namespace swivra {

class MenuBarPopover;
class QuorAppLogger;
class TabStudioViewModel;

// The menu bar item as a tray item: its icon is the window stack with the number of windows drawn
// in (a tray item has no text of its own); a click opens the popover beside it; its context menu
// is the application's command menu. On a desktop without a tray it says so once in the log and
// stays out of the way. Main thread only.
class TrayItem final : public QObject
{
    Q_OBJECT

public:
    TrayItem(TabStudioViewModel &viewModel, MenuBarPopover &popover, QuorAppLogger &logger,
        std::function<void()> openStudio, std::function<void()> quit, QObject *parent = nullptr);
    ~TrayItem() override;

    bool isShown() const { return tray && tray->isVisible(); }
    // The command menu as it reads now (its titles follow the language and the configuration).
    QMenu &commandMenu() { return *menu; }

    // The icon for `count` windows, `side` pixels square.
    static QImage renderIcon(int count, int side);

private:
    void updateIcon();
    void rebuildMenu();

    TabStudioViewModel &viewModel;
    MenuBarPopover &popover;
    std::function<void()> openStudio;
    std::function<void()> quit;
    std::unique_ptr<QSystemTrayIcon> tray;
    std::unique_ptr<QMenu> menu;
    int shownCount = -1;
};

} // namespace swivra
