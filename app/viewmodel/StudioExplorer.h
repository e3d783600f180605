#pragma once

#include "app/viewmodel/RunningAppListModel.h"
#include "app/viewmodel/RunningAppOption.h"
#include "app/viewmodel/StudioContext.h"
#include "core/model/AppWindowGroup.h"
#include "core/model/TabWindowItem.h"
#include "core/model/WindowCatalogEngine.h"
#include "core/model/WindowScopeFilter.h"

#include <QObject>
#include <QVariant>
#include <optional>

namespace swivra {

// The window explorer of the studio window: its search, scope, minimized-only switch and selected
// application, the running applications it offers as chips (and the settings offer for exclusion),
// and the lists and counts it derives from the shared window catalog.
//
// Main thread only.
class StudioExplorer final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString explorerSearchQuery READ explorerSearchQuery WRITE setExplorerSearchQuery NOTIFY
            explorerSearchQueryChanged)
    Q_PROPERTY(
        QString explorerScope READ explorerScopeRawValue WRITE setExplorerScopeRawValue NOTIFY explorerScopeChanged)
    Q_PROPERTY(bool explorerMinimizedOnly READ explorerMinimizedOnly WRITE setExplorerMinimizedOnly NOTIFY
            explorerMinimizedOnlyChanged)
    Q_PROPERTY(QVariant explorerSelectedAppBundleID READ explorerSelectedAppBundleIDVariant WRITE
            setExplorerSelectedAppBundleIDVariant NOTIFY explorerSelectedAppBundleIDChanged)
    Q_PROPERTY(RunningAppListModel *runningApps READ runningAppsModel NOTIFY runningAppsChanged)
    Q_PROPERTY(int totalWindowCount READ totalWindowCount NOTIFY windowCountsChanged)
    Q_PROPERTY(int minimizedWindowCount READ minimizedWindowCount NOTIFY windowCountsChanged)
    Q_PROPERTY(int activeAppCount READ activeAppCount NOTIFY windowCountsChanged)

public:
    // The counts follow the shared window list.
    StudioExplorer(StudioContext &context, QObject *parent);

    QString explorerSearchQuery() const { return explorerQuery; }
    void setExplorerSearchQuery(const QString &query);
    WindowScopeFilter explorerScope() const { return explorerScopeValue; }
    void setExplorerScope(WindowScopeFilter scope);
    bool explorerMinimizedOnly() const { return explorerMinimizedOnlyValue; }
    void setExplorerMinimizedOnly(bool minimizedOnly);
    std::optional<QString> explorerSelectedAppBundleID() const { return explorerSelectedApp; }
    void setExplorerSelectedAppBundleID(const std::optional<QString> &bundleID);
    const QList<RunningAppOption> &runningApps() const { return runningAppsList->items(); }
    RunningAppListModel *runningAppsModel() const { return runningAppsList; }

    int totalWindowCount() const;
    int minimizedWindowCount() const;
    int activeAppCount() const;
    QList<AppWindowGroup> appGroups() const;
    // Computed afresh on every read.
    QList<TabWindowItem> filteredExplorerWindows() const;
    // The same, as positions in the shared window list (nothing copied).
    QList<qsizetype> filteredExplorerMatches() const;

    // Lists the regular running applications, one per bundle identifier (never this one), sorted
    // by name, and prunes the icon cache to them.
    void rebuildRunningAppsList();

Q_SIGNALS:
    void explorerSearchQueryChanged();
    void explorerScopeChanged();
    void explorerMinimizedOnlyChanged();
    void explorerSelectedAppBundleIDChanged();
    void runningAppsChanged();
    void windowCountsChanged();

private:
    QString explorerScopeRawValue() const { return rawValue(explorerScopeValue); }
    void setExplorerScopeRawValue(const QString &raw);
    QVariant explorerSelectedAppBundleIDVariant() const;
    void setExplorerSelectedAppBundleIDVariant(const QVariant &value);

    StudioContext &context;
    QString explorerQuery;
    // Keeps the windows' folded texts between keystrokes; the list is refolded only when it changes.
    mutable WindowCatalogEngine::WindowFilter explorerFilter;
    WindowScopeFilter explorerScopeValue = WindowScopeFilter::allWindows;
    bool explorerMinimizedOnlyValue = false;
    std::optional<QString> explorerSelectedApp;
    RunningAppListModel *runningAppsList = nullptr;
};

} // namespace swivra
