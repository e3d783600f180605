// The switcher session: opening, stepping, filtering, committing and the fallback key handling.
#include "app/overlays/AltTabOverlayController.h"
#include "app/viewmodel/TabStudioViewModel.h"
#include "core/model/WindowCatalogEngine.h"
#include "core/services/AltTabEventTapService.h"
#include "core/services/DockHoverService.h"
#include "core/services/WindowEnumeratorService.h"
#include "platform/Displays.h"
#include "platform/EventMonitors.h"
#include "platform/KeyCodes.h"

#include <QPointer>
#include <QSet>

namespace swivra {

namespace {

// Maps the digit 1 to 9 key codes to their position plus one; for example, `digit3` sits at index
// 2 and yields 3. Zero and every other key give nullopt.
std::optional<int> digitForKeyCode(KeyCode code)
{
    static const std::array<KeyCode, 9> digits { KeyCodes::digit1, KeyCodes::digit2, KeyCodes::digit3, KeyCodes::digit4,
        KeyCodes::digit5, KeyCodes::digit6, KeyCodes::digit7, KeyCodes::digit8, KeyCodes::digit9 };
    for (size_t i = 0; i < digits.size(); ++i) {
        if (digits[i] == code)
            return int(i) + 1;
    }
    return std::nullopt;
}

} // namespace

void TabStudioViewModel::openSwitcher(bool optionHeldSession, int initialStep)
{
    // Any dock preview is dismissed at once so it does not stay on screen alongside the switcher.
    dockHoverService->dismissImmediately();
    hideDockPreview();

    // The active app and screen are captured at open. Scope filtering then refers to what was
    // active when the session began, and a pid of 0 falls back to the live one in
    // `rebuildSwitcherWindows`.
    anchorActivePID = enumeratorService->activeApplicationPID();
    anchorScreenIndex = enumeratorService->activeScreenIndex();

    // The query is cleared without `setSwitcherQuery`'s rebuild, and the signal is emitted by
    // hand; the explicit rebuild follows.
    if (assignSwitcherQuery(QString()))
        Q_EMIT switcherSearchQueryChanged();
    rebuildSwitcherWindows(false);
    // Uses the plain value setter so resetting the scope adds no rebuild of its own; the rebuild
    // at the end of the fast pass picks it up.
    setSwitcherScopeValue(WindowScopeFilter::allWindows);

    const WindowEnumeratorService::Request request {
        .excludedBundleIDs = excludedBundleIDSet(), .mruState = mru, .excludeOwnApp = false, .filterPID = {}
    };
    // Minimized windows from the previous list are merged into the fast result, then deduplicated
    // and put back in MRU order. This keeps them listed until the full enumeration arrives.
    const QList<TabWindowItem> fast = enumeratorService->enumerateWindowsFastCGOnly(request);
    QList<TabWindowItem> minimized;
    for (const TabWindowItem &window : windows()) {
        if (window.isMinimized)
            minimized.append(window);
    }
    if (minimized.isEmpty()) {
        setWindows(fast);
    } else {
        setWindows(WindowCatalogEngine::applyMRUOrder(
            WindowCatalogEngine::deduplicate(fast + minimized), request.mruState.windowIDs, request.mruState.appPIDs));
    }
    rebuildSwitcherWindows(false);

    // The full enumeration replaces the fast list. While the switcher is still visible, it
    // rebuilds keeping the selected window by id and prefetches thumbnails.
    const CancellationToken token = enumerateTask.start();
    enumeratorService->enumerateWindowsAsync(request, token, [this, token](QList<TabWindowItem> result) {
        if (!enumerateTask.isCurrent(token))
            return;
        enumerateTask.finish(token);
        setWindows(result);
        if (switcherVisible) {
            rebuildSwitcherWindows(true);
            if (screenRecordingGranted)
                triggerThumbnailPrefetch(switcherWindows().mid(0, switcherPrefetchLimit));
        }
    });

    const int count = int(switcherWindows().size());
    // With nothing to switch to, the tap is told no session is open, an error toast is shown and
    // the switcher never becomes visible.
    if (count == 0) {
        tap->updateSwitcherState(false, false);
        showToast(
            t(QStringLiteral("No open windows to switch"), QStringLiteral("Değiştirilecek açık pencere bulunamadı")),
            true);
        return;
    }

    // Stepping forward from a closed switcher selects row 1, the window after the current one,
    // when there are at least two. Stepping backward takes `previousIndex` of row 0; a single
    // window always stays at row 0.
    int initialIndex = 0;
    if (initialStep >= 1)
        initialIndex = count >= 2 ? 1 : 0;
    else if (initialStep <= -1)
        initialIndex = count >= 2 ? WindowCatalogEngine::previousIndex(0, count) : 0;
    setSelectedSwitcherIndex(initialIndex);
    // Option-held sessions hide the search field; browsing sessions opened otherwise show it.
    setSwitcherOptionHeld(optionHeldSession);
    setSwitcherSearchVisible(!optionHeldSession);
    setSwitcherVisible(true);

    tap->updateSwitcherState(true, optionHeldSession);
    // The overlay gets false only for an option-held session while the tap is active; every other
    // session passes true.
    if (switcherOverlayController)
        switcherOverlayController->show(!optionHeldSession || !tapActive);
    // Without the event tap, local monitors take over key handling and, for option-held sessions,
    // watching for Option's release.
    if (!tapActive)
        startFallbackSwitcherMonitors(optionHeldSession);
    // Thumbnails are requested immediately for the fast list; the asynchronous result requests
    // again for its own list.
    if (screenRecordingGranted)
        triggerThumbnailPrefetch(switcherWindows().mid(0, switcherPrefetchLimit));
}

// Like `assign` but emits nothing, so `openSwitcher` can clear the query without triggering a
// rebuild and emit the signal itself.
bool TabStudioViewModel::assignSwitcherQuery(const QString &query)
{
    if (switcherQuery == query)
        return false;
    switcherQuery = query;
    return true;
}

void TabStudioViewModel::toggleSwitcherHUD()
{
    if (switcherVisible)
        dismissSwitcherVisuals();
    else
        openSwitcher(false, 0);
}

void TabStudioViewModel::stepSwitcherForward()
{
    // From a closed switcher, a step opens an option-held session with the first step already
    // applied.
    if (!switcherVisible) {
        openSwitcher(true, 1);
        return;
    }
    const int count = int(switcherWindows().size());
    // Wraps at the end; for example, with 3 windows index 2 steps to 0. A negative index or an
    // empty list resets to 0.
    setSelectedSwitcherIndex(count == 0 || selectedIndex < 0 ? 0 : (selectedIndex + 1) % count);
}

void TabStudioViewModel::stepSwitcherBackward()
{
    if (!switcherVisible) {
        openSwitcher(true, -1);
        return;
    }
    setSelectedSwitcherIndex(WindowCatalogEngine::previousIndex(selectedIndex, int(switcherWindows().size())));
}

void TabStudioViewModel::moveSwitcherSelection(int dx, int dy)
{
    const int count = int(switcherWindows().size());
    if (count == 0)
        return;
    // Grid layouts step vertically by one row of thumbnails, at least one and at most the window
    // count. Strips and docks are a single row, and the list is a single column.
    int columns = 1;
    switch (configValue.appearanceStyle) {
    case SwitcherAppearanceStyle::thumbnailGrid:
        columns = std::max(1, std::min(configValue.maxThumbnailsPerRow, count));
        break;
    case SwitcherAppearanceStyle::titleStrip:
    case SwitcherAppearanceStyle::iconDock:
        columns = count;
        break;
    case SwitcherAppearanceStyle::compactList:
        columns = 1;
        break;
    }
    // The double modulo keeps negative results in range because C++ `%` keeps the sign. For
    // example, with 4 columns and 10 windows, moving up from index 1 gives (1-4)%10 = -3, then
    // (-3+10)%10 = 7.
    setSelectedSwitcherIndex(((selectedIndex + dx + dy * columns) % count + count) % count);
}

void TabStudioViewModel::selectNumberShortcut(int number)
{
    // Numbers 1 to 9 pick the matching row only if that many windows are listed, and they commit
    // at once.
    if (!switcherVisible || number < 1 || number > 9 || number > switcherWindows().size())
        return;
    setSelectedSwitcherIndex(number - 1);
    commitSwitcherSelection();
}

void TabStudioViewModel::cycleSwitcherScope()
{
    // The next scope comes from `nextQuickScope`, and the list is rebuilt without keeping the
    // selected window.
    setSwitcherScope(WindowCatalogEngine::nextQuickScope(switcherScopeValue));
}

void TabStudioViewModel::setSwitcherScope(WindowScopeFilter scope)
{
    setSwitcherScopeValue(scope);
    rebuildSwitcherWindows(false);
}

void TabStudioViewModel::rebuildSwitcherWindows(bool preserveSelection)
{
    std::optional<QString> selectedID;
    // The selected window's id is read before the new list replaces the old one; afterwards the
    // index would refer to the new rows.
    if (preserveSelection) {
        if (const std::optional<TabWindowItem> selected = selectedSwitcherWindow())
            selectedID = selected->id;
    }
    const QList<TabWindowItem> list = WindowCatalogEngine::filterWindows(windows(),
        { .query = switcherQuery,
            .scope = switcherScopeValue,
            .activePID = anchorActivePID ? anchorActivePID : enumeratorService->activeApplicationPID(),
            .activeScreenIndex = anchorScreenIndex,
            .showMinimized = configValue.showMinimizedWindows,
            .showHidden = configValue.showHiddenApps,
            .minimizedOnly = false,
            .appBundleFilter = std::nullopt,
            .excludedBundleIDs = excludedBundleIDSet() });
    // The new list is published before the index is set, so the index is always checked against
    // the current rows.
    setSwitcherWindows(list);

    std::optional<int> kept;
    if (selectedID) {
        for (int i = 0; i < list.size(); ++i) {
            if (list[i].id == *selectedID) {
                kept = i;
                break;
            }
        }
    }
    // The selection follows the kept window's new row when it is still listed; otherwise the old
    // index is clamped to the new length.
    setSelectedSwitcherIndex(kept ? *kept : WindowCatalogEngine::clampSelection(selectedIndex, int(list.size())));
    if (switcherOverlayController)
        switcherOverlayController->updateLayoutIfVisible();
}

void TabStudioViewModel::commitSwitcherSelection()
{
    if (!switcherVisible)
        return;
    // The index is clamped before the window is read, in case the list shrank since it was set.
    const int clamped = WindowCatalogEngine::clampSelection(selectedIndex, int(switcherWindows().size()));
    setSelectedSwitcherIndex(clamped);
    const std::optional<TabWindowItem> chosen = selectedSwitcherWindow();
    // `chosen` is a copy taken before dismissal, and the overlay is closed before focus moves to
    // the window.
    dismissSwitcherVisuals();
    if (chosen)
        focusWindow(*chosen);
}

void TabStudioViewModel::selectAndCommitSwitcherWindow(const TabWindowItem &item)
{
    // Focuses the given window directly, without going through the selected index.
    dismissSwitcherVisuals();
    focusWindow(item);
}

void TabStudioViewModel::cancelSwitcher()
{
    dismissSwitcherVisuals();
}

void TabStudioViewModel::dismissSwitcherVisuals()
{
    // Monitors are stopped first so no polled release or key press can commit after dismissal. The
    // tap is then told the session ended, and the panel is ordered out only if one exists.
    stopFallbackSwitcherMonitors();
    setSwitcherVisible(false);
    setSwitcherOptionHeld(false);
    setSwitcherSearchVisible(false);
    tap->updateSwitcherState(false, false);
    if (switcherOverlayController && switcherOverlayController->hasPanel())
        switcherOverlayController->orderOutPanel();
}

void TabStudioViewModel::handleTapAction(AltTabTapAction action)
{
    using Case = AltTabTapAction::Case;
    // Commit and confirm both commit the selection. The close, minimize and quit actions apply to
    // the selected window and do nothing when none is selected.
    switch (action.kind) {
    case Case::stepForward:
        stepSwitcherForward();
        break;
    case Case::stepBackward:
        stepSwitcherBackward();
        break;
    case Case::commitSelection:
    case Case::confirmSelection:
        commitSwitcherSelection();
        break;
    case Case::cancel:
        dismissSwitcherVisuals();
        break;
    case Case::closeSelected:
        actOnSelectedWindow([this](const TabWindowItem &item) { closeWindow(item); });
        break;
    case Case::minimizeSelected:
        actOnSelectedWindow([this](const TabWindowItem &item) { minimizeWindow(item); });
        break;
    case Case::quitSelectedApp:
        actOnSelectedWindow([this](const TabWindowItem &item) { quitApp(item.pid, item.appName); });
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

void TabStudioViewModel::actOnSelectedWindow(const std::function<void(const TabWindowItem &)> &action)
{
    if (const std::optional<TabWindowItem> selected = selectedSwitcherWindow())
        action(*selected);
}

void TabStudioViewModel::startFallbackSwitcherMonitors(bool optionHeldSession)
{
    // Any earlier monitors are stopped first, so starting twice does not leave two polls or two
    // key monitors running.
    stopFallbackSwitcherMonitors();
    if (optionHeldSession)
        optionReleasePollTask.startAfter(scheduler, optionReleasePollInterval, [this] { pollOptionRelease(); });
    // The monitor holds a `QPointer` and passes keys through once the view model is gone.
    localKeyMonitor = eventMonitors.addLocalKeyDownMonitor([self = QPointer(this)](const KeyEvent &event) {
        return self ? self->handleSwitcherKeyDown(event) : KeyEventDisposition::pass;
    });
}

void TabStudioViewModel::pollOptionRelease()
{
    // The poll ends without rescheduling once the switcher is hidden or the session is no longer
    // option-held.
    if (!switcherVisible || !switcherOptionHeld)
        return;
    // While Option is still down the poll reschedules itself; the first poll that finds it
    // released commits the selection.
    if (displays.currentModifierFlags() & ModifierFlag::option) {
        optionReleasePollTask.startAfter(scheduler, optionReleasePollInterval, [this] { pollOptionRelease(); });
        return;
    }
    commitSwitcherSelection();
}

void TabStudioViewModel::stopFallbackSwitcherMonitors()
{
    optionReleasePollTask.cancel();
    localKeyMonitor.cancel();
}

KeyEventDisposition TabStudioViewModel::handleSwitcherKeyDown(const KeyEvent &event)
{
    // Only key-down events are handled, and only while the switcher is visible; everything else
    // passes through.
    if (!switcherVisible || event.type != KeyEventType::keyDown)
        return KeyEventDisposition::pass;
    // In a browsing session the search field has the keyboard: plain letters and digits are
    // typing, and only reach the switcher with Command or Option.
    const bool commandOrOption = event.has(ModifierFlag::command) || event.has(ModifierFlag::option);
    const bool lettersAct = switcherOptionHeld || commandOrOption;
    // Runs the action and swallows the key so it does not also reach the search field.
    const auto consumed = [](auto &&action) {
        action();
        return KeyEventDisposition::swallow;
    };

    switch (event.keyCode) {
    // The quit, close and minimize letters act only in option-held sessions or with Command or
    // Option held; otherwise they pass through as typing.
    case KeyCodes::q:
        if (!lettersAct)
            return KeyEventDisposition::pass;
        return consumed(
            [this] { actOnSelectedWindow([this](const TabWindowItem &item) { quitApp(item.pid, item.appName); }); });
    case KeyCodes::w:
        if (!lettersAct)
            return KeyEventDisposition::pass;
        return consumed([this] { actOnSelectedWindow([this](const TabWindowItem &item) { closeWindow(item); }); });
    case KeyCodes::m:
        if (!lettersAct)
            return KeyEventDisposition::pass;
        return consumed([this] { actOnSelectedWindow([this](const TabWindowItem &item) { minimizeWindow(item); }); });
    // Return and keypad Enter commit in every session.
    case KeyCodes::returnKey:
    case KeyCodes::keypadEnter:
        return consumed([this] { commitSwitcherSelection(); });
    case KeyCodes::grave:
        // The grave key needs an option-held session or the Option key itself; Command alone does
        // not cycle the scope.
        if (!switcherOptionHeld && !event.has(ModifierFlag::option))
            return KeyEventDisposition::pass;
        return consumed([this] { cycleSwitcherScope(); });
    // Escape and the arrow keys act in every session, even while the search field is shown.
    case KeyCodes::escape:
        return consumed([this] { dismissSwitcherVisuals(); });
    case KeyCodes::leftArrow:
        return consumed([this] { moveSwitcherSelection(-1, 0); });
    case KeyCodes::rightArrow:
        return consumed([this] { moveSwitcherSelection(1, 0); });
    case KeyCodes::downArrow:
        return consumed([this] { moveSwitcherSelection(0, 1); });
    case KeyCodes::upArrow:
        return consumed([this] { moveSwitcherSelection(0, -1); });
    default:
        break;
    }
    // Digits follow the same rule as the letters. Zero is not mapped, so it always passes through.
    if (const std::optional<int> digit = digitForKeyCode(event.keyCode)) {
        if (!lettersAct)
            return KeyEventDisposition::pass;
        return consumed([this, digit] { selectNumberShortcut(*digit); });
    }
    return KeyEventDisposition::pass;
}

} // namespace swivra
