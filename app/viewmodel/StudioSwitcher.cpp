// The switcher session: opening, stepping, filtering, committing and the fallback key handling.
#include "app/viewmodel/StudioSwitcher.h"

#include "app/overlays/AltTabOverlayController.h"
#include "app/viewmodel/StudioDockPreview.h"
#include "app/viewmodel/StudioPropertyAssign.h"
#include "app/viewmodel/StudioServices.h"
#include "app/viewmodel/StudioShared.h"
#include "app/viewmodel/StudioToasts.h"
#include "app/viewmodel/StudioWindowActions.h"
#include "core/model/WindowCatalogEngine.h"
#include "core/services/AltTabEventTapService.h"
#include "core/services/DockHoverService.h"
#include "core/services/SwitcherKeyTable.h"
#include "core/services/WindowEnumeratorService.h"
#include "platform/Displays.h"
#include "platform/EventMonitors.h"

#include <QPointer>

namespace swivra {

// The switcher list model is parented to this object, so its lifetime follows the switcher's.
StudioSwitcher::StudioSwitcher(StudioContext &context, QObject *parent)
    : QObject(parent)
    , context(context)
    , switcherWindowsList(new TabWindowListModel(this))
{
    // The selected window property comes from the index, the list and each row's data, so a change
    // to any of the three re-emits its change signal.
    connect(this, &StudioSwitcher::selectedSwitcherIndexChanged, this, &StudioSwitcher::selectedSwitcherWindowChanged);
    connect(this, &StudioSwitcher::switcherWindowsChanged, this, &StudioSwitcher::selectedSwitcherWindowChanged);
    connect(
        switcherWindowsList, &QAbstractItemModel::dataChanged, this, &StudioSwitcher::selectedSwitcherWindowChanged);
    // The scope title depends on both the scope and the language. The language link is made only
    // when the shared state already exists at construction.
    connect(this, &StudioSwitcher::switcherScopeChanged, this, &StudioSwitcher::switcherScopeTitleChanged);
    if (context.shared)
        connect(context.shared, &StudioShared::languageChanged, this, &StudioSwitcher::switcherScopeTitleChanged);
}

QString StudioSwitcher::switcherScopeTitle() const
{
    // Without the shared state, the title uses QuorLanguage::current() rather than the view
    // model's language.
    return title(switcherScopeValue, context.shared ? context.shared->language() : QuorLanguage::current());
}

// Opening dismisses any dock preview and resets the query and scope. It fills the list from a fast
// enumeration, then starts the full enumeration in the background. With an empty list it shows a
// toast and stays closed. Otherwise it picks the first selection, shows the HUD and starts the
// fallback monitors when the tap is not active.
void StudioSwitcher::openSwitcher(bool optionHeldSession, int initialStep)
{
    QUOR_ASSERT_MAIN_THREAD();
    StudioShared &shared = *context.shared;
    context.dockHover.dismissImmediately();
    context.dockPreview->hideDockPreview();

    // The anchors are captured once per session. Rebuilds then filter by the application and
    // screen that were active at opening, even if focus moves while the HUD is up.
    anchorActivePID = context.enumerator.activeApplicationPID();
    anchorScreenIndex = context.enumerator.activeScreenIndex();

    // Clearing through assignSwitcherQuery skips the rebuild that setSwitcherQuery would trigger.
    // The signal is emitted by hand here and the rebuild follows on the next line.
    if (assignSwitcherQuery(QString()))
        Q_EMIT switcherSearchQueryChanged();
    rebuildSwitcherWindows(false);
    setSwitcherScopeValue(WindowScopeFilter::allWindows);

    const WindowEnumeratorService::Request request = shared.enumerationRequest();
    const QList<TabWindowItem> fast = context.enumerator.enumerateWindowsFastCGOnly(request);
    QList<TabWindowItem> minimized;
    for (const TabWindowItem &window : shared.windows()) {
        if (window.isMinimized)
            minimized.append(window);
    }
    // When the previous catalog had no minimized windows, the fast result is used as is. Otherwise
    // those minimized windows are appended, duplicates are removed and the whole list is reordered
    // by recent use.
    if (minimized.isEmpty()) {
        shared.setWindows(fast);
    } else {
        shared.setWindows(WindowCatalogEngine::applyMRUOrder(
            WindowCatalogEngine::deduplicate(fast + minimized), request.mruState.windowIDs, request.mruState.appPIDs));
    }
    rebuildSwitcherWindows(false);

    // When the full enumeration finishes, its result replaces the catalog. The switcher list is
    // rebuilt with the selection kept on the same window id, but only if the session is still
    // visible; a closed session just updates the catalog.
    shared.enumerateTask().launch(
        [this, &request](const CancellationToken &token, auto continuation) {
            context.enumerator.enumerateWindowsAsync(request, token, std::move(continuation));
        },
        [this](QList<TabWindowItem> result) {
            context.shared->setWindows(result);
            if (switcherVisible) {
                rebuildSwitcherWindows(true);
                if (context.services->hasScreenRecordingPermission())
                    context.shared->triggerThumbnailPrefetch(switcherWindowsList->firstRows(switcherPrefetchLimit));
            }
        });

    const int count = switcherWindowsList->count();
    // With nothing to show, the tap is told the switcher is closed. The function returns before
    // the HUD becomes visible.
    if (count == 0) {
        context.altTabTap.updateSwitcherState(false, false);
        context.toasts->showToast(shared.t(QStringLiteral("No open windows to switch"),
                                      QStringLiteral("Değiştirilecek açık pencere bulunamadı")),
            true);
        return;
    }

    // The list is in recent-use order, so index 0 is the current window. A forward step starts at
    // 1: with count 5 and initialStep 1 the selection is 1. With only one window it stays at 0.
    int initialIndex = 0;
    if (initialStep >= 1)
        initialIndex = count >= 2 ? 1 : 0;
    else if (initialStep <= -1)
        initialIndex = count >= 2 ? WindowCatalogEngine::previousIndex(0, count) : 0;
    setSelectedSwitcherIndex(initialIndex);
    // Option-held sessions hide the search field, since releasing Option commits. Browsing
    // sessions show it.
    setSwitcherOptionHeld(optionHeldSession);
    setSwitcherSearchVisible(!optionHeldSession);
    setSwitcherVisible(true);

    // Whether the tap is active is read before its state is updated. It decides whether the
    // overlay is told true, which happens unless this is an option-held session with the tap
    // active. It also decides whether the local fallback monitors are needed.
    const bool tapActive = context.services->isAltTabTapActive();
    context.altTabTap.updateSwitcherState(true, optionHeldSession);
    if (context.switcherOverlay)
        context.switcherOverlay->show(!optionHeldSession || !tapActive);
    if (!tapActive)
        startFallbackSwitcherMonitors(optionHeldSession);
    if (context.services->hasScreenRecordingPermission())
        shared.triggerThumbnailPrefetch(switcherWindowsList->firstRows(switcherPrefetchLimit));
}

bool StudioSwitcher::assignSwitcherQuery(const QString &query)
{
    if (switcherQuery == query)
        return false;
    switcherQuery = query;
    return true;
}

// A toggle opens a browsing session, not held by Option, with the selection on the current window.
void StudioSwitcher::toggleSwitcherHUD()
{
    QUOR_ASSERT_MAIN_THREAD();
    if (switcherVisible)
        dismissSwitcherVisuals();
    else
        openSwitcher(false, 0);
}

void StudioSwitcher::stepSwitcherForward()
{
    QUOR_ASSERT_MAIN_THREAD();
    // A step while hidden opens an option-held session already moved one step. While shown it
    // wraps: count 3 at index 2 gives 0. A negative index, or an empty list, resets the selection
    // to 0.
    if (!switcherVisible) {
        openSwitcher(true, 1);
        return;
    }
    const int count = switcherWindowsList->count();
    setSelectedSwitcherIndex(count == 0 || selectedIndex < 0 ? 0 : (selectedIndex + 1) % count);
}

void StudioSwitcher::stepSwitcherBackward()
{
    QUOR_ASSERT_MAIN_THREAD();
    if (!switcherVisible) {
        openSwitcher(true, -1);
        return;
    }
    setSelectedSwitcherIndex(WindowCatalogEngine::previousIndex(selectedIndex, switcherWindowsList->count()));
}

// Columns depend on the layout. In a grid a vertical move jumps a whole row. In a strip or dock,
// columns equal the count, so dy * count is a multiple of count and vertical moves leave the
// selection unchanged. In a list, columns is 1, so up and down act like left and right.
void StudioSwitcher::moveSwitcherSelection(int dx, int dy)
{
    QUOR_ASSERT_MAIN_THREAD();
    const int count = switcherWindowsList->count();
    if (count == 0)
        return;
    const SwivraConfig &config = context.shared->config();
    int columns = 1;
    switch (config.appearanceStyle) {
    case SwitcherAppearanceStyle::thumbnailGrid:
        columns = std::max(1, std::min(config.maxThumbnailsPerRow, count));
        break;
    case SwitcherAppearanceStyle::titleStrip:
    case SwitcherAppearanceStyle::iconDock:
        columns = count;
        break;
    case SwitcherAppearanceStyle::compactList:
        columns = 1;
        break;
    }
    // C++ % keeps the dividend's sign, so count is added before the second %. Example: a grid with
    // 4 per row, count 6, index 1 and dy -1 gives -3 % 6 = -3, then +6 = 3, then 3 % 6 = 3.
    setSelectedSwitcherIndex(((selectedIndex + dx + dy * columns) % count + count) % count);
}

void StudioSwitcher::selectNumberShortcut(int number)
{
    QUOR_ASSERT_MAIN_THREAD();
    // Only 1 to 9 are accepted, and only up to the list's length. A valid number selects and
    // commits at once.
    if (!switcherVisible || number < 1 || number > 9 || number > switcherWindowsList->count())
        return;
    setSelectedSwitcherIndex(number - 1);
    commitSwitcherSelection();
}

void StudioSwitcher::cycleSwitcherScope()
{
    setSwitcherScope(WindowCatalogEngine::nextQuickScope(switcherScopeValue));
}

void StudioSwitcher::setSwitcherScope(WindowScopeFilter scope)
{
    QUOR_ASSERT_MAIN_THREAD();
    setSwitcherScopeValue(scope);
    // The selection is not kept by id here; the old index is clamped to the new list's size.
    rebuildSwitcherWindows(false);
}

void StudioSwitcher::rebuildSwitcherWindows(bool preserveSelection)
{
    QUOR_ASSERT_MAIN_THREAD();
    const StudioShared &shared = *context.shared;
    std::optional<QString> selectedID;
    // The selected id is read before the list is replaced, because selectedSwitcherWindow reads
    // the list model.
    if (preserveSelection) {
        if (const std::optional<TabWindowItem> selected = selectedSwitcherWindow())
            selectedID = selected->id;
    }
    const QList<TabWindowItem> &windows = shared.windows();
    const QList<qsizetype> matches = switcherFilter.matchIndices(windows,
        { .query = switcherQuery,
            .scope = switcherScopeValue,
            .activePID = anchorActivePID ? anchorActivePID : context.enumerator.activeApplicationPID(),
            .activeScreenIndex = anchorScreenIndex,
            .showMinimized = shared.config().showMinimizedWindows,
            .showHidden = shared.config().showHiddenApps,
            .minimizedOnly = false,
            .appBundleFilter = std::nullopt,
            .excludedBundleIDs = shared.excludedBundleIDSet() });
    if (switcherWindowsList->setMatches(windows, matches))
        Q_EMIT switcherWindowsChanged();

    std::optional<int> kept;
    // If the kept window is now at match 1 where it was at 3, the selection becomes 1. If it is
    // gone, or preservation was not asked for, the old index is clamped instead.
    if (selectedID) {
        for (int i = 0; i < matches.size(); ++i) {
            if (windows[matches[i]].id == *selectedID) {
                kept = i;
                break;
            }
        }
    }
    setSelectedSwitcherIndex(kept ? *kept : WindowCatalogEngine::clampSelection(selectedIndex, int(matches.size())));
    if (context.switcherOverlay)
        context.switcherOverlay->updateLayoutIfVisible();
}

void StudioSwitcher::commitSwitcherSelection()
{
    QUOR_ASSERT_MAIN_THREAD();
    if (!switcherVisible)
        return;
    // Clamping first lets an out-of-range index still commit a window when the list is not empty.
    // The chosen window is read before dismissing, and focus moves only after the HUD is gone.
    const int clamped = WindowCatalogEngine::clampSelection(selectedIndex, switcherWindowsList->count());
    setSelectedSwitcherIndex(clamped);
    const std::optional<TabWindowItem> chosen = selectedSwitcherWindow();
    dismissSwitcherVisuals();
    if (chosen)
        context.windowActions->focusWindow(*chosen);
}

// The item is focused as given, without changing the selected index.
void StudioSwitcher::selectAndCommitSwitcherWindow(const TabWindowItem &item)
{
    QUOR_ASSERT_MAIN_THREAD();
    dismissSwitcherVisuals();
    context.windowActions->focusWindow(item);
}

void StudioSwitcher::cancelSwitcher()
{
    dismissSwitcherVisuals();
}

void StudioSwitcher::dismissSwitcherVisuals()
{
    QUOR_ASSERT_MAIN_THREAD();
    // The fallback monitors stop first, so no poll or key monitor can act on a session that is
    // closing. The panel is ordered out only if one was ever made.
    stopFallbackSwitcherMonitors();
    setSwitcherVisible(false);
    setSwitcherOptionHeld(false);
    setSwitcherSearchVisible(false);
    context.altTabTap.updateSwitcherState(false, false);
    if (context.switcherOverlay && context.switcherOverlay->hasPanel())
        context.switcherOverlay->orderOutPanel();
}

void StudioSwitcher::handleTapAction(AltTabTapAction action)
{
    QUOR_ASSERT_MAIN_THREAD();
    StudioWindowActions &actions = *context.windowActions;
    using Case = AltTabTapAction::Case;
    switch (action.kind) {
    case Case::stepForward:
        stepSwitcherForward();
        break;
    case Case::stepBackward:
        stepSwitcherBackward();
        break;
    case Case::commitSelection:
    // Both commit and confirm end the session the same way.
    case Case::confirmSelection:
        commitSwitcherSelection();
        break;
    case Case::cancel:
        dismissSwitcherVisuals();
        break;
    // Close, minimize and quit act on the selected window and leave the HUD open. They do nothing
    // when no entry is selected.
    case Case::closeSelected:
        actOnSelectedWindow([&actions](const TabWindowItem &item) { actions.closeWindow(item); });
        break;
    case Case::minimizeSelected:
        actOnSelectedWindow([&actions](const TabWindowItem &item) { actions.minimizeWindow(item); });
        break;
    case Case::quitSelectedApp:
        actOnSelectedWindow([&actions](const TabWindowItem &item) { actions.quitApp(item.pid, item.appName); });
        break;
    case Case::moveLeft:
        moveSwitcherSelection(-1, 0);
        break;
    case Case::moveRight:
        moveSwitcherSelection(1, 0);
        break;
    case Case::moveUp:
        moveSwitcherSelection(0, -1);
        break;
    case Case::moveDown:
        moveSwitcherSelection(0, 1);
        break;
    case Case::toggleActiveAppScope:
        cycleSwitcherScope();
        break;
    case Case::selectNumber:
        selectNumberShortcut(action.number);
        break;
    }
}

void StudioSwitcher::actOnSelectedWindow(const std::function<void(const TabWindowItem &)> &action)
{
    if (const std::optional<TabWindowItem> selected = selectedSwitcherWindow())
        action(*selected);
}

void StudioSwitcher::startFallbackSwitcherMonitors(bool optionHeldSession)
{
    // Stopping first means a second start never leaves two polls or two key monitors running. The
    // Option poll runs only in option-held sessions.
    stopFallbackSwitcherMonitors();
    if (optionHeldSession)
        optionReleasePollTask.startAfter(context.scheduler, optionReleasePollInterval, [this] { pollOptionRelease(); });
    // The monitor holds a QPointer, so after the switcher is destroyed it lets every key pass.
    localKeyMonitor = context.eventMonitors.addLocalKeyDownMonitor([self = QPointer(this)](const KeyEvent &event) {
        return self ? self->handleSwitcherKeyDown(event) : KeyEventDisposition::pass;
    });
}

// The poll re-arms itself every optionReleasePollInterval while Option is down and commits on
// release. It ends quietly once the session closes or is no longer held by Option.
void StudioSwitcher::pollOptionRelease()
{
    if (!switcherVisible || !switcherOptionHeld)
        return;
    if (context.displays.currentModifierFlags() & ModifierFlag::option) {
        optionReleasePollTask.startAfter(context.scheduler, optionReleasePollInterval, [this] { pollOptionRelease(); });
        return;
    }
    commitSwitcherSelection();
}

void StudioSwitcher::stopFallbackSwitcherMonitors()
{
    optionReleasePollTask.cancel();
    localKeyMonitor.cancel();
}

KeyEventDisposition StudioSwitcher::handleSwitcherKeyDown(const KeyEvent &event)
{
    QUOR_ASSERT_MAIN_THREAD();
    // Keys pass on when the HUD is hidden, when the event is not a key-down, and when the table
    // has no acting key. Handled keys are swallowed so they do not also reach the focused field.
    if (!switcherVisible || event.type != KeyEventType::keyDown)
        return KeyEventDisposition::pass;
    // The same keys as the tap's; in a browsing session the search field has the keyboard, so
    // plain letters and digits are typing and reach the switcher only with Command or Option.
    const std::optional<SwitcherKeyTable::Entry> key
        = SwitcherKeyTable::actingKey(event, switcherOptionHeld, SwitcherKeyTable::Route::localMonitor);
    if (!key)
        return KeyEventDisposition::pass;
    handleTapAction(key->action);
    return KeyEventDisposition::swallow;
}

// ---- Observable state ----

std::optional<TabWindowItem> StudioSwitcher::selectedSwitcherWindow() const
{
    // A negative index or one past the end, for example after the list shrank, yields no window.
    if (selectedIndex < 0 || selectedIndex >= switcherWindowsList->count())
        return std::nullopt;
    return switcherWindowsList->at(selectedIndex);
}

void StudioSwitcher::setSwitcherSearchVisible(bool visible)
{
    studioAssign(this, switcherSearchVisible, visible, &StudioSwitcher::isSwitcherSearchVisibleChanged);
}

void StudioSwitcher::setSwitcherSearchQuery(const QString &query)
{
    // The list is rebuilt only when the query actually changed, and without keeping the selection
    // by id.
    if (studioAssign(this, switcherQuery, query, &StudioSwitcher::switcherSearchQueryChanged))
        rebuildSwitcherWindows(false);
}

void StudioSwitcher::setSelectedSwitcherIndex(int index)
{
    studioAssign(this, selectedIndex, index, &StudioSwitcher::selectedSwitcherIndexChanged);
}

void StudioSwitcher::setSwitcherWindows(const QList<TabWindowItem> &list)
{
    QUOR_ASSERT_MAIN_THREAD();
    // The signal fires only when setItems reports that the list changed. The selection is not
    // adjusted here.
    if (switcherWindowsList->setItems(list))
        Q_EMIT switcherWindowsChanged();
}

void StudioSwitcher::setSwitcherVisible(bool visible)
{
    studioAssign(this, switcherVisible, visible, &StudioSwitcher::isSwitcherVisibleChanged);
}

void StudioSwitcher::setSwitcherOptionHeld(bool held)
{
    studioAssign(this, switcherOptionHeld, held, &StudioSwitcher::isSwitcherOptionHeldChanged);
}

void StudioSwitcher::setSwitcherScopeValue(WindowScopeFilter scope)
{
    studioAssign(this, switcherScopeValue, scope, &StudioSwitcher::switcherScopeChanged);
}

} // namespace swivra
