/*
 * Builds the list of running applications from one desktop-state snapshot and caches it per state.
 * of() returns the cached list while the same state object is current, and otherwise rebuilds it
 * under the mutex. build walks the windows front to back and groups them by pid, so the frontmost
 * window of each process sets its name and identity. It then adds the program's own process and
 * relabels any process that draws a dock.
 */
#include "backends/x11/X11Applications.h"

#include <QUrl>
#include <algorithm>
#include <map>

namespace swivra {

X11Applications::X11Applications(
    const X11DesktopEntries &entries, qint32 ownPid, QString ownBundleIdentifier, QString ownName)
    : entries(entries)
    , own(ownPid)
    , ownIdentifier(std::move(ownBundleIdentifier))
    , ownName(std::move(ownName))
{ }

std::shared_ptr<const QList<X11Application>> X11Applications::of(
    const std::shared_ptr<const X11DesktopState> &state) const
{
    QMutexLocker locker(&lock);
    // The weak pointer does not keep old states alive. lock() gives null once the cached state is
    // gone, which forces a rebuild.
    if (lastApplications && lastState.lock() == state)
        return lastApplications;
    lastApplications = std::make_shared<const QList<X11Application>>(build(*state));
    lastState = state;
    return lastApplications;
}

QList<X11Application> X11Applications::build(const X11DesktopState &state) const
{
    // Positive ids ascending, then the stand-ins (negative) in the order of their clients.
    auto launchOrder = [](qint32 a, qint32 b) {
        if ((a > 0) != (b > 0))
            return a > 0;
        return a > 0 ? a < b : a > b;
    };
    std::map<qint32, X11Application, decltype(launchOrder)> byPid(launchOrder);
    for (xcb_window_t window : state.frontToBack) {
        const X11WindowRecord *record = state.record(window);
        if (!record || record->kind == X11WindowRecord::Kind::desktop)
            continue;
        // operator[] default-constructs a new entry, and a pid of 0 marks it as not yet filled.
        X11Application &app = byPid[record->pid];
        RunningApplication &info = app.info;
        if (info.pid == 0) {
            info.pid = record->pid;
            const auto entry = entries.forWindow(
                record->gtkApplicationId, record->kdeDesktopFile, record->className, record->instanceName);
            if (entry) {
                info.localizedName = entry->name;
                info.bundleIdentifier = entry->id;
                info.bundleURL = QUrl::fromLocalFile(entry->path);
            }
            // Without a desktop entry, the name is the class name, or else the instance name. The
            // identifier is the same text lowercased, so a class "Gimp" gives "gimp".
            if (info.localizedName.isEmpty())
                info.localizedName = !record->className.isEmpty() ? record->className : record->instanceName;
            if (info.bundleIdentifier.isEmpty())
                info.bundleIdentifier
                    = (!record->className.isEmpty() ? record->className : record->instanceName).toLower();
            // Starts as accessory and is raised to regular below once the process shows an
            // application window.
            info.activationPolicy = RunningApplication::ActivationPolicy::accessory;
        }
        // A dock window only marks its process as drawing a dock; it adds neither a window nor an
        // icon.
        if (record->kind == X11WindowRecord::Kind::dock) {
            app.ownsDock = true;
            continue;
        }
        if (info.icon.isNull() && !record->icon.isNull())
            info.icon = record->icon;
        if (record->isApplicationWindow()) {
            app.windows.append(window);
            info.activationPolicy = RunningApplication::ActivationPolicy::regular;
        }
    }
    // The program's own process is listed even without windows, as a regular application.
    if (own != 0 && !byPid.contains(own)) {
        X11Application &app = byPid[own];
        app.info.pid = own;
        app.info.activationPolicy = RunningApplication::ActivationPolicy::regular;
    }
    if (const auto found = byPid.find(own); found != byPid.end()) {
        // The own identifier always replaces one taken from a desktop entry or a class name; the
        // own name replaces it only when it is non-empty.
        found->second.info.bundleIdentifier = ownIdentifier;
        if (!ownName.isEmpty())
            found->second.info.localizedName = ownName;
    }
    QList<X11Application> result;
    result.reserve(qsizetype(byPid.size()));
    for (auto &[pid, app] : byPid) {
        // A dock-drawing process always gets dockIdentifier and the accessory policy, even when it
        // is the program's own process.
        if (app.ownsDock) {
            app.info.bundleIdentifier = dockIdentifier;
            app.info.activationPolicy = RunningApplication::ActivationPolicy::accessory;
        }
        result.append(std::move(app));
    }
    return result;
}

} // namespace swivra
