/*
 * Lists the desktop's windows for the switcher from two sources. captureCGContext reads the window
 * server's list on the main thread, together with snapshots of the filtered applications and the
 * displays. fetchAXWindowsForSingleApp reads one application's accessibility windows.
 * enumerateWindows does both inline. enumerateWindowsAsync hands the accessibility reads to the
 * executor, a bounded number of applications at a time, tracked by a shared ConcurrentRun, and
 * always answers later on the main thread. enumerateWindowsFastCGOnly skips accessibility. Every
 * path ends in finish, which deduplicates and applies the most-recently-used order. Accessibility
 * is read only with the permission granted and at least one application left after filtering.
 */
#include "core/services/WindowEnumeratorService.h"

#include "core/model/WindowCatalogEngine.h"
#include "core/services/AXReadSession.h"
#include "core/services/AXWindowHelpers.h"
#include "core/services/FiniteGeometry.h"
#include "kit/foundation/QuorMainThread.h"
#include "platform/Accessibility.h"
#include "platform/AccessibilityNames.h"
#include "platform/DesktopPlatform.h"
#include "platform/Displays.h"
#include "platform/Permissions.h"
#include "platform/WindowServer.h"
#include "platform/Workspace.h"

#include <QHashFunctions>
#include <algorithm>

namespace swivra {

// Windows with exactly one of these titles are skipped in both sources.
const QStringList &WindowEnumeratorService::ignoredOverlayTitles()
{
    static const QStringList titles {
        QStringLiteral("Swivra Switcher"),
        QStringLiteral("Swivra Switcher Overlay"),
        QStringLiteral("Swivra Dock Preview"),
    };
    return titles;
}

WindowEnumeratorService::WindowEnumeratorService(
    DesktopPlatform &platform, Scheduler &scheduler, Executor &accessibilityExecutor)
    : ports { platform.windowServer(), platform.workspace(), platform.displays(), platform.accessibility(),
        platform.permissions() }
    , scheduler(scheduler)
    , accessibilityExecutor(accessibilityExecutor)
{
    // The Dock's identifier joins the system set, so its windows are filtered like those of any
    // other system application.
    const DesktopFacts facts = platform.facts();
    systemBundleIDs = facts.systemBundleIdentifiers;
    if (facts.dockBundleIdentifier)
        systemBundleIDs.insert(*facts.dockBundleIdentifier);
    // Used whenever the workspace reports an empty bundle identifier for this process.
    fallbackOwnBundleID = facts.ownBundleIdentifier;
}

bool WindowEnumeratorService::isSystemApplication(const QString &bundleIdentifier) const
{
    // An application without a bundle identifier is never treated as a system one.
    return !bundleIdentifier.isEmpty() && systemBundleIDs.contains(bundleIdentifier);
}

WindowEnumeratorService::~WindowEnumeratorService() = default;

int WindowEnumeratorService::resolveScreenIndex(
    const QRectF &quartzRect, double primaryHeight, const QList<ScreenSnapshot> &screens)
{
    // Both an empty rect and a centre that lies on no screen give index 0, the same answer as the
    // first screen.
    if (screens.isEmpty() || quartzRect.isEmpty())
        return 0;
    // Window bounds are in the top-left space and screen frames in the bottom-left one, so the
    // centre is flipped. Example: a centre at y = 100 with a primary height of 1080 becomes y =
    // 980.
    const QPointF centre = ScreenGeometry::flipped(quartzRect.center(), primaryHeight);
    for (const ScreenSnapshot &screen : screens) {
        if (ScreenGeometry::containsPoint(screen.frame, centre))
            return screen.index;
    }
    return 0;
}

EnumerationContext WindowEnumeratorService::captureCGContext(
    const QSet<QString> &excludedBundleIDs, bool excludeOwnApp, std::optional<qint32> filterPID) const
{
    const qint32 ownPID = ports.workspace.ownProcessIdentifier();
    QString ownBundleID = ports.workspace.ownBundleIdentifier();
    if (ownBundleID.isEmpty())
        ownBundleID = fallbackOwnBundleID;
    const auto frontmost = ports.workspace.frontmostApplication();
    const qint32 frontmostPID = frontmost ? frontmost->pid : 0;

    // Exclusions match case-insensitively; both sides are lowered before comparing.
    QSet<QString> excluded;
    for (const QString &id : excludedBundleIDs)
        excluded.insert(id.toLower());

    EnumerationContext context;
    QSet<qint32> seenPIDs;
    for (const RunningApplication &app : ports.workspace.runningApplications()) {
        // Filters in order: regular and alive, the optional pid filter, system applications, this
        // program itself (by pid or bundle identifier), then the caller's exclusions.
        if (app.activationPolicy != RunningApplication::ActivationPolicy::regular || app.isTerminated)
            continue;
        if (filterPID && app.pid != *filterPID)
            continue;
        if (isSystemApplication(app.bundleIdentifier))
            continue;
        if (excludeOwnApp && (app.pid == ownPID || (!ownBundleID.isEmpty() && app.bundleIdentifier == ownBundleID)))
            continue;
        if (!app.bundleIdentifier.isEmpty() && excluded.contains(app.bundleIdentifier.toLower()))
            continue;
        // A workspace that lists a pid twice would otherwise read that application twice.
        if (seenPIDs.contains(app.pid))
            continue;
        seenPIDs.insert(app.pid);
        context.apps << RunningAppSnapshot {
            .pid = app.pid,
            .appName = app.localizedName.isEmpty() ? app.bundleIdentifier : app.localizedName,
            .bundleID = app.bundleIdentifier,
            .isHidden = app.isHidden,
            .isActive = frontmost.has_value() && app.pid == frontmostPID,
        };
    }

    // A screen's index is its position in the cleaned list; the primary height comes from the same
    // list, and defaults to 1080 when it is empty.
    const QList<DisplayScreen> displays = FiniteGeometry::cleaned(ports.displays.screens());
    for (qsizetype i = 0; i < displays.size(); ++i)
        context.screens << ScreenSnapshot { .index = int(i), .frame = displays[i].frame };
    context.primaryHeight = ScreenGeometry::primaryHeight(displays);

    const auto entries = ports.windowServer.copyWindowList(WindowServer::ListOption::allWindows);
    // When the list cannot be read, the context keeps its applications and screens but has no
    // server windows; the asynchronous path still reads accessibility.
    if (!entries)
        return context;
    for (qsizetype i = 0; i < entries->size(); ++i) {
        const WindowServerEntry &entry = entries->at(i);
        if (!entry.ownerPID)
            continue;
        // Only windows of applications kept above survive.
        const RunningAppSnapshot *app = context.app(*entry.ownerPID);
        if (!app)
            continue;
        // A missing layer or alpha is accepted. The negated comparisons here and on the size also
        // reject NaN, since every comparison with NaN is false.
        if (entry.layer && *entry.layer != 0)
            continue;
        if (entry.alpha && !(*entry.alpha > minimumWindowAlpha))
            continue;
        const QRectF bounds = FiniteGeometry::cleaned(entry.bounds.value_or(QRectF()));
        if (!(bounds.width() >= minimumWindowWidth) || !(bounds.height() >= minimumWindowHeight))
            continue;
        const QString title = entry.name.value_or(QString());
        if (ignoredOverlayTitles().contains(title))
            continue;
        // Window number 0 never reaches the list, which leaves 0 to mark the accessibility records
        // built further down.
        if (!entry.windowNumber || *entry.windowNumber == 0)
            continue;

        // A missing on-screen flag counts as on screen.
        const bool onScreen = entry.isOnScreen.value_or(true);
        // Minimized is inferred: off screen, application not hidden, titled, and a top edge no
        // higher than minimizedBottomEdgeMargin above the bottom of the primary display.
        const bool minimized = !onScreen && !app->isHidden && !title.isEmpty()
            && bounds.y() >= context.primaryHeight - minimizedBottomEdgeMargin;
        context.windows << TabWindowItem({
            .windowNumber = *entry.windowNumber,
            .pid = app->pid,
            .appName = app->appName,
            .bundleID = app->bundleID,
            .title = title,
            .bounds = bounds,
            .isMinimized = minimized,
            .isHidden = app->isHidden,
            .isActiveApp = app->isActive,
            .screenIndex = resolveScreenIndex(bounds, context.primaryHeight, context.screens),
            .lastFocusedOrder = int(std::min<qsizetype>(i, std::numeric_limits<int>::max())),
        });
    }
    return context;
}

namespace {

// Example: a hash of −5 gives 5. For the most negative value, subtracting its unsigned form from
// zero yields 2^63 without signed overflow.
quint64 titleHashMagnitude(const QString &title)
{
    // The same string hash the record's own identity rule uses; its magnitude is taken without
    // negating the most negative value, which has no positive counterpart.
    const auto hash = static_cast<qint64>(qHash(title));
    return hash < 0 ? 0 - static_cast<quint64>(hash) : static_cast<quint64>(hash);
}

// An empty subrole is also accepted, by the caller's test.
bool isListedSubrole(const QString &subrole)
{
    return subrole == AccessibilitySubrole::standardWindow || subrole == AccessibilitySubrole::dialog
        || subrole == AccessibilitySubrole::floatingWindow;
}

} // namespace

QList<TabWindowItem> WindowEnumeratorService::fetchAXWindowsForSingleApp(Accessibility &accessibility,
    const RunningAppSnapshot &app, const QList<ScreenSnapshot> &screens, double primaryHeight)
{
    const AXWindowHelpers helpers(accessibility);
    const QList<AccessibilityElement> windows = helpers.copyWindows(app.pid);
    AXReadSession session(accessibility);
    QList<TabWindowItem> records;
    // Reading stops once the session reports the application hung; the windows after that one are
    // not read.
    for (qsizetype i = 0; i < windows.size() && !session.applicationHung(); ++i) {
        const AccessibilityElement &window = windows[i];
        accessibility.setMessagingTimeout(window, AXWindowHelpers::elementMessagingTimeout);
        // A window closed since the list was read answers invalidElement and is left out.
        bool gone = false;
        // Once a read answers invalidElement, the remaining reads of that window return the same
        // failure without asking the application.
        auto read = [&](QLatin1StringView attribute) {
            AccessibilityReply reply = gone ? AccessibilityReply::failure(AccessibilityStatus::invalidElement)
                                            : session.read(window, attribute);
            gone = gone || reply.status() == AccessibilityStatus::invalidElement;
            return reply;
        };

        const auto role = AXWindowHelpers::stringFrom(read(AccessibilityAttribute::role));
        // A missing role is accepted; only a present role other than window is skipped.
        if (gone || (role && *role != AccessibilityRole::window))
            continue;
        const QString subrole = AXWindowHelpers::stringFrom(read(AccessibilityAttribute::subrole)).value_or(QString());
        if (gone || (!subrole.isEmpty() && !isListedSubrole(subrole)))
            continue;
        const QString title = AXWindowHelpers::stringFrom(read(AccessibilityAttribute::title)).value_or(QString());
        if (gone || ignoredOverlayTitles().contains(title))
            continue;
        // An unreadable minimized state counts as not minimized.
        const bool minimized = AXWindowHelpers::boolFrom(read(AccessibilityAttribute::minimized)).value_or(false);
        const auto position = AXWindowHelpers::pointFrom(read(AccessibilityAttribute::position));
        const auto size = AXWindowHelpers::sizeFrom(read(AccessibilityAttribute::size));
        // What a hung application answered before it stopped is kept; the window it hung on is not.
        if (gone || session.applicationHung())
            continue;
        // A missing position or size gives an empty rect. A visible window then fails the size
        // check, while a minimized one is kept with empty bounds.
        const QRectF bounds = FiniteGeometry::frame(position, size).value_or(QRectF());
        if (!minimized && (!(bounds.width() >= minimumWindowWidth) || !(bounds.height() >= minimumWindowHeight)))
            continue;

        // The index is the window's position in the accessibility list, skipped windows included.
        // Example: pid 412, index 2 and title hash magnitude h give the id "ax-412-2-h".
        const int index = int(i);
        records << TabWindowItem({
            .id = QStringLiteral("ax-") + QString::number(app.pid) + u'-' + QString::number(index) + u'-'
                + QString::number(titleHashMagnitude(title)),
            .windowNumber = 0,
            .pid = app.pid,
            .appName = app.appName,
            .bundleID = app.bundleID,
            .title = title,
            .bounds = bounds,
            .isMinimized = minimized,
            .isHidden = app.isHidden,
            .isActiveApp = app.isActive,
            .screenIndex = resolveScreenIndex(bounds, primaryHeight, screens),
            .lastFocusedOrder = accessibilityOrderBase + index,
            .axWindowIndex = index,
        });
    }
    return records;
}

// Shared by the executor callbacks of one asynchronous read; callbacks touch it only on the main
// thread. nextApp is the next application to submit, running counts reads in flight and records
// collects the results.
struct WindowEnumeratorService::ConcurrentRun
{
    Accessibility *accessibility = nullptr;
    Executor *executor = nullptr;
    LifetimeGuard::Watch serviceLifetime;
    QList<RunningAppSnapshot> apps;
    QList<ScreenSnapshot> screens;
    double primaryHeight = ScreenGeometry::defaultPrimaryHeight;
    int width = 1;
    CancellationToken token;
    Completion completion;

    qsizetype nextApp = 0;
    int running = 0;
    QList<TabWindowItem> records;
};

void WindowEnumeratorService::fetchAXWindowsConcurrently(const QList<RunningAppSnapshot> &apps,
    const QList<ScreenSnapshot> &screens, double primaryHeight, int maxConcurrent, CancellationToken token,
    Completion completion)
{
    auto run = std::make_shared<ConcurrentRun>();
    run->accessibility = &ports.accessibility;
    run->executor = &accessibilityExecutor;
    run->serviceLifetime = lifetime.watch();
    run->apps = apps;
    run->screens = screens;
    run->primaryHeight = primaryHeight;
    // At least one read runs at a time, even for a zero or negative request.
    run->width = std::max(maxConcurrent, 1);
    run->token = std::move(token);
    run->completion = std::move(completion);
    // An empty list still answers through the scheduler, and not at all once cancelled or after
    // the service is gone.
    if (apps.isEmpty()) {
        // Still asynchronous, like every other answer of this operation.
        scheduler.post([run] {
            if (!run->token.isCancelled() && run->serviceLifetime.isAlive())
                run->completion({});
        });
        return;
    }
    startNextReads(run);
}

void WindowEnumeratorService::startNextReads(const std::shared_ptr<ConcurrentRun> &run)
{
    // Fills the free slots up to width. After cancellation nothing more is submitted, so the run
    // can complete only if every application had already been submitted.
    while (run->running < run->width && run->nextApp < run->apps.size() && !run->token.isCancelled()) {
        // Copied, together with the screens and the primary height, because the work runs on the
        // executor's thread; only the accessibility port is shared.
        const RunningAppSnapshot app = run->apps[run->nextApp++];
        ++run->running;
        Accessibility *accessibility = run->accessibility;
        run->executor->submit(
            run->token,
            [accessibility, app, screens = run->screens, primaryHeight = run->primaryHeight] {
                return fetchAXWindowsForSingleApp(*accessibility, app, screens, primaryHeight);
            },
            [run](QList<TabWindowItem> records) {
                // Delivered on the main thread, one application at a time.
                if (!run->serviceLifetime.isAlive())
                    return;
                // The freed slot is refilled before the completion test, so running counts the new
                // read and the completion fires only once nothing is pending or left. Example:
                // width 2 and three applications: the first answer starts the third read, and only
                // the last answer completes.
                --run->running;
                // Records arrive in the order the reads finish; finish establishes the final
                // order.
                run->records += records;
                startNextReads(run);
                if (run->running == 0 && run->nextApp >= run->apps.size())
                    run->completion(std::move(run->records));
            });
    }
}

QList<TabWindowItem> WindowEnumeratorService::finish(QList<TabWindowItem> windows, const TabMRUState &mruState) const
{
    // Duplicates are removed before the MRU order is applied.
    return WindowCatalogEngine::applyMRUOrder(
        WindowCatalogEngine::deduplicate(windows), mruState.windowIDs, mruState.appPIDs);
}

void WindowEnumeratorService::enumerateWindowsAsync(
    const Request &request, CancellationToken token, Completion completion)
{
    QUOR_ASSERT_MAIN_THREAD();
    EnumerationContext context = captureCGContext(request.excludedBundleIDs, request.excludeOwnApp, request.filterPID);
    // The server windows are copied into the callback. It checks the token and the service's
    // lifetime before using this.
    auto deliver
        = [this, alive = lifetime.watch(), token, completion = std::move(completion), serverWindows = context.windows,
              mruState = request.mruState](QList<TabWindowItem> accessibilityWindows) {
              if (token.isCancelled() || !alive.isAlive())
                  return;
              completion(finish(serverWindows + accessibilityWindows, mruState));
          };
    if (!context.apps.isEmpty() && ports.permissions.isAccessibilityTrusted(false)) {
        fetchAXWindowsConcurrently(
            context.apps, context.screens, context.primaryHeight, maxConcurrentApplications, token, std::move(deliver));
        return;
    }
    // Without accessibility the answer is the server windows alone, still posted, so the
    // completion never runs before this call returns.
    scheduler.post([deliver = std::move(deliver)]() mutable { deliver({}); });
}

QList<TabWindowItem> WindowEnumeratorService::enumerateWindowsFastCGOnly(const Request &request) const
{
    QUOR_ASSERT_MAIN_THREAD();
    // The request's pid filter is not applied on this path.
    const EnumerationContext context = captureCGContext(request.excludedBundleIDs, request.excludeOwnApp, std::nullopt);
    return finish(context.windows, request.mruState);
}

QList<TabWindowItem> WindowEnumeratorService::enumerateWindows(const Request &request) const
{
    QUOR_ASSERT_MAIN_THREAD();
    const EnumerationContext context = captureCGContext(request.excludedBundleIDs, request.excludeOwnApp, std::nullopt);
    QList<TabWindowItem> windows = context.windows;
    // Reads one application after another on the main thread; each window read can block up to its
    // messaging time-out.
    if (!context.apps.isEmpty() && ports.permissions.isAccessibilityTrusted(false)) {
        for (const RunningAppSnapshot &app : context.apps)
            windows += fetchAXWindowsForSingleApp(ports.accessibility, app, context.screens, context.primaryHeight);
    }
    return finish(windows, request.mruState);
}

std::optional<qint32> WindowEnumeratorService::activeApplicationPID() const
{
    QUOR_ASSERT_MAIN_THREAD();
    const auto frontmost = ports.workspace.frontmostApplication();
    return frontmost ? std::optional<qint32>(frontmost->pid) : std::nullopt;
}

int WindowEnumeratorService::activeScreenIndex() const
{
    QUOR_ASSERT_MAIN_THREAD();
    // The pointer and the screen frames share the bottom-left space, so no flip is needed. The
    // answer is a position in the cleaned list, 0 when no screen holds the pointer.
    const QPointF pointer = ports.displays.pointerLocation();
    const QList<DisplayScreen> screens = FiniteGeometry::cleaned(ports.displays.screens());
    for (qsizetype i = 0; i < screens.size(); ++i) {
        if (ScreenGeometry::containsPoint(screens[i].frame, pointer))
            return int(i);
    }
    return 0;
}

} // namespace swivra
