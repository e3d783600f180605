/*
 * Follows global pointer moves and clicks, and only when the pointer is inside a band along a
 * display edge asks the Dock's accessibility tree which running application's icon lies under it.
 * handleMouseMove turns a hit into candidateTarget and starts pendingHoverTask; when that fires,
 * the candidate becomes emittedTarget and is reported. Leaving the Dock, or the panel calling
 * notifyPreviewPanelMouseExited, starts pendingHideTask, whose finishHideDelay clears the target
 * unless the pointer is back on the panel or the same application's icon. A click outside the
 * panel, dismissImmediately and stop clear it at once.
 */
#include "core/services/DockHoverService.h"

#include "core/services/AXReadSession.h"
#include "core/services/AXWindowHelpers.h"
#include "core/services/FiniteGeometry.h"
#include "core/services/ScreenGeometry.h"
#include "platform/Accessibility.h"
#include "platform/AccessibilityNames.h"
#include "platform/DesktopPlatform.h"
#include "platform/Displays.h"
#include "platform/EventMonitors.h"
#include "platform/Permissions.h"
#include "platform/Workspace.h"

#include <algorithm>

namespace swivra {

using std::chrono::milliseconds;

namespace {

// Frame and edge are ignored, so the same application's icon after the Dock moves or resizes still
// counts as the same hover.
bool sameApplication(const DockHoverTarget &a, const DockHoverTarget &b)
{
    return a.pid == b.pid && a.appName == b.appName;
}

} // namespace

DockHoverService::DockHoverService(DesktopPlatform &platform, Scheduler &scheduler)
    : ports { platform.workspace(), platform.displays(), platform.accessibility(), platform.eventMonitors(),
        platform.permissions() }
    , dockBundleID(platform.facts().dockBundleIdentifier)
    , scheduler(scheduler)
{ }

DockHoverService::~DockHoverService()
{
    // Both monitors' callbacks capture `this`, so they are cancelled here.
    globalMonitor.cancel();
    clickMonitor.cancel();
}

void DockHoverService::start()
{
    if (monitoring)
        return;
    globalMonitor
        = ports.eventMonitors.addGlobalPointerMovedMonitor([this](const PointerEvent &) { handleMouseMove(); });
    clickMonitor = ports.eventMonitors.addGlobalMouseDownMonitor([this](const PointerEvent &event) {
        // Only left and right presses count; other mouse-down types are ignored.
        if (event.type == PointerEvent::Type::leftMouseDown || event.type == PointerEvent::Type::rightMouseDown)
            handleClick();
    });
    monitoring = true;
}

void DockHoverService::stop()
{
    globalMonitor.cancel();
    clickMonitor.cancel();
    dismissImmediately();
    monitoring = false;
}

void DockHoverService::dismissImmediately()
{
    pendingHoverTask.cancel();
    pendingHideTask.cancel();
    candidateTarget.reset();
    // Reports none only when a target was shown, so listeners see no duplicate clear.
    if (emittedTarget) {
        emittedTarget.reset();
        report(std::nullopt);
    }
}

void DockHoverService::notifyPreviewPanelMouseExited()
{
    scheduleHideIfOutside();
}

bool DockHoverService::pointerOverPanel() const
{
    return isCursorOverPreviewPanel && isCursorOverPreviewPanel();
}

void DockHoverService::report(std::optional<DockHoverTarget> target)
{
    if (onTargetChanged)
        onTargetChanged(std::move(target));
}

void DockHoverService::handleClick()
{
    // A click inside the panel keeps the target; anywhere else clears it without a delay.
    if (!pointerOverPanel())
        dismissImmediately();
}

std::optional<DockEdge> DockHoverService::detectDockEdge(QPointF point, const QRectF &frame, double thickness)
{
    if (!ScreenGeometry::containsPoint(frame, point))
        return std::nullopt;
    // With y up, top() is the lower edge; bottom wins over the sides, e.g. frame (0,0,1440,900)
    // and thickness 94: (30,50) gives bottom, (30,500) left, (1420,500) right, (700,500) none.
    if (point.y() <= frame.top() + thickness)
        return DockEdge::bottom;
    if (point.x() <= frame.left() + thickness)
        return DockEdge::left;
    if (point.x() >= frame.left() + frame.width() - thickness)
        return DockEdge::right;
    return std::nullopt;
}

std::optional<DockHoverService::DockZone> DockHoverService::detectDockEdgeZone(QPointF point) const
{
    // Only the first display containing the point is tried; when the point is inside it but off
    // its bands, the search stops there.
    for (const DisplayScreen &screen : FiniteGeometry::cleaned(ports.displays.screens())) {
        if (!ScreenGeometry::containsPoint(screen.frame, point))
            continue;
        if (const auto edge = detectDockEdge(point, screen.frame, dockBandThickness))
            return DockZone { screen, *edge };
        return std::nullopt;
    }
    return std::nullopt;
}

QString DockHoverService::bundleIdentifierForDockItem(const QUrl &url)
{
    const auto cached = bundleIDCache.constFind(url);
    if (cached != bundleIDCache.cend())
        return *cached;
    const QString identifier = ports.workspace.bundleIdentifierOfApplication(url);
    // Emptied wholesale once it holds more than the limit, e.g. a miss at 129 entries clears it
    // before inserting; empty identifiers are cached too.
    if (bundleIDCache.size() > bundleIDCacheLimit)
        bundleIDCache.clear();
    bundleIDCache.insert(url, identifier);
    return identifier;
}

std::optional<DockHoverTarget> DockHoverService::hitTestDockApplication(
    QPointF screenPoint, const DisplayScreen &screen, DockEdge edge)
{
    if (!dockBundleID || dockBundleID->isEmpty())
        return std::nullopt;
    const QList<RunningApplication> running = ports.workspace.runningApplications();
    const auto dock = std::find_if(running.cbegin(), running.cend(),
        [this](const RunningApplication &app) { return app.bundleIdentifier == *dockBundleID && !app.isTerminated; });
    if (dock == running.cend())
        return std::nullopt;
    // The primary display's height flips the y-up point into the coordinates the accessibility
    // lookup takes, and later flips the item's frame back.
    const double primaryHeight
        = ScreenGeometry::primaryHeight(FiniteGeometry::cleaned(ports.displays.screens()), screen.frame.height());

    Accessibility &accessibility = ports.accessibility;
    const AccessibilityElement dockElement = accessibility.applicationElement(dock->pid);
    accessibility.setMessagingTimeout(dockElement, dockMessagingTimeout);
    const auto hit = AXWindowHelpers::elementFrom(
        accessibility.elementAtPosition(dockElement, ScreenGeometry::flipped(screenPoint, primaryHeight)));
    if (!hit)
        return std::nullopt;

    // Elements handed out for the Dock's items keep time-outs of their own, so each gets the
    // Dock's; after one read runs into it the Dock counts as hung and the move finds nothing.
    AXReadSession session(accessibility);
    auto isApplicationDockItem = [&](const AccessibilityElement &element) {
        accessibility.setMessagingTimeout(element, dockMessagingTimeout);
        return AXWindowHelpers::stringFrom(session.read(element, AccessibilityAttribute::subrole))
            == QString(AccessibilitySubrole::applicationDockItem);
    };
    std::optional<AccessibilityElement> item;
    // The element hit may be the icon itself or something inside it, so its parent is tried once.
    if (isApplicationDockItem(*hit)) {
        item = hit;
    } else if (const auto parent = AXWindowHelpers::elementFrom(session.read(*hit, AccessibilityAttribute::parent));
               parent && isApplicationDockItem(*parent)) {
        item = parent;
    }
    if (!item)
        return std::nullopt;

    const QString title
        = AXWindowHelpers::stringFrom(session.read(*item, AccessibilityAttribute::title)).value_or(QString()).trimmed();
    const auto url = AXWindowHelpers::urlFrom(session.read(*item, AccessibilityAttribute::url));
    const auto position = AXWindowHelpers::pointFrom(session.read(*item, AccessibilityAttribute::position));
    const auto size = AXWindowHelpers::sizeFrom(session.read(*item, AccessibilityAttribute::size));
    // Checked after all four reads: if any ran into the time-out the Dock counts as hung and
    // nothing is reported.
    if (session.applicationHung())
        return std::nullopt;
    const QString itemBundleID = url ? bundleIdentifierForDockItem(*url) : QString();

    // Only regular, live applications qualify; the bundle identifier is tried first, then the
    // title against the localized name ignoring case.
    auto candidates = running;
    candidates.removeIf([](const RunningApplication &app) {
        return app.activationPolicy != RunningApplication::ActivationPolicy::regular || app.isTerminated;
    });
    auto app = candidates.cend();
    if (!itemBundleID.isEmpty()) {
        app = std::find_if(candidates.cbegin(), candidates.cend(),
            [&](const RunningApplication &candidate) { return candidate.bundleIdentifier == itemBundleID; });
    }
    if (app == candidates.cend() && !title.isEmpty()) {
        app = std::find_if(candidates.cbegin(), candidates.cend(), [&](const RunningApplication &candidate) {
            return candidate.localizedName.compare(title, Qt::CaseInsensitive) == 0;
        });
    }
    if (app == candidates.cend())
        return std::nullopt;

    QRectF iconFrame;
    // An icon frame that cannot be read, or not as finite numbers, is taken to be around the
    // pointer.
    if (const auto itemFrame = FiniteGeometry::frame(position, size)) {
        // Flipped to y up: with primaryHeight 900, an item at y 840 with height 60 lands at y 0; a
        // side of 30 grows to 40.
        iconFrame = QRectF(itemFrame->x(), primaryHeight - itemFrame->y() - itemFrame->height(),
            std::max(itemFrame->width(), minimumIconSide), std::max(itemFrame->height(), minimumIconSide));
    } else {
        // Centred on the pointer, e.g. (700,30) gives the square (672,2,56,56).
        iconFrame = QRectF(screenPoint.x() - fallbackIconSide / 2, screenPoint.y() - fallbackIconSide / 2,
            fallbackIconSide, fallbackIconSide);
    }

    // An empty name or bundle identifier from the application falls back to the Dock item's title
    // or bundle identifier.
    return DockHoverTarget {
        .appName = app->localizedName.isEmpty() ? title : app->localizedName,
        .bundleID = !app->bundleIdentifier.isEmpty() ? app->bundleIdentifier : itemBundleID,
        .pid = app->pid,
        .iconFrame = iconFrame,
        .dockEdge = edge,
    };
}

void DockHoverService::handleMouseMove()
{
    // Over the panel the target stays and any pending hide is cancelled, without asking the Dock.
    if (pointerOverPanel()) {
        pendingHideTask.cancel();
        return;
    }
    const QPointF pointer = ports.displays.pointerLocation();
    const auto zone = detectDockEdgeZone(pointer);
    if (!zone) {
        // Nothing shown or pending: moves away from the edges return here and cost only the zone
        // check.
        if (!emittedTarget && !candidateTarget && !pendingHoverTask.isRunning())
            return;
        pendingHoverTask.cancel();
        candidateTarget.reset();
        if (emittedTarget)
            scheduleHideIfOutside();
        return;
    }

    if (!ports.permissions.isAccessibilityTrusted(false))
        return;
    const milliseconds now = scheduler.uptime();
    // The time is only stored when a query runs, e.g. a query at 1000 ms suppresses moves until
    // 1050 ms.
    if (now - lastAXQueryTime < queryThrottle)
        return;
    lastAXQueryTime = now;

    const auto target = hitTestDockApplication(pointer, zone->screen, zone->edge);
    if (!target) {
        pendingHoverTask.cancel();
        candidateTarget.reset();
        if (emittedTarget)
            scheduleHideIfOutside();
        return;
    }

    pendingHideTask.cancel();
    if (emittedTarget && sameApplication(*emittedTarget, *target)) {
        // Back on the shown icon before another icon's delay ran out: that icon is no longer
        // under the pointer and must not replace this one when its delay ends.
        if (candidateTarget && !sameApplication(*candidateTarget, *target)) {
            pendingHoverTask.cancel();
            candidateTarget = emittedTarget;
        }
        if (*emittedTarget == *target)
            return;
        // The same application with a new frame (the Dock moved or resized): no new delay.
        emittedTarget = target;
        report(target);
        return;
    }
    // The same application as the pending candidate: its running delay continues rather than
    // restarting.
    if (candidateTarget && sameApplication(*candidateTarget, *target))
        return;

    candidateTarget = target;
    // Clamped, e.g. hoverDelayMs 30 gives 60 ms, while the default 260 stays.
    const milliseconds delay = std::max(milliseconds(hoverDelayMs), minimumHoverDelay);
    pendingHoverTask.startAfter(scheduler, delay, [this, target = *target] {
        emittedTarget = target;
        report(target);
    });
}

void DockHoverService::scheduleHideIfOutside()
{
    pendingHideTask.startAfter(scheduler, hideDelay, [this] { finishHideDelay(); });
}

void DockHoverService::finishHideDelay()
{
    if (pointerOverPanel())
        return;
    const QPointF pointer = ports.displays.pointerLocation();
    // Asks the Dock again regardless of the throttle; the target survives only on an icon of the
    // same pid, and without the permission it is always cleared.
    if (emittedTarget && ports.permissions.isAccessibilityTrusted(false)) {
        if (const auto zone = detectDockEdgeZone(pointer)) {
            const auto target = hitTestDockApplication(pointer, zone->screen, zone->edge);
            if (target && target->pid == emittedTarget->pid)
                return;
        }
    }
    // Reports none even when no target was shown.
    emittedTarget.reset();
    candidateTarget.reset();
    report(std::nullopt);
}

} // namespace swivra
