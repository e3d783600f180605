#pragma once

#include "core/async/CancellationToken.h"
#include "core/async/Executor.h"
#include "core/async/LifetimeGuard.h"
#include "core/async/Scheduler.h"
#include "core/model/TabMRUState.h"
#include "core/model/TabWindowItem.h"
#include "core/services/EnumerationContext.h"

#include <QList>
#include <QSet>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace swivra {

class Accessibility;
class DesktopPlatform;
class Displays;
class Permissions;
class WindowServer;
class Workspace;

// Builds the window list every view shows: the window server's windows (numbers, stacking order,
// frames) together with each application's accessibility windows (minimized state, titles, and
// windows the server does not list), folded into one record per window and ordered by recency.
//
// Main thread: every operation except the accessibility reads of the asynchronous enumeration,
// which run on the given executor, at most eight applications at a time, each on its own
// application's elements only. The desktop's ports must outlive the service and any read it
// started; its facts are read once, when the service is made.
class WindowEnumeratorService
{
public:
    // This system's own panels, by exact window title.
    static const QStringList &ignoredOverlayTitles();

    static constexpr double minimumWindowWidth = 60;
    static constexpr double minimumWindowHeight = 44;
    static constexpr double minimumWindowAlpha = 0.01;
    // A window off screen whose top edge lies this close to the bottom of the primary display is
    // taken as minimized.
    static constexpr double minimizedBottomEdgeMargin = 20;
    static constexpr int maxConcurrentApplications = 8;
    // Accessibility-only windows rank after every window-server window before recency ordering.
    static constexpr int accessibilityOrderBase = 10000;

    // The arguments of the enumerations, named as a call reads.
    struct Request
    {
        // Compared ignoring letter case.
        QSet<QString> excludedBundleIDs;
        TabMRUState mruState;
        // Leave out this process's own windows.
        bool excludeOwnApp = true;
        // Only this application's windows (the asynchronous enumeration only).
        std::optional<qint32> filterPID;
    };

    using Completion = std::function<void(QList<TabWindowItem>)>;

    // `accessibilityExecutor` runs the per-application reads; it should offer at least
    // maxConcurrentApplications threads, as the service never runs more at once. The windows of
    // the desktop's Dock and system applications (its facts) never count.
    WindowEnumeratorService(DesktopPlatform &platform, Scheduler &scheduler, Executor &accessibilityExecutor);
    ~WindowEnumeratorService();
    WindowEnumeratorService(const WindowEnumeratorService &) = delete;
    WindowEnumeratorService &operator=(const WindowEnumeratorService &) = delete;

    // The full list: window server and, with the accessibility permission, every candidate
    // application's accessibility windows; deduplicated and ordered by recency. `completion` runs
    // later on the main thread; it never runs once `token` is cancelled or the service is gone.
    void enumerateWindowsAsync(const Request &request, CancellationToken token, Completion completion);
    // The window server's windows alone, at once (the pid filter does not apply).
    QList<TabWindowItem> enumerateWindowsFastCGOnly(const Request &request) const;
    // As the asynchronous form without a pid filter, reading one application after another on
    // the calling thread.
    QList<TabWindowItem> enumerateWindows(const Request &request) const;

    // The frontmost application's pid; absent when there is none. Any thread.
    std::optional<qint32> activeApplicationPID() const;
    // The first display whose frame holds the pointer, else 0.
    int activeScreenIndex() const;

    // The window-server pass: the candidate applications, the displays and the listed windows.
    EnumerationContext captureCGContext(
        const QSet<QString> &excludedBundleIDs, bool excludeOwnApp, std::optional<qint32> filterPID) const;
    // The display holding the centre of a window frame (top-left origin), else 0.
    static int resolveScreenIndex(const QRectF &quartzRect, double primaryHeight, const QList<ScreenSnapshot> &screens);
    // The accessibility windows of one application, in its own order. Any thread.
    static QList<TabWindowItem> fetchAXWindowsForSingleApp(Accessibility &accessibility, const RunningAppSnapshot &app,
        const QList<ScreenSnapshot> &screens, double primaryHeight);
    // The accessibility windows of many applications, read on the executor with at most
    // `maxConcurrent` applications at once; each application's records arrive together, in the
    // order the reads finished. Cancelling `token` starts no further reads and drops the result.
    void fetchAXWindowsConcurrently(const QList<RunningAppSnapshot> &apps, const QList<ScreenSnapshot> &screens,
        double primaryHeight, int maxConcurrent, CancellationToken token, Completion completion);

private:
    struct ConcurrentRun;
    static void startNextReads(const std::shared_ptr<ConcurrentRun> &run);
    QList<TabWindowItem> finish(QList<TabWindowItem> windows, const TabMRUState &mruState) const;

    struct Ports
    {
        WindowServer &windowServer;
        Workspace &workspace;
        Displays &displays;
        Accessibility &accessibility;
        Permissions &permissions;
    };

    // Whether an application's windows are the desktop's own (the Dock, system agents).
    bool isSystemApplication(const QString &bundleIdentifier) const;

    Ports ports;
    // The desktop's system applications, the Dock among them.
    QSet<QString> systemBundleIDs;
    // This process's bundle identifier when the workspace reports none.
    QString fallbackOwnBundleID;
    Scheduler &scheduler;
    Executor &accessibilityExecutor;
    // Continuations watch it: once the service is gone they do nothing.
    LifetimeGuard lifetime;
};

} // namespace swivra
