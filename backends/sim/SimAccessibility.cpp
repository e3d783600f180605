/*
 * Answers accessibility queries, writes and actions against a simulated desktop. Every public call
 * goes through request(), which rejects handles from another desktop, gives the desktop's hook the
 * request, then under desktop.lock checks permission, the application's liveness and its simulated
 * latency against the messaging timeout before running attribute(), write(), act() or hitTest().
 * Handles are SimElementReference values tagged with the desktop serial, a kind, a pid and an
 * object number (a window number or a dock index). Each request is recorded with its status and
 * waited time, and the wait is charged to the desktop.
 */
#include "backends/sim/SimAccessibility.h"

#include "backends/sim/SimDesktop.h"
#include "platform/AccessibilityNames.h"

namespace swivra {

using std::chrono::milliseconds;
using Status = AccessibilityStatus;

namespace {

const QString roleApplication = QStringLiteral("AXApplication");
const QString roleSystemWide = QStringLiteral("AXSystemWide");
const QString roleButton = QStringLiteral("AXButton");
const QString roleList = QStringLiteral("AXList");
const QString roleDockItem = QStringLiteral("AXDockItem");
const QString roleStaticText = QStringLiteral("AXStaticText");
const QString subroleCloseButton = QStringLiteral("AXCloseButton");
const QString attributeChildren = QStringLiteral("AXChildren");
const QString attributeFrontmost = QStringLiteral("AXFrontmost");
const QString attributeHidden = QStringLiteral("AXHidden");
const QString attributeFocused = QStringLiteral("AXFocused");
const QString attributeFocusedWindow = QStringLiteral("AXFocusedWindow");
const QString attributeMainWindow = QStringLiteral("AXMainWindow");
const QString attributeFocusedApplication = QStringLiteral("AXFocusedApplication");
const QString attributeEnabled = QStringLiteral("AXEnabled");
const QString attributeValue = QStringLiteral("AXValue");
const QString attributeIsRunning = QStringLiteral("AXIsApplicationRunning");

// A staged failure takes precedence over an override of the same name; with neither, nullopt tells
// the caller to answer from the model.
std::optional<AccessibilityReply> staged(const SimAccessibilityStaging &staging, const QString &name)
{
    if (const auto failure = staging.failures.constFind(name); failure != staging.failures.cend())
        return AccessibilityReply::failure(*failure);
    if (const auto value = staging.overrides.constFind(name); value != staging.overrides.cend())
        return AccessibilityReply::success(*value);
    return std::nullopt;
}

// Writes and actions consult only failures; an override never changes what a write or action does.
std::optional<Status> stagedFailure(const SimAccessibilityStaging &staging, const QString &name)
{
    if (const auto failure = staging.failures.constFind(name); failure != staging.failures.cend())
        return *failure;
    return std::nullopt;
}

QString dockItemSubrole(SimDockItem::Kind kind)
{
    switch (kind) {
    case SimDockItem::Kind::application:
        return AccessibilitySubrole::applicationDockItem;
    case SimDockItem::Kind::folder:
        return QStringLiteral("AXFolderDockItem");
    case SimDockItem::Kind::trash:
        return QStringLiteral("AXTrashDockItem");
    case SimDockItem::Kind::separator:
        return QStringLiteral("AXSeparatorDockItem");
    }
    return {};
}

// The status label covers the top-right part of its item.
QRectF badgeFrame(const QRectF &itemFrame)
{
    // For a 50×50 item at (0,0) the badge is the 20×20 square at (30,0).
    return { itemFrame.x() + itemFrame.width() * 0.6, itemFrame.y(), itemFrame.width() * 0.4,
        itemFrame.height() * 0.4 };
}

QRectF closeButtonFrame(const QRectF &windowFrame)
{
    // A window at (100,50) gets its close button at (108,54), 14 by 14.
    return { windowFrame.x() + 8, windowFrame.y() + 4, 14, 14 };
}

AccessibilityReply frameAttribute(const QString &name, const QRectF &frame)
{
    // Only position and size are frame attributes; any other name is unsupported, which is what
    // the elements that end their lookup here report for unknown attributes.
    if (name == AccessibilityAttribute::position)
        return AccessibilityReply::success(frame.topLeft());
    if (name == AccessibilityAttribute::size)
        return AccessibilityReply::success(frame.size());
    return AccessibilityReply::failure(Status::unsupported);
}

// Writes and actions answer only a status; success travels through the reading path as a reply
// with a placeholder value (a successful reply never holds an absent one).
AccessibilityReply statusReply(Status status)
{
    return status == Status::success ? AccessibilityReply::success(true) : AccessibilityReply::failure(status);
}

bool isFrameAttribute(const QString &name)
{
    return name == AccessibilityAttribute::position || name == AccessibilityAttribute::size;
}

} // namespace

SimAccessibility::SimAccessibility(SimDesktop &desktop)
    : desktop(desktop)
{ }

AccessibilityElement SimAccessibility::element(Kind kind, qint32 pid, quint64 object) const
{
    // Every handle carries the desktop's serial, which request() and setMessagingTimeout compare
    // so that a handle from another SimDesktop counts as an invalid element.
    return SimElementReference::make(desktop.serial, kind, pid, object);
}

AccessibilityElement SimAccessibility::applicationElement(qint32 pid)
{
    return element(Kind::application, pid);
}

AccessibilityElement SimAccessibility::systemWideElement()
{
    return element(Kind::systemWide, 0);
}

AccessibilityStatus SimAccessibility::setMessagingTimeout(const AccessibilityElement &handle, milliseconds timeout)
{
    const auto *ref = handle.referenceAs<SimElementReference>();
    if (!ref || ref->desktopSerial != desktop.serial)
        return Status::invalidElement;
    // Negative timeouts clamp to zero. On the system-wide element zero restores the desktop
    // default, which request() uses for every element whose own timeout is zero.
    const milliseconds value = std::max(timeout, milliseconds(0));
    if (ref->kind == Kind::systemWide) {
        QMutexLocker locker(&desktop.lock);
        desktop.systemWideTimeout = value.count() == 0 ? SimDesktop::defaultMessagingTimeout : value;
    }
    ref->setTimeout(value);
    return Status::success;
}

AccessibilityReply SimAccessibility::copyAttributeValue(const AccessibilityElement &handle, const QString &name)
{
    // Each public entry point passes a lambda that request() runs only after the element has
    // passed its permission, liveness and latency checks.
    return request(handle, SimAccessibilityRequest::Kind::copyAttribute, name,
        [&](const SimElementReference &ref) { return attribute(ref, name); });
}

AccessibilityStatus SimAccessibility::setAttributeValue(
    const AccessibilityElement &handle, const QString &name, const AccessibilityValue &value)
{
    return request(handle, SimAccessibilityRequest::Kind::setAttribute, name, [&](const SimElementReference &ref) {
        // statusReply wraps the write's status so request() can treat it like a read; only the
        // status is returned to the caller.
        return statusReply(write(ref, name, value));
    }).status();
}

AccessibilityStatus SimAccessibility::performAction(const AccessibilityElement &handle, const QString &action)
{
    return request(handle, SimAccessibilityRequest::Kind::performAction, action, [&](const SimElementReference &ref) {
        return statusReply(act(ref, action));
    }).status();
}

AccessibilityReply SimAccessibility::elementAtPosition(const AccessibilityElement &application, QPointF point)
{
    return request(application, SimAccessibilityRequest::Kind::elementAtPosition, QString(),
        [&](const SimElementReference &ref) { return hitTest(ref, point); });
}

AccessibilityReply SimAccessibility::request(
    const AccessibilityElement &handle, SimAccessibilityRequest::Kind kind, const QString &name, const Answer &answer)
{
    const auto *ref = handle.referenceAs<SimElementReference>();
    // The record starts as invalidElement with no wait; its pid is 0 when the handle holds no
    // simulated reference.
    SimAccessibilityRequest record { kind, ref ? ref->pid : 0, name, Status::invalidElement, milliseconds(0) };
    // Foreign handles are recorded and rejected before the hook runs, so the hook sees only this
    // desktop's elements.
    if (!ref || ref->desktopSerial != desktop.serial) {
        desktop.recordAccessibilityRequest(record);
        return AccessibilityReply::failure(Status::invalidElement);
    }

    // The hook is copied under the lock and called after releasing it, so it runs without
    // desktop.lock held and sees the request before any answer.
    SimDesktop::AccessibilityHook hook;
    {
        QMutexLocker locker(&desktop.lock);
        hook = desktop.accessibilityHook;
    }
    if (hook)
        hook(record);

    AccessibilityReply reply;
    {
        QMutexLocker locker(&desktop.lock);
        // Frontmost is captured before answering so that a change made by the answer, such as an
        // activation or hide, can be announced afterwards under the same lock.
        const std::optional<qint32> frontmostBefore = desktop.world.frontmost;
        const SimApplication *app = desktop.world.app(ref->pid);
        // Without permission every element fails, even the system-wide one; the system-wide
        // element needs no application and skips the latency check.
        if (!desktop.accessibilityGranted) {
            reply = AccessibilityReply::failure(Status::failure);
        } else if (ref->kind == Kind::systemWide) {
            reply = answer(*ref);
        } else if (!app || app->isTerminated) {
            reply = AccessibilityReply::failure(Status::invalidElement);
        } else {
            // An element's own positive timeout wins; otherwise the system-wide value applies.
            // With a 250 ms timeout, a latency of 300 ms fails with cannotComplete and records 250
            // ms waited, while 100 ms answers and records 100 ms; an application that does not
            // answer always costs the full timeout.
            const milliseconds timeout = ref->timeout() > milliseconds(0) ? ref->timeout() : desktop.systemWideTimeout;
            if (!app->answersAccessibility || app->accessibilityLatency > timeout) {
                record.waited = timeout;
                reply = AccessibilityReply::failure(Status::cannotComplete);
            } else {
                record.waited = app->accessibilityLatency;
                reply = answer(*ref);
            }
        }
        desktop.announceFrontmostChange(frontmostBefore);
    }
    // The final status, including failures from the answer itself, goes into the record, and the
    // wait is charged even when the request failed.
    record.status = reply.status();
    desktop.chargeAccessibilityWait(record.waited);
    desktop.recordAccessibilityRequest(record);
    return reply;
}

AccessibilityReply SimAccessibility::attribute(const SimElementReference &ref, const QString &name) const
{
    const SimWorld &world = desktop.world;
    // Runs under desktop.lock from request(), which has already ensured that a non-system-wide
    // reference names a live application, so world.app(ref.pid) is dereferenced directly below.
    const bool isRole = name == AccessibilityAttribute::role;
    switch (ref.kind) {
    case Kind::systemWide:
        if (isRole)
            return AccessibilityReply::success(roleSystemWide);
        // With no frontmost application the focused application has no value rather than being
        // unsupported.
        if (name == attributeFocusedApplication) {
            if (!world.frontmost)
                return AccessibilityReply::failure(Status::noValue);
            return AccessibilityReply::success(element(Kind::application, *world.frontmost));
        }
        return AccessibilityReply::failure(Status::unsupported);

    case Kind::application: {
        const SimApplication &app = *world.app(ref.pid);
        // Staging is checked before the built-in answers, so a test can override or fail any
        // attribute, the role included.
        if (auto reply = staged(app.accessibilityStaging, name))
            return *reply;
        const bool isDock = world.dock && world.dock->pid == ref.pid;
        if (isRole)
            return AccessibilityReply::success(roleApplication);
        if (name == AccessibilityAttribute::title)
            return AccessibilityReply::success(app.localizedName);
        // The Dock application's children are its single list element; every other application
        // lists its windows as children, the same set as the windows attribute, which skips
        // windows not listed by accessibility, off the active space or part of the desktop.
        if (name == AccessibilityAttribute::windows || (name == attributeChildren && !isDock)) {
            QList<AccessibilityElement> list;
            for (quint32 number : world.windowsOf(ref.pid)) {
                const SimWindow &window = world.windows[number];
                if (window.isListedByAccessibility && window.isOnActiveSpace && !window.isDesktopElement)
                    list << element(Kind::window, ref.pid, number);
            }
            return AccessibilityReply::success(list);
        }
        if (name == attributeChildren)
            return AccessibilityReply::success(QList<AccessibilityElement> { element(Kind::dockList, ref.pid) });
        if (name == attributeFrontmost)
            return AccessibilityReply::success(world.frontmost == ref.pid);
        if (name == attributeHidden)
            return AccessibilityReply::success(app.isHidden);
        if (name == attributeFocusedWindow || name == attributeMainWindow) {
            // Both name the application's front visible window; none, a hidden application or a
            // front window not listed by accessibility give noValue.
            const auto front = world.frontVisibleWindowOf(ref.pid);
            if (!front || app.isHidden || !world.windows[*front].isListedByAccessibility)
                return AccessibilityReply::failure(Status::noValue);
            return AccessibilityReply::success(element(Kind::window, ref.pid, *front));
        }
        return AccessibilityReply::failure(Status::unsupported);
    }

    case Kind::window:
    case Kind::closeButton: {
        // Window and close-button references both hold the window number; a window that vanished
        // or now belongs to another pid makes the reference invalid.
        const auto found = world.windows.constFind(quint32(ref.object));
        if (found == world.windows.cend() || found->ownerPID != ref.pid)
            return AccessibilityReply::failure(Status::invalidElement);
        const SimWindow &window = *found;
        // The close button exists only while its window has one and answers a fixed set; position
        // and size come from its 14×14 frame and anything else is unsupported.
        if (ref.kind == Kind::closeButton) {
            if (!window.hasCloseButton)
                return AccessibilityReply::failure(Status::invalidElement);
            if (isRole)
                return AccessibilityReply::success(roleButton);
            if (name == AccessibilityAttribute::subrole)
                return AccessibilityReply::success(subroleCloseButton);
            if (name == AccessibilityAttribute::parent)
                return AccessibilityReply::success(element(Kind::window, ref.pid, ref.object));
            if (name == attributeEnabled)
                return AccessibilityReply::success(true);
            return frameAttribute(name, closeButtonFrame(window.frame));
        }
        // Window staging applies to window attributes only; the close-button answers above never
        // consult it.
        if (auto reply = staged(window.accessibilityStaging, name))
            return *reply;
        if (isRole)
            return AccessibilityReply::success(window.role);
        if (name == AccessibilityAttribute::subrole)
            return window.subrole.isEmpty() ? AccessibilityReply::failure(Status::noValue)
                                            : AccessibilityReply::success(window.subrole);
        if (name == AccessibilityAttribute::title)
            return AccessibilityReply::success(window.title);
        if (name == AccessibilityAttribute::minimized)
            return AccessibilityReply::success(window.isMinimized);
        if (name == AccessibilityAttribute::main || name == attributeFocused) {
            // Main means the front visible window of its application; focused also requires that
            // application to be frontmost, so a background application's front window is main but
            // not focused.
            const bool isMain = world.frontVisibleWindowOf(ref.pid) == window.windowNumber;
            return AccessibilityReply::success(
                isMain && (name == AccessibilityAttribute::main || world.frontmost == ref.pid));
        }
        if (isFrameAttribute(name))
            return frameAttribute(name, window.frame);
        if (name == AccessibilityAttribute::closeButton) {
            if (!window.hasCloseButton)
                return AccessibilityReply::failure(Status::noValue);
            return AccessibilityReply::success(element(Kind::closeButton, ref.pid, ref.object));
        }
        if (name == AccessibilityAttribute::parent)
            return AccessibilityReply::success(element(Kind::application, ref.pid));
        // Children hold at most the close button.
        if (name == attributeChildren) {
            QList<AccessibilityElement> children;
            if (window.hasCloseButton)
                children << element(Kind::closeButton, ref.pid, ref.object);
            return AccessibilityReply::success(children);
        }
        return AccessibilityReply::failure(Status::unsupported);
    }

    case Kind::dockList: {
        // Dock-list references are valid only for the Dock application's pid.
        if (!world.dock || world.dock->pid != ref.pid)
            return AccessibilityReply::failure(Status::invalidElement);
        if (isRole)
            return AccessibilityReply::success(roleList);
        if (name == attributeChildren) {
            QList<AccessibilityElement> items;
            for (int i = 0; i < world.dock->items.size(); ++i)
                items << element(Kind::dockItem, ref.pid, quint64(i));
            return AccessibilityReply::success(items);
        }
        if (name == AccessibilityAttribute::parent)
            return AccessibilityReply::success(element(Kind::application, ref.pid));
        if (isFrameAttribute(name)) {
            const auto strip = world.dockStripFrame();
            // Without a strip frame, position and size have no value.
            return strip ? frameAttribute(name, *strip) : AccessibilityReply::failure(Status::noValue);
        }
        return AccessibilityReply::failure(Status::unsupported);
    }

    case Kind::dockItem:
    case Kind::dockBadge: {
        const auto layout = world.dockLayout();
        // The index is bounded by the laid-out items; the dock item and its layout entry share
        // that index.
        if (!world.dock || world.dock->pid != ref.pid || ref.object >= quint64(layout.size()))
            return AccessibilityReply::failure(Status::invalidElement);
        const SimDockItem &item = world.dock->items[int(ref.object)];
        const QRectF frame = layout[int(ref.object)].topLeftFrame;
        if (ref.kind == Kind::dockBadge) {
            // A badge element exists only while the item has badge text; its value is that text
            // and its frame the top-right part given by badgeFrame.
            if (item.badge.isEmpty())
                return AccessibilityReply::failure(Status::invalidElement);
            if (isRole)
                return AccessibilityReply::success(roleStaticText);
            if (name == attributeValue)
                return AccessibilityReply::success(item.badge);
            if (name == AccessibilityAttribute::parent)
                return AccessibilityReply::success(element(Kind::dockItem, ref.pid, ref.object));
            return frameAttribute(name, badgeFrame(frame));
        }
        // Badge attributes never consult staging; only the item itself does.
        if (auto reply = staged(item.accessibilityStaging, name))
            return *reply;
        const auto bundle = world.installedApplication(item.bundleIdentifier);
        if (isRole)
            return AccessibilityReply::success(roleDockItem);
        if (name == AccessibilityAttribute::subrole)
            return AccessibilityReply::success(dockItemSubrole(item.kind));
        if (name == AccessibilityAttribute::title) {
            // An empty title falls back to the installed bundle's name when the bundle identifier
            // resolves; otherwise the item's own title, possibly empty, is returned.
            const QString title = item.title.isEmpty() && bundle ? bundle->name : item.title;
            return AccessibilityReply::success(title);
        }
        if (name == AccessibilityAttribute::url) {
            // The URL takes the same fallback; urlAsString selects a string or a QUrl value, and a
            // URL still empty after the fallback has no value.
            const QUrl url = item.url.isEmpty() && bundle ? bundle->bundleURL : item.url;
            if (url.isEmpty())
                return AccessibilityReply::failure(Status::noValue);
            return item.urlAsString ? AccessibilityReply::success(url.toString()) : AccessibilityReply::success(url);
        }
        if (name == attributeIsRunning) {
            // Running means some non-terminated application shares the item's bundle identifier;
            // an item with an empty identifier is never running.
            bool running = false;
            for (const auto &[pid, app] : world.apps)
                running = running
                    || (!app.isTerminated && !item.bundleIdentifier.isEmpty()
                        && app.bundleIdentifier == item.bundleIdentifier);
            return AccessibilityReply::success(running);
        }
        if (name == AccessibilityAttribute::parent)
            return AccessibilityReply::success(element(Kind::dockList, ref.pid));
        if (name == attributeChildren) {
            QList<AccessibilityElement> children;
            if (!item.badge.isEmpty())
                children << element(Kind::dockBadge, ref.pid, ref.object);
            return AccessibilityReply::success(children);
        }
        // Any other name ends in frameAttribute, so position and size come from the item's layout
        // frame and the rest is unsupported.
        return frameAttribute(name, frame);
    }
    }
    // Reached only for a kind the switch has no case for.
    return AccessibilityReply::failure(Status::unsupported);
}

AccessibilityStatus SimAccessibility::write(
    const SimElementReference &ref, const QString &name, const AccessibilityValue &value)
{
    SimWorld &world = desktop.world;
    if (ref.kind == Kind::application) {
        // request() has ensured the application exists; only staged failures affect writes.
        if (auto failure = stagedFailure(world.app(ref.pid)->accessibilityStaging, name))
            return *failure;
        // A non-boolean value makes both application attributes unsupported.
        const auto flag = value.boolean();
        if (name == attributeFrontmost) {
            if (!flag)
                return Status::unsupported;
            // Setting frontmost to false succeeds without changing anything; true activates the
            // application and fails when activation does.
            return !*flag || world.activate(ref.pid, {}) ? Status::success : Status::failure;
        }
        if (name == attributeHidden) {
            if (!flag)
                return Status::unsupported;
            return (*flag ? world.hide(ref.pid) : world.unhide(ref.pid)) ? Status::success : Status::failure;
        }
        return Status::unsupported;
    }
    // Besides applications, only windows accept writes; close buttons, dock elements and the
    // system-wide element report unsupported.
    if (ref.kind != Kind::window)
        return Status::unsupported;
    const auto found = world.windows.find(quint32(ref.object));
    if (found == world.windows.end() || found->ownerPID != ref.pid)
        return Status::invalidElement;
    if (auto failure = stagedFailure(found->accessibilityStaging, name))
        return *failure;
    if (name == AccessibilityAttribute::minimized) {
        const auto minimized = value.boolean();
        // The value must be a boolean and the window minimizable; the change itself always reports
        // success.
        if (!minimized || !found->canMinimize)
            return Status::unsupported;
        world.setMinimized(quint32(ref.object), *minimized);
        return Status::success;
    }
    if (name == AccessibilityAttribute::main) {
        const auto main = value.boolean();
        if (!main)
            return Status::unsupported;
        // true raises the window among its application's windows; false is accepted and changes
        // nothing.
        if (*main)
            world.raiseWithinApplication(quint32(ref.object));
        return Status::success;
    }
    if (name == AccessibilityAttribute::position) {
        const auto point = value.point();
        if (!point)
            return Status::unsupported;
        // Position moves the frame and keeps its size; size below keeps the top-left and rejects
        // any negative dimension, while zero is allowed.
        found->frame.moveTopLeft(*point);
        return Status::success;
    }
    if (name == AccessibilityAttribute::size) {
        const auto size = value.size();
        if (!size || size->width() < 0 || size->height() < 0)
            return Status::unsupported;
        found->frame.setSize(*size);
        return Status::success;
    }
    return Status::unsupported;
}

AccessibilityStatus SimAccessibility::act(const SimElementReference &ref, const QString &action)
{
    SimWorld &world = desktop.world;
    switch (ref.kind) {
    case Kind::window: {
        const auto found = world.windows.constFind(quint32(ref.object));
        if (found == world.windows.cend() || found->ownerPID != ref.pid)
            return Status::invalidElement;
        if (auto failure = stagedFailure(found->accessibilityStaging, action))
            return *failure;
        if (action != AccessibilityAction::raise)
            return Status::unsupported;
        // A minimized window stays in the Dock: raising reorders it without showing it.
        world.raiseWithinApplication(quint32(ref.object));
        return Status::success;
    }
    case Kind::closeButton: {
        const auto found = world.windows.constFind(quint32(ref.object));
        // A window without a close button makes its close-button reference invalid, as in
        // attribute().
        if (found == world.windows.cend() || found->ownerPID != ref.pid || !found->hasCloseButton)
            return Status::invalidElement;
        if (auto failure = stagedFailure(found->accessibilityStaging, action))
            return *failure;
        if (action != AccessibilityAction::press)
            return Status::unsupported;
        world.pressCloseButton(quint32(ref.object));
        return Status::success;
    }
    case Kind::dockItem: {
        // Here the index is bounded by the dock's item list rather than its layout.
        if (!world.dock || world.dock->pid != ref.pid || ref.object >= quint64(world.dock->items.size()))
            return Status::invalidElement;
        const SimDockItem &item = world.dock->items[int(ref.object)];
        if (auto failure = stagedFailure(item.accessibilityStaging, action))
            return *failure;
        if (action != AccessibilityAction::press || item.kind != SimDockItem::Kind::application)
            return Status::unsupported;
        // The first non-terminated application in launch order with the item's bundle identifier
        // is activated with all its windows; an empty identifier never matches.
        for (qint32 pid : world.launchOrder) {
            const SimApplication &app = world.apps.at(pid);
            if (!app.isTerminated && !item.bundleIdentifier.isEmpty() && app.bundleIdentifier == item.bundleIdentifier)
                return world.activate(pid, Workspace::ActivationOption::allWindows) ? Status::success : Status::failure;
        }
        // Launching applications is beyond this desktop.
        return Status::cannotComplete;
    }
    default:
        return Status::unsupported;
    }
}

AccessibilityReply SimAccessibility::dockHitTest(QPointF point) const
{
    const SimWorld &world = desktop.world;
    if (!world.dock)
        return AccessibilityReply::failure(Status::noValue);
    const qint32 dockPID = world.dock->pid;
    // Items are tested in layout order and the first containing the point wins; within it the
    // badge's top-right part takes the point when the item has a badge. Points on the strip
    // outside every item hit the list itself.
    for (const SimWorld::DockItemPlacement &placement : world.dockLayout()) {
        if (!placement.topLeftFrame.contains(point))
            continue;
        const SimDockItem &item = world.dock->items[placement.index];
        if (!item.badge.isEmpty() && badgeFrame(placement.topLeftFrame).contains(point))
            return AccessibilityReply::success(element(Kind::dockBadge, dockPID, quint64(placement.index)));
        return AccessibilityReply::success(element(Kind::dockItem, dockPID, quint64(placement.index)));
    }
    const auto strip = world.dockStripFrame();
    if (strip && strip->contains(point))
        return AccessibilityReply::success(element(Kind::dockList, dockPID));
    return AccessibilityReply::failure(Status::noValue);
}

AccessibilityReply SimAccessibility::hitTest(const SimElementReference &ref, QPointF point) const
{
    const SimWorld &world = desktop.world;
    const bool isDock = world.dock && world.dock->pid == ref.pid;
    // System-wide hits prefer the Dock, then the window windowAt reports at the point, skipping
    // the Dock's own window, so a point over that window but outside the items and strip has no
    // value.
    if (ref.kind == Kind::systemWide) {
        auto dockReply = dockHitTest(point);
        if (dockReply.succeeded())
            return dockReply;
        if (const auto number = world.windowAt(point)) {
            const SimWindow &window = world.windows[*number];
            if (window.windowNumber != world.dockWindowNumber)
                return AccessibilityReply::success(element(Kind::window, window.ownerPID, *number));
        }
        return AccessibilityReply::failure(Status::noValue);
    }
    if (ref.kind != Kind::application)
        return AccessibilityReply::failure(Status::unsupported);
    // An application handle for the Dock hit-tests only its dock elements; other applications
    // search their own windows in windowsOf order, taking the first that is listed, on screen, not
    // part of the desktop and contains the point.
    if (isDock)
        return dockHitTest(point);
    for (quint32 number : world.windowsOf(ref.pid)) {
        const SimWindow &window = world.windows[number];
        if (!window.isDesktopElement && window.isListedByAccessibility && world.isOnScreen(window)
            && window.frame.contains(point))
            return AccessibilityReply::success(element(Kind::window, ref.pid, number));
    }
    return AccessibilityReply::failure(Status::noValue);
}

} // namespace swivra
