/*
 * Presents the simulated desktop through the Workspace interface. Queries take the desktop's lock
 * and answer with RunningApplication snapshots or installed-bundle data read from its world.
 * Actions and the own process identifier are passed straight to the desktop. Each observer goes
 * into one of the desktop's handler lists, chosen by member pointer, and comes back as a
 * Subscription.
 */
#include "backends/sim/SimWorkspace.h"

#include "backends/sim/SimArtwork.h"
#include "backends/sim/SimDesktop.h"

#include <QFileInfo>

namespace swivra {

SimWorkspace::SimWorkspace(SimDesktop &desktop)
    : desktop(desktop)
{ }

QList<RunningApplication> SimWorkspace::runningApplications() const
{
    QMutexLocker locker(&desktop.lock);
    QList<RunningApplication> running;
    running.reserve(desktop.world.launchOrder.size());
    for (qint32 pid : std::as_const(desktop.world.launchOrder))
        running << *desktop.snapshotLocked(pid);
    return running;
}

std::optional<RunningApplication> SimWorkspace::runningApplication(qint32 pid) const
{
    QMutexLocker locker(&desktop.lock);
    return desktop.snapshotLocked(pid);
}

std::optional<RunningApplication> SimWorkspace::frontmostApplication() const
{
    QMutexLocker locker(&desktop.lock);
    // When there is no frontmost application, as after chooseNextFrontmost finds no eligible one,
    // nothing is returned.
    if (!desktop.world.frontmost)
        return std::nullopt;
    return desktop.snapshotLocked(*desktop.world.frontmost);
}

bool SimWorkspace::activate(qint32 pid, ActivationOptions options)
{
    return desktop.activateApplication(pid, options);
}

bool SimWorkspace::hide(qint32 pid)
{
    return desktop.hideApplication(pid);
}

bool SimWorkspace::unhide(qint32 pid)
{
    return desktop.unhideApplication(pid);
}

bool SimWorkspace::terminate(qint32 pid)
{
    return desktop.terminateApplication(pid);
}

std::optional<QUrl> SimWorkspace::urlForApplication(const QString &bundleIdentifier) const
{
    QMutexLocker locker(&desktop.lock);
    const auto bundle = desktop.world.installedApplication(bundleIdentifier);
    if (!bundle)
        return std::nullopt;
    return bundle->bundleURL;
}

QString SimWorkspace::bundleIdentifierOfApplication(const QUrl &bundleURL) const
{
    QMutexLocker locker(&desktop.lock);
    const auto bundle = desktop.world.installedApplicationAt(bundleURL);
    // An empty string when no running or installed application sits at that URL; trailing slashes
    // and dot segments do not affect the match.
    return bundle ? bundle->bundleIdentifier : QString();
}

QImage SimWorkspace::iconForFile(const QString &path) const
{
    {
        // Scoped so the lock is released before the file system is touched.
        QMutexLocker locker(&desktop.lock);
        if (const auto bundle = desktop.world.installedApplicationAt(QUrl::fromLocalFile(path)))
            return SimArtwork::applicationIcon(bundle->iconColor, bundle->name);
    }
    // Anything else is looked up where it really is: the desktop has no files of its own.
    const QFileInfo file(path);
    // A path that is neither an installed bundle nor an existing file or folder gets a null image.
    if (path.isEmpty() || !file.exists())
        return {};
    return SimArtwork::documentIcon(file.isDir());
}

qint32 SimWorkspace::ownProcessIdentifier() const
{
    return desktop.ownPID();
}

QString SimWorkspace::ownBundleIdentifier() const
{
    QMutexLocker locker(&desktop.lock);
    return desktop.world.ownBundleIdentifier;
}

Subscription SimWorkspace::observeApplicationActivated(std::function<void(const RunningApplication &)> handler)
{
    return desktop.addHandler(&SimDesktop::activationObservers, std::move(handler));
}

Subscription SimWorkspace::observeOwnApplicationBecameActive(std::function<void()> handler)
{
    return desktop.addHandler(&SimDesktop::ownActiveObservers, std::move(handler));
}

Subscription SimWorkspace::observeOwnApplicationWillTerminate(std::function<void()> handler)
{
    return desktop.addHandler(&SimDesktop::willTerminateObservers, std::move(handler));
}

} // namespace swivra
