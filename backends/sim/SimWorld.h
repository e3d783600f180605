#pragma once

#include "backends/sim/SimApplication.h"
#include "backends/sim/SimDock.h"
#include "backends/sim/SimInstalledApplication.h"
#include "backends/sim/SimWindow.h"
#include "platform/DisplayScreen.h"
#include "platform/KeyCodes.h"
#include "platform/Workspace.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <map>
#include <optional>

namespace swivra {

// The state of the simulated desktop and the rules by which it changes, with no locking and no
// notifications: SimDesktop serialises access and tells observers. Window frames are in the
// top-left space (y down), screen frames and the pointer in the bottom-left space (y up).
class SimWorld
{
public:
    struct Screen
    {
        QRectF frame;
        // Absent: derived from the frame, the menu bar and the Dock.
        std::optional<QRectF> visibleFrame;
    };

    // Where one Dock item sits, in both spaces.
    struct DockItemPlacement
    {
        int index = 0;
        QRectF topLeftFrame;
        QRectF bottomLeftFrame;
    };

    static constexpr double menuBarHeight = 24;
    static constexpr double dockMargin = 4;
    static constexpr double fallbackPrimaryHeight = 1080;

    QList<Screen> screenList;
    std::map<qint32, SimApplication> apps;
    // Launch order of `apps`.
    QList<qint32> launchOrder;
    QHash<quint32, SimWindow> windows;
    // Every window, front to back.
    QList<quint32> zOrder;
    QList<SimInstalledApplication> installed;
    std::optional<SimDock> dock;
    // The Dock's own strip window in the window server's list.
    quint32 dockWindowNumber = 0;
    std::optional<qint32> frontmost;
    qint32 ownPID = 0;
    QString ownBundleIdentifier;
    QPointF pointer;
    ModifierFlags modifierFlags = 0;

    // Screens, the primary (origin (0, 0)) first, each with its visible frame worked out.
    QList<DisplayScreen> screens() const;
    double primaryHeight() const;
    static QPointF flipped(QPointF point, double primaryHeight);
    static QRectF flipped(const QRectF &rect, double primaryHeight);

    const SimApplication *app(qint32 pid) const;
    SimApplication *app(qint32 pid);
    // Running and not terminated.
    bool isLive(qint32 pid) const;
    bool isOnScreen(const SimWindow &window) const;
    // The application's windows, front to back.
    QList<quint32> windowsOf(qint32 pid) const;
    // Its frontmost window that is neither minimized nor on another space.
    std::optional<quint32> frontVisibleWindowOf(qint32 pid) const;
    // The topmost on-screen window under `point` (top-left space), any application.
    std::optional<quint32> windowAt(QPointF point) const;

    quint32 freeWindowNumber() const;
    qint32 freePID() const;
    QUrl defaultBundleURL(const QString &name) const;
    std::optional<SimInstalledApplication> installedApplication(const QString &bundleIdentifier) const;
    std::optional<SimInstalledApplication> installedApplicationAt(const QUrl &bundleURL) const;

    QList<DockItemPlacement> dockLayout() const;
    // The strip holding every item, top-left space.
    std::optional<QRectF> dockStripFrame() const;
    // Keeps the Dock's strip window where the layout puts it.
    void placeDockWindow();

    // The rules of a desktop. Each answers whether the request was accepted.
    bool activate(qint32 pid, Workspace::ActivationOptions options);
    // Moves the window in front of its application's other windows.
    bool raiseWithinApplication(quint32 windowNumber);
    bool setMinimized(quint32 windowNumber, bool minimized);
    // The close button's press: whether a close button took it.
    bool pressCloseButton(quint32 windowNumber);
    bool hide(qint32 pid);
    bool unhide(qint32 pid);
    void removeWindow(quint32 windowNumber);
    // The process is gone: it and its windows leave the world.
    void removeApplication(qint32 pid);
    // After the frontmost application went away or hid: the owner of the frontmost visible window
    // among the regular applications takes over, else the first regular visible one, else none.
    void chooseNextFrontmost();
};

} // namespace swivra
