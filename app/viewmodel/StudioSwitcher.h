#pragma once

#include "app/viewmodel/StudioContext.h"
#include "app/viewmodel/TabWindowListModel.h"
#include "core/async/TaskSlot.h"
#include "core/model/TabWindowItem.h"
#include "core/model/WindowCatalogEngine.h"
#include "core/model/WindowScopeFilter.h"
#include "core/services/AltTabTapAction.h"
#include "platform/KeyEvent.h"
#include "platform/Subscription.h"

#include <QObject>
#include <QVariantMap>
#include <chrono>
#include <functional>
#include <optional>

namespace swivra {

// One switcher session at a time: opening the HUD over the current screen with the window list in
// recent-use order, moving the selection, filtering by scope and text, jumping by number, acting
// on the selected window, and closing the HUD by committing (focusing the selected window) or by
// cancelling. Keys arrive from the keyboard tap as actions, from the fallback hot keys, and while
// no tap runs from a local key monitor and an Option-release poll of its own. The HUD's panel
// reads the session from here.
//
// Main thread only: every operation, every property and every continuation.
class StudioSwitcher final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isSwitcherVisible READ isSwitcherVisible NOTIFY isSwitcherVisibleChanged)
    Q_PROPERTY(bool isSwitcherOptionHeld READ isSwitcherOptionHeld NOTIFY isSwitcherOptionHeldChanged)
    Q_PROPERTY(bool isSwitcherSearchVisible READ isSwitcherSearchVisible WRITE setSwitcherSearchVisible NOTIFY
            isSwitcherSearchVisibleChanged)
    Q_PROPERTY(QString switcherScope READ switcherScopeRawValue NOTIFY switcherScopeChanged)
    Q_PROPERTY(QString switcherSearchQuery READ switcherSearchQuery WRITE setSwitcherSearchQuery NOTIFY
            switcherSearchQueryChanged)
    Q_PROPERTY(TabWindowListModel *switcherWindows READ switcherWindowsModel NOTIFY switcherWindowsChanged)
    Q_PROPERTY(int selectedSwitcherIndex READ selectedSwitcherIndex WRITE setSelectedSwitcherIndex NOTIFY
            selectedSwitcherIndexChanged)
    // The selected entry as the list model's roles (empty when nothing is selected), and the
    // scope's title in the view model's language: what the HUD's footer shows.
    Q_PROPERTY(QVariantMap selectedSwitcherWindow READ selectedSwitcherWindowMap NOTIFY selectedSwitcherWindowChanged)
    Q_PROPERTY(QString switcherScopeTitle READ switcherScopeTitle NOTIFY switcherScopeTitleChanged)

public:
    static constexpr int switcherPrefetchLimit = 20;
    static constexpr std::chrono::milliseconds optionReleasePollInterval { 35 };

    StudioSwitcher(StudioContext &context, QObject *parent);

    bool isSwitcherVisible() const { return switcherVisible; }
    bool isSwitcherOptionHeld() const { return switcherOptionHeld; }
    bool isSwitcherSearchVisible() const { return switcherSearchVisible; }
    void setSwitcherSearchVisible(bool visible);
    WindowScopeFilter switcherScope() const { return switcherScopeValue; }
    QString switcherSearchQuery() const { return switcherQuery; }
    // Rebuilds the switcher list at once.
    void setSwitcherSearchQuery(const QString &query);
    const QList<TabWindowItem> &switcherWindows() const { return switcherWindowsList->items(); }
    TabWindowListModel *switcherWindowsModel() const { return switcherWindowsList; }
    int selectedSwitcherIndex() const { return selectedIndex; }
    void setSelectedSwitcherIndex(int index);
    // The entry at the selected index; absent when the index is out of range.
    std::optional<TabWindowItem> selectedSwitcherWindow() const;
    QVariantMap selectedSwitcherWindowMap() const { return switcherWindowsList->get(selectedIndex); }
    QString switcherScopeTitle() const;
    std::optional<qint32> switcherAnchorActivePID() const { return anchorActivePID; }
    int switcherAnchorScreenIndex() const { return anchorScreenIndex; }
    bool isOptionReleasePollRunning() const { return optionReleasePollTask.isRunning(); }
    bool hasLocalKeyMonitor() const { return localKeyMonitor.isActive(); }

    void openSwitcher(bool optionHeldSession, int initialStep);
    Q_INVOKABLE void toggleSwitcherHUD();
    Q_INVOKABLE void stepSwitcherForward();
    Q_INVOKABLE void stepSwitcherBackward();
    Q_INVOKABLE void moveSwitcherSelection(int dx, int dy);
    Q_INVOKABLE void selectNumberShortcut(int number);
    Q_INVOKABLE void cycleSwitcherScope();
    void setSwitcherScope(WindowScopeFilter scope);
    void rebuildSwitcherWindows(bool preserveSelection);
    Q_INVOKABLE void commitSwitcherSelection();
    void selectAndCommitSwitcherWindow(const TabWindowItem &item);
    Q_INVOKABLE void cancelSwitcher();
    Q_INVOKABLE void dismissSwitcherVisuals();
    // What the keyboard tap's actions do.
    void handleTapAction(AltTabTapAction action);
    // The local key monitor's decision about a key-down while the keyboard tap is not active.
    KeyEventDisposition handleSwitcherKeyDown(const KeyEvent &event);

    // For the window actions: the list without the windows that are gone, the selection clamped.
    void setSwitcherWindows(const QList<TabWindowItem> &list);

Q_SIGNALS:
    void isSwitcherVisibleChanged();
    void isSwitcherOptionHeldChanged();
    void isSwitcherSearchVisibleChanged();
    void switcherScopeChanged();
    void switcherSearchQueryChanged();
    void switcherWindowsChanged();
    void selectedSwitcherIndexChanged();
    void selectedSwitcherWindowChanged();
    void switcherScopeTitleChanged();

private:
    void startFallbackSwitcherMonitors(bool optionHeldSession);
    void stopFallbackSwitcherMonitors();
    void pollOptionRelease();
    void actOnSelectedWindow(const std::function<void(const TabWindowItem &)> &action);
    // Sets the query without rebuilding; true when it changed.
    bool assignSwitcherQuery(const QString &query);
    void setSwitcherVisible(bool visible);
    void setSwitcherOptionHeld(bool held);
    void setSwitcherScopeValue(WindowScopeFilter scope);
    QString switcherScopeRawValue() const { return rawValue(switcherScopeValue); }

    StudioContext &context;
    bool switcherVisible = false;
    bool switcherOptionHeld = false;
    bool switcherSearchVisible = false;
    WindowScopeFilter switcherScopeValue = WindowScopeFilter::allWindows;
    QString switcherQuery;
    // Keeps the windows' folded texts between keystrokes; the list is refolded only when it changes.
    WindowCatalogEngine::WindowFilter switcherFilter;
    TabWindowListModel *switcherWindowsList = nullptr;
    int selectedIndex = 0;
    std::optional<qint32> anchorActivePID;
    int anchorScreenIndex = 0;
    TaskSlot optionReleasePollTask;
    Subscription localKeyMonitor;
};

} // namespace swivra
