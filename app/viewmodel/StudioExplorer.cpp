/*
 * Holds the window explorer's filter state: search text, scope, minimized-only flag and selected
 * application. From the shared window list it computes counts, app groups and the filtered windows
 * each time they are read, with no cache. It also builds the settings' list of regular running
 * applications, one per bundle ID and sorted by name. Each setter notifies through its own signal.
 * The shared part's windowsChanged is forwarded as windowCountsChanged so the counts follow each
 * new list.
 */
#include "app/viewmodel/StudioExplorer.h"

#include "app/viewmodel/StudioPropertyAssign.h"
#include "app/viewmodel/StudioShared.h"
#include "core/model/WindowCatalogEngine.h"
#include "core/services/WindowEnumeratorService.h"
#include "platform/Workspace.h"

#include <QCollator>
#include <QSet>
#include <algorithm>

namespace swivra {

StudioExplorer::StudioExplorer(StudioContext &context, QObject *parent)
    : QObject(parent)
    , context(context)
    , runningAppsList(new RunningAppListModel(this))
{
    // context.shared must already be set when this object is constructed, because it is used here.
    connect(context.shared, &StudioShared::windowsChanged, this, &StudioExplorer::windowCountsChanged);
}

void StudioExplorer::setExplorerSearchQuery(const QString &query)
{
    studioAssign(this, explorerQuery, query, &StudioExplorer::explorerSearchQueryChanged);
}

void StudioExplorer::setExplorerScope(WindowScopeFilter scope)
{
    studioAssign(this, explorerScopeValue, scope, &StudioExplorer::explorerScopeChanged);
}

void StudioExplorer::setExplorerScopeRawValue(const QString &raw)
{
    // An unknown raw value is ignored and the scope stays as it was.
    if (const std::optional<WindowScopeFilter> scope = windowScopeFilterFromRawValue(raw))
        setExplorerScope(*scope);
}

void StudioExplorer::setExplorerMinimizedOnly(bool minimizedOnly)
{
    studioAssign(this, explorerMinimizedOnlyValue, minimizedOnly, &StudioExplorer::explorerMinimizedOnlyChanged);
}

void StudioExplorer::setExplorerSelectedAppBundleID(const std::optional<QString> &bundleID)
{
    studioAssign(this, explorerSelectedApp, bundleID, &StudioExplorer::explorerSelectedAppBundleIDChanged);
}

QVariant StudioExplorer::explorerSelectedAppBundleIDVariant() const
{
    return explorerSelectedApp ? QVariant(*explorerSelectedApp) : QVariant();
}

void StudioExplorer::setExplorerSelectedAppBundleIDVariant(const QVariant &value)
{
    // A null or invalid variant clears the selection; any other value is read with toString.
    setExplorerSelectedAppBundleID(
        value.isNull() || !value.isValid() ? std::nullopt : std::optional<QString>(value.toString()));
}

int StudioExplorer::totalWindowCount() const
{
    return int(context.shared->windows().size());
}

int StudioExplorer::minimizedWindowCount() const
{
    const QList<TabWindowItem> &windows = context.shared->windows();
    return int(std::count_if(windows.begin(), windows.end(), [](const TabWindowItem &w) { return w.isMinimized; }));
}

int StudioExplorer::activeAppCount() const
{
    // Counts distinct pids, so several windows of one application count once.
    QSet<qint32> pids;
    for (const TabWindowItem &window : context.shared->windows())
        pids.insert(window.pid);
    return int(pids.size());
}

QList<AppWindowGroup> StudioExplorer::appGroups() const
{
    return WindowCatalogEngine::groupByApp(context.shared->windows());
}

QList<TabWindowItem> StudioExplorer::filteredExplorerWindows() const
{
    const QList<TabWindowItem> &windows = context.shared->windows();
    QList<TabWindowItem> result;
    // matchIndices returns positions into the shared list, and the windows are copied in that
    // order.
    for (const qsizetype position : filteredExplorerMatches())
        result.append(windows[position]);
    return result;
}

QList<qsizetype> StudioExplorer::filteredExplorerMatches() const
{
    QUOR_ASSERT_MAIN_THREAD();
    const StudioShared &shared = *context.shared;
    // Combines the explorer's state with the active application and screen from the enumerator,
    // and with the config's show flags and excluded bundle IDs.
    return explorerFilter.matchIndices(shared.windows(),
        { .query = explorerQuery,
            .scope = explorerScopeValue,
            .activePID = context.enumerator.activeApplicationPID(),
            .activeScreenIndex = context.enumerator.activeScreenIndex(),
            .showMinimized = shared.config().showMinimizedWindows,
            .showHidden = shared.config().showHiddenApps,
            .minimizedOnly = explorerMinimizedOnlyValue,
            .appBundleFilter = explorerSelectedApp,
            .excludedBundleIDs = shared.excludedBundleIDSet() });
}

void StudioExplorer::rebuildRunningAppsList()
{
    QUOR_ASSERT_MAIN_THREAD();
    const QString own = context.shared->ownBundleID();
    QSet<qint32> livePIDs;
    QSet<QString> seen;
    QList<RunningAppOption> options;
    for (const RunningApplication &application : context.workspace.runningApplications()) {
        // Only regular, non-terminated applications are considered. Their pids count as live even
        // when the checks below leave them out of the options.
        if (application.activationPolicy != RunningApplication::ActivationPolicy::regular || application.isTerminated)
            continue;
        livePIDs.insert(application.pid);
        const QString &bundleID = application.bundleIdentifier;
        // Empty bundle IDs and the app's own bundle ID are skipped. For a repeated bundle ID the
        // first application wins and later ones are dropped.
        if (bundleID.isEmpty() || bundleID == own || seen.contains(bundleID))
            continue;
        seen.insert(bundleID);
        options.append({ .bundleID = bundleID,
            .name = application.localizedName.isEmpty() ? bundleID : application.localizedName,
            .pid = application.pid });
    }
    // Receives every live pid, including those left out of the options.
    context.shared->pruneIconCache(livePIDs);

    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Names are compared case-insensitively. The stable sort keeps workspace order for names that
    // compare equal.
    std::stable_sort(options.begin(), options.end(), [&collator](const RunningAppOption &a, const RunningAppOption &b) {
        return collator.compare(a.name, b.name) < 0;
    });
    // runningAppsChanged fires only when the sorted list differs from the current one.
    if (runningAppsList->setItems(options))
        Q_EMIT runningAppsChanged();
}

} // namespace swivra
