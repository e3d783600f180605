/*
 * Exposes the studio window's operations to QML over the view model. It keeps its own list model
 * of explorer matches and a list of app-group maps. The list is rebuilt when the shared windows,
 * the configuration or any explorer filter changes, and the groups when the windows change.
 * Row-based actions look the row up in that list and pass the item on to the window actions. The
 * setters for switches, delay, grid, quality and style all write through services().updateConfig,
 * and raw strings from QML that do not parse are refused.
 */
#include "app/studio/StudioViewActions.h"

#include "app/viewmodel/StudioExplorer.h"
#include "app/viewmodel/StudioServices.h"
#include "app/viewmodel/StudioShared.h"
#include "app/viewmodel/StudioSwitcher.h"
#include "app/viewmodel/StudioToasts.h"
#include "app/viewmodel/StudioWindowActions.h"
#include "app/viewmodel/TabStudioViewModel.h"
#include "core/model/WindowCatalogEngine.h"
#include "kit/foundation/QuorMainThread.h"
#include "kit/foundation/QuorRawValue.h"
#include "kit/localization/QuorLanguage.h"
#include "kit/logging/QuorAppVersion.h"

#include <QMetaObject>
#include <cmath>

namespace swivra {

StudioViewActions::StudioViewActions(TabStudioViewModel &model, QObject *parent)
    : QObject(parent)
    , model(model)
    , explorerList(new TabWindowListModel(this))
{
    // Pointers are taken because connect needs sender objects, not references.
    StudioShared *shared = &model.shared();
    StudioExplorer *explorer = &model.explorer();
    connect(shared, &StudioShared::windowsChanged, this, [this] {
        rebuildExplorer();
        rebuildGroups();
    });
    // A configuration change rebuilds only the explorer list, not the groups. It re-emits
    // configChanged so QML reads config() again.
    connect(shared, &StudioShared::configChanged, this, [this] {
        rebuildExplorer();
        Q_EMIT configChanged();
    });
    // All four explorer filter signals lead to the same rebuild.
    for (auto signal : { &StudioExplorer::explorerSearchQueryChanged, &StudioExplorer::explorerScopeChanged,
             &StudioExplorer::explorerMinimizedOnlyChanged, &StudioExplorer::explorerSelectedAppBundleIDChanged })
        connect(explorer, signal, this, &StudioViewActions::rebuildExplorer);
    // An initial fill, so QML has data before any signal fires.
    rebuildExplorer();
    rebuildGroups();
}

QVariantMap StudioViewActions::config() const
{
    // Converted from JSON on every read, so QML gets a fresh map each time.
    return toJson(model.shared().config()).toVariantMap();
}

QString StudioViewActions::versionText() const
{
    return QStringLiteral("v") + QuorAppVersion::current().shortVersion;
}

void StudioViewActions::rebuildExplorer()
{
    QUOR_ASSERT_MAIN_THREAD();
    // The list model takes the full window list together with the filtered matches.
    explorerList->setMatches(model.shared().windows(), model.explorer().filteredExplorerMatches());
}

void StudioViewActions::rebuildGroups()
{
    // Each group becomes a map with four keys; count is the number of its windows.
    QVariantList next;
    for (const AppWindowGroup &group : model.explorer().appGroups())
        next.append(
            QVariantMap { { QStringLiteral("bundleID"), group.bundleID }, { QStringLiteral("appName"), group.appName },
                { QStringLiteral("pid"), group.pid }, { QStringLiteral("count"), int(group.windows.size()) } });
    // When a window change leaves the groups equal, no signal is emitted and QML does not redraw
    // the groups.
    if (next == groups)
        return;
    groups = next;
    Q_EMIT appGroupsChanged();
}

std::optional<TabWindowItem> StudioViewActions::explorerItem(int row) const
{
    // A row out of range, for example one that is stale after a rebuild, gives nullopt, so the
    // actions below do nothing.
    if (row < 0 || row >= explorerList->count())
        return std::nullopt;
    return explorerList->at(row);
}

void StudioViewActions::focusWindow(int row)
{
    if (const auto item = explorerItem(row))
        model.windowActions().focusWindow(*item);
}

void StudioViewActions::minimizeWindow(int row)
{
    if (const auto item = explorerItem(row))
        model.windowActions().minimizeWindow(*item);
}

void StudioViewActions::closeWindow(int row)
{
    if (const auto item = explorerItem(row))
        model.windowActions().closeWindow(*item);
}

void StudioViewActions::quitApp(int row)
{
    if (const auto item = explorerItem(row))
        model.windowActions().quitApp(item->pid, item->appName);
}

void StudioViewActions::resetExplorerFilters()
{
    StudioExplorer &explorer = model.explorer();
    // Back to the defaults: an empty query, all windows, minimized-only off and no app selected.
    explorer.setExplorerSearchQuery(QString());
    explorer.setExplorerScope(WindowScopeFilter::allWindows);
    explorer.setExplorerMinimizedOnly(false);
    explorer.setExplorerSelectedAppBundleID(std::nullopt);
}

void StudioViewActions::selectScope(const QString &scope)
{
    StudioExplorer &explorer = model.explorer();
    // Choosing a scope also clears minimized-only. Any string other than activeScreenOnly means
    // all windows.
    explorer.setExplorerMinimizedOnly(false);
    explorer.setExplorerScope(scope == QLatin1String("activeScreenOnly") ? WindowScopeFilter::activeScreenOnly
                                                                         : WindowScopeFilter::allWindows);
}

void StudioViewActions::toggleMinimizedOnly()
{
    StudioExplorer &explorer = model.explorer();
    explorer.setExplorerMinimizedOnly(!explorer.explorerMinimizedOnly());
}

void StudioViewActions::toggleAppFilter(const QString &bundleID)
{
    StudioExplorer &explorer = model.explorer();
    // Picking the selected app again clears the filter; any other bundle ID replaces it.
    if (explorer.explorerSelectedAppBundleID() == bundleID)
        explorer.setExplorerSelectedAppBundleID(std::nullopt);
    else
        explorer.setExplorerSelectedAppBundleID(bundleID);
}

void StudioViewActions::refreshWindows()
{
    model.shared().refreshWindows(true);
}

void StudioViewActions::recaptureThumbnails()
{
    // After the click has been handled, on the main thread.
    QMetaObject::invokeMethod(
        &model.shared(), [shared = &model.shared()] { shared->forceReloadThumbnails(); }, Qt::QueuedConnection);
}

void StudioViewActions::togglePreviewSwitcher()
{
    model.switcher().toggleSwitcherHUD();
}

void StudioViewActions::setLanguage(const QString &code)
{
    // An unknown code is ignored. A known one is set both on the shared model and as the global
    // current language.
    const std::optional<QuorLanguage> language = QuorLanguage::fromRawValue(code);
    if (!language)
        return;
    model.shared().setLanguage(*language);
    QuorLanguage::setCurrent(*language);
}

void StudioViewActions::setFeedbackSheetPresented(bool presented)
{
    // Emits only on an actual change.
    if (feedbackSheetPresented == presented)
        return;
    feedbackSheetPresented = presented;
    Q_EMIT feedbackSheetPresentedChanged();
}

bool StudioViewActions::setSwitch(const QString &field, bool on)
{
    // Maps the field name to a pointer to a bool member. Any name other than the five here returns
    // false and leaves the configuration untouched.
    bool SwivraConfig::*member = nullptr;
    if (field == QLatin1String("enableAltTabCapture"))
        member = &SwivraConfig::enableAltTabCapture;
    else if (field == QLatin1String("enableDockHoverPreview"))
        member = &SwivraConfig::enableDockHoverPreview;
    else if (field == QLatin1String("showMinimizedWindows"))
        member = &SwivraConfig::showMinimizedWindows;
    else if (field == QLatin1String("showHiddenApps"))
        member = &SwivraConfig::showHiddenApps;
    else if (field == QLatin1String("showNumberShortcuts"))
        member = &SwivraConfig::showNumberShortcuts;
    if (!member)
        return false;
    model.services().updateConfig([member, on](SwivraConfig &config) { config.*member = on; });
    return true;
}

void StudioViewActions::setDockHoverDelay(double milliseconds)
{
    // NaN and infinities are ignored. Clamping to ±1e9 keeps llround within range. For example,
    // 250.6 becomes 251 before SwivraConfig bounds it.
    if (!std::isfinite(milliseconds))
        return;
    const qint64 rounded = std::llround(std::clamp(milliseconds, -1e9, 1e9));
    model.services().updateConfig(
        [rounded](SwivraConfig &config) { config.dockHoverDelayMs = SwivraConfig::clampedDockHoverDelayMs(rounded); });
}

void StudioViewActions::setGridColumns(int columns)
{
    model.services().updateConfig([columns](SwivraConfig &config) { config.maxThumbnailsPerRow = columns; });
}

bool StudioViewActions::setThumbnailQuality(const QString &raw)
{
    const std::optional<ThumbnailQuality> quality = thumbnailQualityFromRawValue(raw);
    if (!quality)
        return false;
    // Returns false, with nothing written, when the raw string is not a known quality. The style
    // setter below works the same way.
    model.services().updateConfig([&quality](SwivraConfig &config) { config.thumbnailQuality = *quality; });
    return true;
}

bool StudioViewActions::setAppearanceStyle(const QString &raw)
{
    const std::optional<SwitcherAppearanceStyle> style = switcherAppearanceStyleFromRawValue(raw);
    if (!style)
        return false;
    model.services().updateConfig([&style](SwivraConfig &config) { config.appearanceStyle = *style; });
    return true;
}

QStringList StudioViewActions::appearanceStyles() const
{
    // The raw values QML offers as choices; styleTitle and styleSubtitle turn each one into text.
    return quorRawValues(allSwitcherAppearanceStyles());
}

QString StudioViewActions::styleTitle(const QString &raw) const
{
    const auto style = switcherAppearanceStyleFromRawValue(raw);
    // An unknown raw value gives an empty title.
    return style ? title(*style, model.shared().language()) : QString();
}

QString StudioViewActions::styleSubtitle(const QString &raw) const
{
    const auto style = switcherAppearanceStyleFromRawValue(raw);
    return style ? subtitle(*style, model.shared().language()) : QString();
}

QStringList StudioViewActions::thumbnailQualities() const
{
    return quorRawValues(allThumbnailQualities());
}

QString StudioViewActions::qualityTitle(const QString &raw) const
{
    const auto quality = thumbnailQualityFromRawValue(raw);
    return quality ? title(*quality, model.shared().language()) : QString();
}

void StudioViewActions::refreshPermissions()
{
    // After the refresh, a toast in the current language confirms it.
    model.services().refreshPermissions(false);
    model.toasts().showToast(
        model.shared().t(QStringLiteral("Permissions refreshed"), QStringLiteral("İzinler yenilendi")), false);
}

void StudioViewActions::openScreenRecordingSettings()
{
    model.services().openPermissionSettings(QuorSystemPermissionKind::screenRecording);
}

bool StudioViewActions::isExcluded(const QString &bundleID) const
{
    // The match ignores case, so a bundle ID in different case still counts as excluded.
    // toggleExcluded relies on this to choose between removing and adding.
    return model.shared().config().excludedBundleIDs.contains(bundleID, Qt::CaseInsensitive);
}

void StudioViewActions::toggleExcluded(const QString &bundleID)
{
    if (isExcluded(bundleID))
        model.services().removeExcludedBundleID(bundleID);
    else
        model.services().addExcludedBundleID(bundleID);
}

bool StudioViewActions::canExclude(const QString &text) const
{
    // Text that is empty or only whitespace cannot be excluded.
    return !text.trimmed().isEmpty();
}

} // namespace swivra
