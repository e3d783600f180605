#pragma once

#include "backends/x11/X11Applications.h"
#include "platform/Workspace.h"

#include <QHash>
#include <QMutex>
#include <QSet>

namespace swivra {

class Scheduler;
class X11Session;

// Running applications over the window manager's list: one application per process owning
// client windows (see X11Applications), the frontmost one from _NET_ACTIVE_WINDOW. Activating
// asks the window manager to activate the application's front window; hiding minimizes its
// windows; terminating asks the window manager to close each of them (never a signal).
// Notifications are posted to the scheduler (the main thread) after the change is read.
class X11Workspace final : public Workspace
{
public:
    X11Workspace(X11Session &session, const X11Applications &applications, const X11DesktopEntries &entries,
        Scheduler &scheduler);
    ~X11Workspace() override;

    QList<RunningApplication> runningApplications() const override;
    std::optional<RunningApplication> runningApplication(qint32 pid) const override;
    std::optional<RunningApplication> frontmostApplication() const override;

    bool activate(qint32 pid, ActivationOptions options = {}) override;
    bool hide(qint32 pid) override;
    bool unhide(qint32 pid) override;
    bool terminate(qint32 pid) override;

    std::optional<QUrl> urlForApplication(const QString &bundleIdentifier) const override;
    QString bundleIdentifierOfApplication(const QUrl &bundleURL) const override;
    QImage iconForFile(const QString &path) const override;

    qint32 ownProcessIdentifier() const override;
    QString ownBundleIdentifier() const override;

    Subscription observeApplicationActivated(std::function<void(const RunningApplication &)> handler) override;
    Subscription observeOwnApplicationBecameActive(std::function<void()> handler) override;
    Subscription observeOwnApplicationWillTerminate(std::function<void()> handler) override;

    // The application's windows, front to back; empty when none runs with that pid.
    QList<xcb_window_t> windowsOf(qint32 pid) const;

private:
    RunningApplication withState(const X11Application &application, const X11DesktopState &state) const;
    std::optional<qint32> frontmostPid(const X11DesktopState &state) const;
    void stateChanged(const X11DesktopState &previous, const X11DesktopState &current);
    void dispatchActivated(qint32 pid);

    X11Session &session;
    const X11Applications &applications;
    const X11DesktopEntries &entries;
    Scheduler &scheduler;
    quint64 listenerId = 0;

    mutable QMutex lock;
    QSet<qint32> hiddenPids;
    quint64 nextObserver = 1;
    QHash<quint64, std::function<void(const RunningApplication &)>> activatedObservers;
    QHash<quint64, std::function<void()>> ownActiveObservers;
    QHash<quint64, std::function<void()>> willTerminateObservers;
    // Lives as long as the workspace: posted callbacks check it before touching anything.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    QMetaObject::Connection quitConnection;
};

} // namespace swivra
