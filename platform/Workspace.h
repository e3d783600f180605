#pragma once

#include "platform/RunningApplication.h"
#include "platform/Subscription.h"

#include <QFlags>
#include <QList>
#include <functional>
#include <optional>

namespace swivra {

// Port: the running applications and what can be asked of them, plus this process's own identity.
//
// Reads are safe from any thread and answer at once. Actions (activate, hide, unhide, terminate)
// and subscriptions are made on the main thread; an action answers whether the application
// accepted the request, not that it has been carried out (an application may refuse to quit, or
// take a while). Every action on a pid with no running application, or on a terminated one,
// answers false. Notification handlers run on the main thread, after the change.
class Workspace
{
public:
    enum class ActivationOption {
        // Bring all of the application's windows forward, not only its frontmost one.
        allWindows = 0x1,
        // Take the focus even when another application is active (used to activate this application
        // itself, for typing into its own panels).
        ignoringOtherApps = 0x2,
    };
    Q_DECLARE_FLAGS(ActivationOptions, ActivationOption)

    virtual ~Workspace() = default;

    // Every running application in the workspace's order (stable between calls, launch order),
    // whatever its activation policy, including this one.
    virtual QList<RunningApplication> runningApplications() const = 0;
    // The running application with that pid; absent when none runs.
    virtual std::optional<RunningApplication> runningApplication(qint32 pid) const = 0;
    // The application that receives key events now; absent when there is none.
    virtual std::optional<RunningApplication> frontmostApplication() const = 0;

    virtual bool activate(qint32 pid, ActivationOptions options = {}) = 0;
    virtual bool hide(qint32 pid) = 0;
    virtual bool unhide(qint32 pid) = 0;
    // The polite request to quit (the application may ask the user or refuse), never a forced kill.
    virtual bool terminate(qint32 pid) = 0;

    // Where the application with that bundle identifier is installed; absent when none is known.
    virtual std::optional<QUrl> urlForApplication(const QString &bundleIdentifier) const = 0;
    // The bundle identifier of the application bundle at `bundleURL`; empty when there is no
    // bundle there or it has no identifier.
    virtual QString bundleIdentifierOfApplication(const QUrl &bundleURL) const = 0;
    // The icon the file manager shows for the file or bundle at `path`; a null image when the
    // file does not exist.
    virtual QImage iconForFile(const QString &path) const = 0;

    // This process: its pid and its bundle identifier (empty when it has none).
    virtual qint32 ownProcessIdentifier() const = 0;
    virtual QString ownBundleIdentifier() const = 0;

    // Another application (or this one) became the active application.
    virtual Subscription observeApplicationActivated(std::function<void(const RunningApplication &)> handler) = 0;
    // This application became the active application.
    virtual Subscription observeOwnApplicationBecameActive(std::function<void()> handler) = 0;
    // This application is about to terminate: the handler's last chance to save.
    virtual Subscription observeOwnApplicationWillTerminate(std::function<void()> handler) = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Workspace::ActivationOptions)

} // namespace swivra
