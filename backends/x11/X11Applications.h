#pragma once

#include "backends/x11/X11DesktopEntries.h"
#include "backends/x11/X11WindowRecord.h"
#include "platform/RunningApplication.h"

#include <QList>
#include <QMutex>
#include <memory>

namespace swivra {

// One running application as the backend sees it: the client windows of one process, named from
// its desktop entry where one is found.
struct X11Application
{
    RunningApplication info;
    // Its application windows, front to back (docks and desktop windows left out).
    QList<xcb_window_t> windows;
    bool ownsDock = false;
};

// Groups a desktop state's windows into applications, once per state.
class X11Applications
{
public:
    // The identifier under which the process drawing a dock or panel is reported.
    static inline const QString dockIdentifier = QStringLiteral("x11.dock");

    X11Applications(const X11DesktopEntries &entries, qint32 ownPid, QString ownBundleIdentifier, QString ownName);

    // In launch order (ascending process id; stand-ins for unknown owners last), this process
    // included.
    std::shared_ptr<const QList<X11Application>> of(const std::shared_ptr<const X11DesktopState> &state) const;

    qint32 ownPid() const { return own; }
    const QString &ownBundleIdentifier() const { return ownIdentifier; }

private:
    QList<X11Application> build(const X11DesktopState &state) const;

    const X11DesktopEntries &entries;
    qint32 own;
    QString ownIdentifier;
    QString ownName;
    mutable QMutex lock;
    mutable std::weak_ptr<const X11DesktopState> lastState;
    mutable std::shared_ptr<const QList<X11Application>> lastApplications;
};

} // namespace swivra
