#pragma once

#include "core/async/Scheduler.h"
#include "core/async/TaskSlot.h"
#include "core/model/DockEdge.h"
#include "core/model/DockHoverTarget.h"
#include "platform/DisplayScreen.h"
#include "platform/Subscription.h"

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>

namespace swivra {

class Accessibility;
class AccessibilityElement;
class DesktopPlatform;
class Displays;
class EventMonitors;
class Permissions;
class Workspace;

// Notices when the pointer rests on a running application's icon in the Dock and reports it as a
// DockHoverTarget; reports no target once the pointer has left both the Dock and the preview
// panel. Cheap while the pointer is away from the screen edges: only inside the band along an
// edge does it ask the Dock (at most every 0.05 seconds), waits the hover delay before reporting
// a new icon, and waits the hide delay before clearing, so the pointer can reach the panel.
//
// Main thread only; its delays run on the scheduler and never after the service is gone. The
// desktop's ports and the scheduler must outlive the service. The Dock is the process the
// desktop's facts name (read once, when the service is made); a desktop without one never has a
// target.
class DockHoverService
{
public:
    static constexpr std::chrono::milliseconds queryThrottle { 50 };
    static constexpr std::chrono::milliseconds minimumHoverDelay { 60 };
    static constexpr std::chrono::milliseconds hideDelay { 210 };
    static constexpr std::chrono::milliseconds dockMessagingTimeout { 120 };
    // Bundle identifiers read from application bundles; the cache is emptied beyond this many.
    static constexpr int bundleIDCacheLimit = 128;
    // Points. Icon frames are at least this large; an unreadable one becomes a square of the
    // fallback side centred on the pointer.
    static constexpr double minimumIconSide = 40;
    static constexpr double fallbackIconSide = 56;

    // A display and the band of it that holds a point.
    struct DockZone
    {
        DisplayScreen screen;
        DockEdge edge = DockEdge::bottom;
    };

    DockHoverService(DesktopPlatform &platform, Scheduler &scheduler);
    ~DockHoverService();
    DockHoverService(const DockHoverService &) = delete;
    DockHoverService &operator=(const DockHoverService &) = delete;

    // Milliseconds before resting on a new icon counts; never less than minimumHoverDelay.
    int hoverDelayMs = 260;
    // Whether the pointer is inside the preview panel; absent counts as no.
    std::function<bool()> isCursorOverPreviewPanel;
    // A new target, or none when the previous one is cleared.
    std::function<void(std::optional<DockHoverTarget>)> onTargetChanged;
    // Points: how far from a screen edge the Dock area reaches.
    double dockBandThickness = 94;

    // Starts following the pointer and clicks (nothing when it does already).
    void start();
    // Stops following them and clears any target at once.
    void stop();
    // Cancels both delays and clears any target at once.
    void dismissImmediately();
    // The preview panel lost the pointer: the target is cleared after the hide delay unless the
    // pointer comes back to the panel or the same application's icon.
    void notifyPreviewPanelMouseExited();

    bool isMonitoring() const { return monitoring; }
    std::optional<DockHoverTarget> lastCandidateTarget() const { return candidateTarget; }
    std::optional<DockHoverTarget> activeEmittedTarget() const { return emittedTarget; }
    bool hasPendingHover() const { return pendingHoverTask.isRunning(); }
    bool hasPendingHide() const { return pendingHideTask.isRunning(); }

    // The band of `frame` (y up) that holds `point`: bottom first, then left, then right; absent
    // outside the frame or away from its edges.
    static std::optional<DockEdge> detectDockEdge(QPointF point, const QRectF &frame, double thickness);
    // The first display holding `point` and its band there.
    std::optional<DockZone> detectDockEdgeZone(QPointF point) const;
    // The running application whose Dock icon lies under `screenPoint` (bottom-left origin, y up);
    // absent when the desktop has no Dock, the Dock does not answer in time, the point is on no
    // application icon, or the application does not run.
    std::optional<DockHoverTarget> hitTestDockApplication(
        QPointF screenPoint, const DisplayScreen &screen, DockEdge edge);

    // What each pointer movement does (the monitor calls it).
    void handleMouseMove();
    // Starts the hide delay again.
    void scheduleHideIfOutside();

private:
    bool pointerOverPanel() const;
    void report(std::optional<DockHoverTarget> target);
    QString bundleIdentifierForDockItem(const QUrl &url);
    void handleClick();
    void finishHideDelay();

    struct Ports
    {
        Workspace &workspace;
        Displays &displays;
        Accessibility &accessibility;
        EventMonitors &eventMonitors;
        Permissions &permissions;
    };

    Ports ports;
    // The bundle identifier of the desktop's Dock; absent when it has none.
    std::optional<QString> dockBundleID;
    Scheduler &scheduler;
    bool monitoring = false;
    Subscription globalMonitor;
    Subscription clickMonitor;
    TaskSlot pendingHoverTask;
    TaskSlot pendingHideTask;
    std::optional<DockHoverTarget> candidateTarget;
    std::optional<DockHoverTarget> emittedTarget;
    std::chrono::milliseconds lastAXQueryTime { 0 };
    QHash<QUrl, QString> bundleIDCache;
};

} // namespace swivra
