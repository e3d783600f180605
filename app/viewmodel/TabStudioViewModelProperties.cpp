// The observable properties: each setter announces a change only when the value changes.
#include "app/overlays/AltTabOverlayController.h"
#include "app/viewmodel/TabStudioViewModel.h"

namespace swivra {

namespace {

// Compares with `==` and only then writes the field and emits the signal, which is invoked through
// a pointer to member of `owner`. It returns whether anything changed, so callers can chain extra
// work to a real change only.
template<typename T, typename Signal> bool assign(TabStudioViewModel *owner, T &field, const T &value, Signal signal)
{
    // Setting a property to the value it already holds emits nothing, so bindings are not
    // re-evaluated for no-op writes.
    if (field == value)
        return false;
    // The field is written before the signal is emitted, so slots that read the property back see
    // the new value.
    field = value;
    Q_EMIT(owner->*signal)();
    return true;
}

} // namespace

void TabStudioViewModel::setSelectedTab(TabStudioTab tab)
{
    assign(this, selectedTabValue, tab, &TabStudioViewModel::selectedTabChanged);
}

void TabStudioViewModel::setSelectedTabRawValue(const QString &raw)
{
    // A raw value that maps to no tab is ignored and the current selection stays as it is.
    if (const std::optional<TabStudioTab> tab = tabStudioTabFromRawValue(raw))
        setSelectedTab(*tab);
}

void TabStudioViewModel::setExplorerSearchQuery(const QString &query)
{
    assign(this, explorerQuery, query, &TabStudioViewModel::explorerSearchQueryChanged);
}

void TabStudioViewModel::setExplorerScope(WindowScopeFilter scope)
{
    assign(this, explorerScopeValue, scope, &TabStudioViewModel::explorerScopeChanged);
}

void TabStudioViewModel::setExplorerScopeRawValue(const QString &raw)
{
    // As with tabs, an unrecognised raw scope leaves the current scope unchanged.
    if (const std::optional<WindowScopeFilter> scope = windowScopeFilterFromRawValue(raw))
        setExplorerScope(*scope);
}

void TabStudioViewModel::setExplorerMinimizedOnly(bool minimizedOnly)
{
    assign(this, explorerMinimizedOnlyValue, minimizedOnly, &TabStudioViewModel::explorerMinimizedOnlyChanged);
}

void TabStudioViewModel::setExplorerSelectedAppBundleID(const std::optional<QString> &bundleID)
{
    // The comparison is on the optional, so a cleared selection (nullopt) and an empty string are
    // different values and switching between them emits the signal.
    assign(this, explorerSelectedApp, bundleID, &TabStudioViewModel::explorerSelectedAppBundleIDChanged);
}

QVariant TabStudioViewModel::explorerSelectedAppBundleIDVariant() const
{
    // No selected app is exposed to the views as a null QVariant rather than an empty string.
    return explorerSelectedApp ? QVariant(*explorerSelectedApp) : QVariant();
}

void TabStudioViewModel::setExplorerSelectedAppBundleIDVariant(const QVariant &value)
{
    // Null and invalid variants both clear the selection. Any other variant is stored as its
    // `toString()` form, even when that string is empty.
    setExplorerSelectedAppBundleID(
        value.isNull() || !value.isValid() ? std::nullopt : std::optional<QString>(value.toString()));
}

void TabStudioViewModel::setSwitcherSearchVisible(bool visible)
{
    assign(this, switcherSearchVisible, visible, &TabStudioViewModel::isSwitcherSearchVisibleChanged);
}

void TabStudioViewModel::setSwitcherSearchQuery(const QString &query)
{
    // Only a real query change refilters the switcher. It passes false, so the selected index is
    // clamped to the new list rather than following the previously selected window by id.
    if (assign(this, switcherQuery, query, &TabStudioViewModel::switcherSearchQueryChanged))
        rebuildSwitcherWindows(false);
}

void TabStudioViewModel::setSelectedSwitcherIndex(int index)
{
    assign(this, selectedIndex, index, &TabStudioViewModel::selectedSwitcherIndexChanged);
}

void TabStudioViewModel::setVersionLogsSheetPresented(bool presented)
{
    assign(this, versionLogsSheetPresented, presented, &TabStudioViewModel::isVersionLogsSheetPresentedChanged);
}

void TabStudioViewModel::setWindows(const QList<TabWindowItem> &list)
{
    // `setItems` returns false when the rows already match the new list, so `windowsChanged` fires
    // only when the visible rows actually change.
    if (windowsList->setItems(list))
        Q_EMIT windowsChanged();
}

void TabStudioViewModel::setSwitcherWindows(const QList<TabWindowItem> &list)
{
    if (switcherWindowsList->setItems(list))
        Q_EMIT switcherWindowsChanged();
}

void TabStudioViewModel::setDockPreviewWindows(const QList<TabWindowItem> &list)
{
    if (dockPreviewList->setItems(list))
        Q_EMIT dockPreviewWindowsChanged();
}

void TabStudioViewModel::setSwitcherVisible(bool visible)
{
    assign(this, switcherVisible, visible, &TabStudioViewModel::isSwitcherVisibleChanged);
}

void TabStudioViewModel::setSwitcherOptionHeld(bool held)
{
    assign(this, switcherOptionHeld, held, &TabStudioViewModel::isSwitcherOptionHeldChanged);
}

void TabStudioViewModel::setSwitcherScopeValue(WindowScopeFilter scope)
{
    assign(this, switcherScopeValue, scope, &TabStudioViewModel::switcherScopeChanged);
}

void TabStudioViewModel::setActiveDockTarget(const std::optional<DockHoverTarget> &target)
{
    assign(this, dockTarget, target, &TabStudioViewModel::activeDockTargetChanged);
}

QVariant TabStudioViewModel::activeDockTargetVariant() const
{
    // With no dock target the views receive a null QVariant; otherwise they get a copy of the
    // target wrapped in a variant.
    return dockTarget ? QVariant::fromValue(*dockTarget) : QVariant();
}

void TabStudioViewModel::setAccessibilityGranted(bool granted)
{
    assign(this, accessibilityGranted, granted, &TabStudioViewModel::hasAccessibilityPermissionChanged);
}

void TabStudioViewModel::setScreenRecordingGranted(bool granted)
{
    assign(this, screenRecordingGranted, granted, &TabStudioViewModel::hasScreenRecordingPermissionChanged);
}

void TabStudioViewModel::setTapActive(bool active)
{
    // Both this setter and `setCarbonFallbackActive` also emit `optionTabAvailabilityChanged`
    // after a real change, so anything bound to it re-reads when either flag moves.
    if (assign(this, tapActive, active, &TabStudioViewModel::isAltTabTapActiveChanged))
        Q_EMIT optionTabAvailabilityChanged();
}

void TabStudioViewModel::setCarbonFallbackActive(bool active)
{
    if (assign(this, carbonFallbackActive, active, &TabStudioViewModel::isCarbonAltTabFallbackActiveChanged))
        Q_EMIT optionTabAvailabilityChanged();
}

void TabStudioViewModel::setTapBlockedDespiteAX(bool blocked)
{
    assign(this, tapBlockedDespiteAX, blocked, &TabStudioViewModel::tapCreationBlockedDespiteAXChanged);
}

void TabStudioViewModel::setDockHoverActive(bool active)
{
    assign(this, dockHoverActive, active, &TabStudioViewModel::isDockHoverActiveChanged);
}

void TabStudioViewModel::setLaunchAtLogin(bool enabled)
{
    assign(this, launchAtLoginValue, enabled, &TabStudioViewModel::launchAtLoginChanged);
}

void TabStudioViewModel::setConfigValue(const SwivraConfig &config)
{
    assign(this, configValue, config, &TabStudioViewModel::configChanged);
}

QVariant TabStudioViewModel::toastMessageVariant() const
{
    return toastText ? QVariant(*toastText) : QVariant();
}

void TabStudioViewModel::storeThumbnails(const QHash<QString, QImage> &images)
{
    // An empty batch returns early without bumping the revision, so views are not told to reload
    // when nothing arrived.
    if (images.isEmpty())
        return;
    // Entries in the batch overwrite cached images with the same key. Keys absent from the batch
    // keep their earlier images.
    for (auto it = images.begin(); it != images.end(); ++it)
        thumbnailImages.insert(it.key(), it.value());
    // The revision rises once per stored batch, giving views a changing value to notice even when
    // only existing keys were overwritten.
    ++thumbnailRevision;
    Q_EMIT thumbnailsChanged();
}

} // namespace swivra
