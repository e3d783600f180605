/*
 * Emulates an accessibility tree over an X11 session. An element is a small value made of a kind,
 * a pid and a window, and every query re-reads the session's current state and the application
 * list built from it. copyAttributeValue dispatches on the element kind after checking that the
 * application, and for window-based kinds the window record, still exist and agree on the pid.
 * setAttributeValue and performAction turn requests into window-manager messages sent through the
 * session. elementAtPosition hit-tests from front to back, against task-icon rectangles for a
 * dock-drawing process and against on-screen window frames otherwise. X11Geometry converts between
 * root-window pixels and window space.
 */
#include "backends/x11/X11Accessibility.h"

#include "backends/x11/X11Applications.h"
#include "backends/x11/X11Geometry.h"
#include "backends/x11/X11Session.h"
#include "platform/AccessibilityNames.h"

#include <QHashFunctions>
#include <atomic>

namespace swivra {

namespace {

// The identity of an element is the triple of kind, pid and window, so two elements made
// separately for the same window compare equal. timeoutMs takes no part in equality or hashing.
struct X11Element final : AccessibilityElement::Reference
{
    enum class Kind { systemWide, application, window, closeButton, dockItem };

    X11Element(Kind kind, qint32 pid, xcb_window_t window)
        : kind(kind)
        , pid(pid)
        , window(window)
    { }

    bool isSameElement(const Reference &other) const override
    {
        const auto &that = static_cast<const X11Element &>(other);
        // Equality compares the same three fields that the hash mixes, keeping equal elements in
        // the same hash bucket.
        return kind == that.kind && pid == that.pid && window == that.window;
    }
    size_t hashValue() const override { return qHashMulti(0, int(kind), pid, window); }

    Kind kind;
    qint32 pid;
    // The window is 0 for application and system-wide elements.
    xcb_window_t window;
    // Kept for the contract; reads never wait on another client.
    mutable std::atomic<qint64> timeoutMs { 0 };
};

// Every element is built here; the window defaults to 0 for kinds that have none.
AccessibilityElement make(X11Element::Kind kind, qint32 pid, xcb_window_t window = 0)
{
    return AccessibilityElement(std::make_shared<const X11Element>(kind, pid, window));
}

// Linear search that returns the first match. The pointer points into `apps`, so it is valid only
// while that shared list is alive.
const X11Application *findApplication(const QList<X11Application> &apps, qint32 pid)
{
    for (const X11Application &app : apps) {
        if (app.info.pid == pid)
            return &app;
    }
    return nullptr;
}

// Dialog and floating kinds map directly. Any other kind is a dialog when the window is modal and
// a standard window otherwise.
QString subroleOf(const X11WindowRecord &record)
{
    switch (record.kind) {
    case X11WindowRecord::Kind::dialog:
        return AccessibilitySubrole::dialog;
    case X11WindowRecord::Kind::floating:
        return AccessibilitySubrole::floatingWindow;
    default:
        return record.modal ? QString(AccessibilitySubrole::dialog) : QString(AccessibilitySubrole::standardWindow);
    }
}

} // namespace

X11Accessibility::X11Accessibility(X11Session &session, const X11Applications &applications)
    : session(session)
    , applications(applications)
{ }

AccessibilityElement X11Accessibility::windowElement(qint32 pid, xcb_window_t window)
{
    return make(X11Element::Kind::window, pid, window);
}

AccessibilityElement X11Accessibility::applicationElement(qint32 pid)
{
    return make(X11Element::Kind::application, pid);
}

AccessibilityElement X11Accessibility::systemWideElement()
{
    return make(X11Element::Kind::systemWide, 0);
}

AccessibilityStatus X11Accessibility::setMessagingTimeout(
    const AccessibilityElement &element, std::chrono::milliseconds timeout)
{
    // referenceAs yields null for an element that does not hold an X11Element, which is answered
    // as invalidElement.
    const auto *ref = element.referenceAs<X11Element>();
    if (!ref)
        return AccessibilityStatus::invalidElement;
    // The element is shared as const, so the field is mutable and atomic. Nothing in this backend
    // reads it back, because reads come from the cached state.
    ref->timeoutMs = timeout.count();
    return AccessibilityStatus::success;
}

AccessibilityReply X11Accessibility::copyAttributeValue(const AccessibilityElement &element, const QString &attribute)
{
    namespace A = AccessibilityAttribute;
    const auto *ref = element.referenceAs<X11Element>();
    if (!ref)
        return AccessibilityReply::failure(AccessibilityStatus::invalidElement);
    // Takes one state snapshot and builds the application list and geometry from it, so every
    // answer within one call agrees. applications.of reuses its list while the state object is
    // unchanged.
    const auto state = session.state();
    const auto apps = applications.of(state);
    const X11Geometry geometry(*state);
    using K = X11Element::Kind;

    // The system-wide element exposes no attributes here.
    if (ref->kind == K::systemWide) {
        return AccessibilityReply::failure(AccessibilityStatus::unsupported);
    }
    // This check runs for every kind but system-wide. An element whose pid has no application in
    // the current list (for example, the process has exited) is invalid even if its window record
    // still exists.
    const X11Application *app = findApplication(*apps, ref->pid);
    if (!app)
        return AccessibilityReply::failure(AccessibilityStatus::invalidElement);

    if (ref->kind == K::application) {
        if (attribute == A::windows) {
            QList<AccessibilityElement> windows;
            // Lists only the windows X11Applications kept for this process, which are its
            // application windows. Dock windows are never in the list.
            for (xcb_window_t window : app->windows)
                windows.append(make(K::window, ref->pid, window));
            return AccessibilityReply::success(windows);
        }
        if (attribute == A::role)
            return AccessibilityReply::success(QStringLiteral("AXApplication"));
        if (attribute == A::title)
            return AccessibilityReply::success(app->info.localizedName);
        return AccessibilityReply::failure(AccessibilityStatus::unsupported);
    }

    // The window must still exist and still belong to the element's pid; a window that closed or
    // belongs to another pid makes the element invalid.
    const X11WindowRecord *record = state->record(ref->window);
    if (!record || record->pid != ref->pid)
        return AccessibilityReply::failure(AccessibilityStatus::invalidElement);

    if (ref->kind == K::dockItem) {
        // The item stands for the application of the window whose icon the dock draws there.
        const X11Application *shown = findApplication(*apps, record->pid);
        if (attribute == A::role)
            return AccessibilityReply::success(QStringLiteral("AXDockItem"));
        if (attribute == A::subrole)
            return AccessibilityReply::success(QString(AccessibilitySubrole::applicationDockItem));
        if (attribute == A::title)
            return AccessibilityReply::success(shown ? shown->info.localizedName : record->title);
        if (attribute == A::url) {
            // A process with no desktop entry has an empty bundle URL and answers noValue instead
            // of an empty URL.
            if (!shown || shown->info.bundleURL.isEmpty())
                return AccessibilityReply::failure(AccessibilityStatus::noValue);
            return AccessibilityReply::success(shown->info.bundleURL);
        }
        // Position and size exist only while the panel has set icon geometry on the window;
        // without it they fall through to unsupported.
        if ((attribute == A::position || attribute == A::size) && record->iconGeometry) {
            const QRectF frame = geometry.toWindowSpace(*record->iconGeometry);
            return attribute == A::position ? AccessibilityReply::success(frame.topLeft())
                                            : AccessibilityReply::success(frame.size());
        }
        return AccessibilityReply::failure(AccessibilityStatus::unsupported);
    }

    if (ref->kind == K::closeButton) {
        if (attribute == A::role)
            return AccessibilityReply::success(QStringLiteral("AXButton"));
        if (attribute == A::subrole)
            return AccessibilityReply::success(QStringLiteral("AXCloseButton"));
        if (attribute == A::parent)
            return AccessibilityReply::success(make(K::window, ref->pid, ref->window));
        return AccessibilityReply::failure(AccessibilityStatus::unsupported);
    }

    // A window.
    const QRectF frame = geometry.toWindowSpace(record->frame());
    if (attribute == A::role)
        return AccessibilityReply::success(QString(AccessibilityRole::window));
    if (attribute == A::subrole)
        return AccessibilityReply::success(subroleOf(*record));
    if (attribute == A::title)
        return AccessibilityReply::success(record->title);
    // Minimized reports the record's hidden flag.
    if (attribute == A::minimized)
        return AccessibilityReply::success(record->hidden);
    // Main is true only for the session's active window.
    if (attribute == A::main)
        return AccessibilityReply::success(state->activeWindow == ref->window);
    if (attribute == A::position)
        return AccessibilityReply::success(frame.topLeft());
    if (attribute == A::size)
        return AccessibilityReply::success(frame.size());
    // A fresh close-button element is built on each read; it compares equal to earlier ones
    // through the identity triple.
    if (attribute == A::closeButton)
        return AccessibilityReply::success(make(K::closeButton, ref->pid, ref->window));
    if (attribute == A::parent)
        return AccessibilityReply::success(make(K::application, ref->pid));
    return AccessibilityReply::failure(AccessibilityStatus::unsupported);
}

AccessibilityStatus X11Accessibility::setAttributeValue(
    const AccessibilityElement &element, const QString &attribute, const AccessibilityValue &value)
{
    const auto *ref = element.referenceAs<X11Element>();
    if (!ref)
        return AccessibilityStatus::invalidElement;
    // Only window elements accept writes.
    if (ref->kind != X11Element::Kind::window)
        return AccessibilityStatus::unsupported;
    const auto state = session.state();
    const X11WindowRecord *record = state->record(ref->window);
    if (!record || record->pid != ref->pid)
        return AccessibilityStatus::invalidElement;
    // Values that are not booleans are unsupported for both writable attributes.
    const auto flag = value.boolean();
    if (!flag)
        return AccessibilityStatus::unsupported;
    if (attribute == AccessibilityAttribute::minimized) {
        // Setting minimized to false restores the window by asking for activation; no separate
        // de-iconify request is sent.
        if (*flag)
            session.iconifyWindow(ref->window);
        else
            session.activateWindow(ref->window);
        return AccessibilityStatus::success;
    }
    if (attribute == AccessibilityAttribute::main) {
        // Main can only be set to true; there is no request that makes a window stop being main.
        if (!*flag)
            return AccessibilityStatus::unsupported;
        session.activateWindow(ref->window);
        return AccessibilityStatus::success;
    }
    return AccessibilityStatus::unsupported;
}

AccessibilityStatus X11Accessibility::performAction(const AccessibilityElement &element, const QString &action)
{
    const auto *ref = element.referenceAs<X11Element>();
    if (!ref)
        return AccessibilityStatus::invalidElement;
    const auto state = session.state();
    const X11WindowRecord *record = state->record(ref->window);
    // Only the window and close-button kinds need a live record owned by their pid. Other kinds
    // skip this check and reach unsupported below.
    if ((ref->kind == X11Element::Kind::window || ref->kind == X11Element::Kind::closeButton)
        && (!record || record->pid != ref->pid))
        return AccessibilityStatus::invalidElement;
    if (ref->kind == X11Element::Kind::window && action == AccessibilityAction::raise) {
        // _NET_RESTACK_WINDOW: source 2, no sibling, Above.
        session.sendRootMessage(ref->window, X11Atom::_NET_RESTACK_WINDOW, { 2, 0, 0, 0, 0 });
        // Xcb buffers requests, so the restack is flushed to leave at once rather than with some
        // later request.
        session.flush();
        return AccessibilityStatus::success;
    }
    if (ref->kind == X11Element::Kind::closeButton && action == AccessibilityAction::press) {
        session.closeWindow(ref->window);
        return AccessibilityStatus::success;
    }
    return AccessibilityStatus::unsupported;
}

AccessibilityReply X11Accessibility::elementAtPosition(const AccessibilityElement &application, QPointF point)
{
    const auto *ref = application.referenceAs<X11Element>();
    // Only an application or the system-wide element can be the root of a hit test.
    if (!ref || (ref->kind != X11Element::Kind::application && ref->kind != X11Element::Kind::systemWide))
        return AccessibilityReply::failure(AccessibilityStatus::invalidElement);
    const auto state = session.state();
    const auto apps = applications.of(state);
    const X11Geometry geometry(*state);
    // The point is turned into root pixels by converting a 1×1 rectangle and taking its top-left,
    // because the geometry converts rectangles.
    const QPoint root = geometry.fromWindowSpace(QRectF(point, QSizeF(1, 1))).topLeft();
    // For the system-wide element `app` stays null, so windows of every pid are candidates.
    const X11Application *app = ref->kind == X11Element::Kind::application ? findApplication(*apps, ref->pid) : nullptr;
    if (ref->kind == X11Element::Kind::application && !app)
        return AccessibilityReply::failure(AccessibilityStatus::invalidElement);

    // For a process that draws a dock, the point is matched against the task-icon rectangles it
    // draws. Windows that skip the taskbar are left out, and on-screen state is not checked.
    if (app && app->ownsDock) {
        // Front to back, so a task drawn over another is found first.
        for (xcb_window_t window : state->frontToBack) {
            const X11WindowRecord *record = state->record(window);
            if (record && record->isApplicationWindow() && !record->skipTaskbar && record->iconGeometry
                && record->iconGeometry->contains(root))
                return AccessibilityReply::success(make(X11Element::Kind::dockItem, record->pid, window));
        }
        return AccessibilityReply::failure(AccessibilityStatus::noValue);
    }
    // Returns the frontmost on-screen window whose frame contains the point. For an application
    // element, other processes' windows are skipped rather than treated as blocking, so a window
    // covered by another application's window is still found.
    for (xcb_window_t window : state->frontToBack) {
        const X11WindowRecord *record = state->record(window);
        if (!record || !state->isOnScreen(*record) || !record->frame().contains(root))
            continue;
        if (app && record->pid != app->info.pid)
            continue;
        return AccessibilityReply::success(make(X11Element::Kind::window, record->pid, window));
    }
    return AccessibilityReply::failure(AccessibilityStatus::noValue);
}

} // namespace swivra
