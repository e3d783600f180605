/*
 * Answers application queries and carries out actions (activate, hide, unhide, terminate) from the
 * session's latest snapshot and the grouping of its windows into applications. Actions are only
 * requests sent through the session, so their effect shows in a later snapshot; a hide is
 * therefore also remembered in `hiddenPids`. A state listener compares the frontmost pid of the
 * old and new states and posts any change through the scheduler to the activation observers.
 * `hiddenPids` and the three observer maps are guarded by `lock`, and no handler is ever called
 * while it is held.
 */
#include "backends/x11/X11Workspace.h"

#include "backends/x11/X11Session.h"
#include "core/async/Scheduler.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMimeDatabase>
#include <QThread>

namespace swivra {

namespace {
// Theme icons are pixmaps: only the GUI thread of a GUI application may draw them.
bool canDrawIcons()
{
    // `qobject_cast` gives null for a plain QCoreApplication, so a console application never draws
    // icons.
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}
} // namespace

X11Workspace::X11Workspace(
    X11Session &session, const X11Applications &applications, const X11DesktopEntries &entries, Scheduler &scheduler)
    : session(session)
    , applications(applications)
    , entries(entries)
    , scheduler(scheduler)
{
    listenerId = session.addStateListener(
        [this](const X11DesktopState &previous, const X11DesktopState &current) { stateChanged(previous, current); });
    // Without an application instance no will-terminate handler is ever called.
    if (auto *app = QCoreApplication::instance()) {
        quitConnection = QObject::connect(app, &QCoreApplication::aboutToQuit, app, [this] {
            // Handlers are copied under the lock and then called without it, so a handler may
            // subscribe or unsubscribe without deadlocking on the non-recursive mutex. They run in
            // hash order, not in subscription order.
            QList<std::function<void()>> handlers;
            {
                QMutexLocker locker(&lock);
                handlers = willTerminateObservers.values();
            }
            for (const auto &handler : std::as_const(handlers))
                handler();
        });
    }
}

X11Workspace::~X11Workspace()
{
    *alive = false;
    QObject::disconnect(quitConnection);
    // After this no new activation task is posted; a task already queued checks the weak pointer
    // to `alive` before it touches the workspace.
    session.removeListener(listenerId);
}

// For a pid hidden through `hide()`, the grouping's `isHidden` is replaced: the application counts
// as hidden only while it has windows and no recorded window is marked hidden. For example, with
// two windows of which the user restored one, it is not hidden. A window that has no record leaves
// the answer unchanged.
RunningApplication X11Workspace::withState(const X11Application &application, const X11DesktopState &state) const
{
    RunningApplication info = application.info;
    {
        QMutexLocker locker(&lock);
        if (hiddenPids.contains(info.pid)) {
            info.isHidden = !application.windows.isEmpty();
            for (xcb_window_t window : application.windows) {
                const X11WindowRecord *record = state.record(window);
                if (record && !record->hidden)
                    info.isHidden = false;
            }
        }
    }
    // The icon comes from the desktop entry only when none is set, a bundle identifier is known
    // and the call is on the GUI thread.
    if (info.icon.isNull() && canDrawIcons() && !info.bundleIdentifier.isEmpty())
        if (const auto entry = entries.byId(info.bundleIdentifier))
            info.icon = X11DesktopEntries::icon(*entry);
    return info;
}

QList<RunningApplication> X11Workspace::runningApplications() const
{
    const auto state = session.state();
    const auto apps = applications.of(state);
    QList<RunningApplication> result;
    result.reserve(apps->size());
    for (const X11Application &app : *apps)
        result.append(withState(app, *state));
    return result;
}

// A linear search; the first application with this pid wins.
std::optional<RunningApplication> X11Workspace::runningApplication(qint32 pid) const
{
    const auto state = session.state();
    for (const X11Application &app : *applications.of(state)) {
        if (app.info.pid == pid)
            return withState(app, *state);
    }
    return std::nullopt;
}

std::optional<qint32> X11Workspace::frontmostPid(const X11DesktopState &state) const
{
    // An active window of 0 or one without a record gives no frontmost pid.
    const X11WindowRecord *record = state.record(state.activeWindow);
    if (!record)
        return std::nullopt;
    return record->pid;
}

std::optional<RunningApplication> X11Workspace::frontmostApplication() const
{
    const auto pid = frontmostPid(*session.state());
    return pid ? runningApplication(*pid) : std::nullopt;
}

QList<xcb_window_t> X11Workspace::windowsOf(qint32 pid) const
{
    for (const X11Application &app : *applications.of(session.state())) {
        if (app.info.pid == pid)
            return app.windows;
    }
    return {};
}

bool X11Workspace::activate(qint32 pid, ActivationOptions options)
{
    const auto state = session.state();
    const auto app = runningApplication(pid);
    if (!app || app->isTerminated)
        return false;
    {
        QMutexLocker locker(&lock);
        hiddenPids.remove(pid);
    }
    const QList<xcb_window_t> windows = windowsOf(pid);
    // With no windows there is nothing to raise; this counts as success only for the own process.
    if (windows.isEmpty())
        return pid == applications.ownPid();
    // Activating every window restores all of the windows that `hide()` iconified.
    if (options.testFlag(ActivationOption::allWindows) || app->isHidden) {
        // Back to front, so the front window ends up in front again.
        for (auto it = windows.crbegin(); it != windows.crend(); ++it)
            session.activateWindow(*it);
        return true;
    }
    // When no window is on screen, for example because all of them are on another desktop, the
    // first window in the list is activated.
    xcb_window_t target = windows.first();
    for (xcb_window_t window : windows) {
        const X11WindowRecord *record = state->record(window);
        if (record && state->isOnScreen(*record)) {
            target = window;
            break;
        }
    }
    session.activateWindow(target);
    return true;
}

bool X11Workspace::hide(qint32 pid)
{
    // Every window gets an iconify request. The pid is marked hidden even with zero windows, but
    // then `withState` still reports it as not hidden.
    const QList<xcb_window_t> windows = windowsOf(pid);
    if (!runningApplication(pid))
        return false;
    for (xcb_window_t window : windows)
        session.iconifyWindow(window);
    QMutexLocker locker(&lock);
    hiddenPids.insert(pid);
    return true;
}

bool X11Workspace::unhide(qint32 pid)
{
    const auto app = runningApplication(pid);
    if (!app)
        return false;
    // An application that is already visible succeeds without sending any request.
    if (!app->isHidden)
        return true;
    return activate(pid, ActivationOption::allWindows);
}

bool X11Workspace::terminate(qint32 pid)
{
    const QList<xcb_window_t> windows = windowsOf(pid);
    // Success means only that close requests were sent; the windows or the process may remain.
    if (!runningApplication(pid) || windows.isEmpty())
        return false;
    for (xcb_window_t window : windows)
        session.closeWindow(window);
    return true;
}

std::optional<QUrl> X11Workspace::urlForApplication(const QString &bundleIdentifier) const
{
    if (const auto entry = entries.byId(bundleIdentifier))
        return QUrl::fromLocalFile(entry->path);
    return std::nullopt;
}

QString X11Workspace::bundleIdentifierOfApplication(const QUrl &bundleURL) const
{
    // A URL that is not local gives an empty identifier.
    if (!bundleURL.isLocalFile())
        return {};
    const auto entry = entries.byPath(bundleURL.toLocalFile());
    return entry ? entry->id : QString();
}

QImage X11Workspace::iconForFile(const QString &path) const
{
    const QFileInfo info(path);
    if (!info.exists() || !canDrawIcons())
        return {};
    // For a `.desktop` file the entry's own icon comes first; otherwise a folder icon or the icon
    // of the file's MIME type is used, at 64x64.
    if (path.endsWith(QStringLiteral(".desktop")))
        if (const auto entry = entries.byPath(path))
            if (QImage icon = X11DesktopEntries::icon(*entry); !icon.isNull())
                return icon;
    const QString iconName = info.isDir() ? QStringLiteral("folder") : QMimeDatabase().mimeTypeForFile(info).iconName();
    return QIcon::fromTheme(iconName).pixmap(64, 64).toImage();
}

qint32 X11Workspace::ownProcessIdentifier() const
{
    return applications.ownPid();
}

QString X11Workspace::ownBundleIdentifier() const
{
    return applications.ownBundleIdentifier();
}

// Runs on the session's thread. Losing the frontmost application posts nothing. A move between two
// windows of the same pid, e.g. 1200 to 1200, posts nothing either.
void X11Workspace::stateChanged(const X11DesktopState &previous, const X11DesktopState &current)
{
    const auto before = frontmostPid(previous);
    const auto after = frontmostPid(current);
    if (!after || before == after)
        return;
    const qint32 pid = *after;
    // A weak pointer, so the queued task does not keep the flag alive.
    scheduler.post([this, pid, alive = std::weak_ptr<bool>(alive)] {
        if (alive.lock())
            dispatchActivated(pid);
    });
}

void X11Workspace::dispatchActivated(qint32 pid)
{
    // The pid is resolved again when the task runs; if the application is gone by then, no
    // observer is called.
    const auto app = runningApplication(pid);
    if (!app)
        return;
    QList<quint64> ids;
    {
        QMutexLocker locker(&lock);
        // Ids come from an increasing counter, so sorting restores the order of subscription.
        ids = activatedObservers.keys();
        std::sort(ids.begin(), ids.end());
    }
    for (quint64 id : std::as_const(ids)) {
        std::function<void(const RunningApplication &)> handler;
        {
            QMutexLocker locker(&lock);
            // Each handler is fetched on its own; one that an earlier handler unsubscribed comes
            // back empty and is skipped. Handlers added during the dispatch are not called in this
            // round.
            handler = activatedObservers.value(id);
        }
        if (handler)
            handler(*app);
    }
    // Own-application observers run after the general ones, only when the pid is this process.
    if (pid != applications.ownPid())
        return;
    {
        QMutexLocker locker(&lock);
        ids = ownActiveObservers.keys();
        std::sort(ids.begin(), ids.end());
    }
    for (quint64 id : std::as_const(ids)) {
        std::function<void()> handler;
        {
            QMutexLocker locker(&lock);
            handler = ownActiveObservers.value(id);
        }
        if (handler)
            handler();
    }
}

Subscription X11Workspace::observeApplicationActivated(std::function<void(const RunningApplication &)> handler)
{
    QMutexLocker locker(&lock);
    // All three observer maps share one counter, so an id is unique across them.
    const quint64 id = nextObserver++;
    activatedObservers.insert(id, std::move(handler));
    return Subscription([this, id] {
        QMutexLocker locker(&lock);
        activatedObservers.remove(id);
    });
}

Subscription X11Workspace::observeOwnApplicationBecameActive(std::function<void()> handler)
{
    QMutexLocker locker(&lock);
    const quint64 id = nextObserver++;
    ownActiveObservers.insert(id, std::move(handler));
    return Subscription([this, id] {
        QMutexLocker locker(&lock);
        ownActiveObservers.remove(id);
    });
}

Subscription X11Workspace::observeOwnApplicationWillTerminate(std::function<void()> handler)
{
    QMutexLocker locker(&lock);
    const quint64 id = nextObserver++;
    willTerminateObservers.insert(id, std::move(handler));
    return Subscription([this, id] {
        QMutexLocker locker(&lock);
        willTerminateObservers.remove(id);
    });
}

} // namespace swivra
