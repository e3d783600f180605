/*
 * Declares the Workspace backed by a SimDesktop. It holds no state of its own, so every call reads
 * or changes the desktop it was built over, and workspaces sharing one desktop see the same
 * applications and notifications.
 */
#pragma once

#include "platform/Workspace.h"

namespace swivra {

class SimDesktop;

// The simulated workspace: the desktop's applications as snapshots, the actions on them and
// the notifications they cause.
class SimWorkspace final : public Workspace
{
public:
    explicit SimWorkspace(SimDesktop &desktop);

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

private:
    // Held by reference, so the desktop must outlive this workspace.
    SimDesktop &desktop;
};

} // namespace swivra
