/*
 * Each fake keeps its state in public fields that a test sets up beforehand and reads back
 * afterwards, such as the attribute maps, the app list, recorded actions and counters. Observers
 * are stored in std::map under increasing ids, so they are called in subscription order. Each
 * returned Subscription is built with a callback that erases its entry. Events reach taps and
 * monitors only when a test calls type, send or disableByTimeout, and key delivery stops at the
 * first handler that swallows. The screen capture fake calls its completion before returning.
 */
#pragma once

// Minimal fakes of every port, held in memory: enough to show each port can be implemented and
// to exercise the value types through them. The full simulated desktop lives in backends/sim.

#include "platform/Accessibility.h"
#include "platform/Displays.h"
#include "platform/EventMonitors.h"
#include "platform/EventTapHost.h"
#include "platform/ScreenCapture.h"
#include "platform/WindowServer.h"
#include "platform/Workspace.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <atomic>
#include <map>

using namespace swivra;

// Imitates an accessibility tree: elements are numbered nodes with attribute maps.
class FakeAccessibility final : public Accessibility
{
public:
    // Identity is the node number alone. isSameElement static_casts the other reference, so both
    // references must come from this fake. The shared counter tracks how many references are
    // alive.
    struct NodeReference final : AccessibilityElement::Reference
    {
        explicit NodeReference(int node, std::atomic<int> *liveReferences)
            : node(node)
            , liveReferences(liveReferences)
        {
            ++*liveReferences;
        }
        ~NodeReference() override { --*liveReferences; }
        bool isSameElement(const Reference &other) const override
        {
            return static_cast<const NodeReference &>(other).node == node;
        }
        size_t hashValue() const override { return qHash(node); }

        int node = 0;
        std::atomic<int> *liveReferences = nullptr;
        // Mutable so setMessagingTimeout can store the timeout through the const pointer that
        // referenceAs returns.
        mutable std::chrono::milliseconds timeout { 0 };
    };

    AccessibilityElement handle(int node)
    {
        // Each call makes a new reference, but two handles to one node count as the same element.
        return AccessibilityElement(std::make_shared<NodeReference>(node, &liveReferences));
    }

    // An application's element is the node numbered by its pid, and the system-wide element is
    // node 0.
    AccessibilityElement applicationElement(qint32 pid) override { return handle(pid); }
    AccessibilityElement systemWideElement() override { return handle(0); }
    AccessibilityStatus setMessagingTimeout(
        const AccessibilityElement &element, std::chrono::milliseconds timeout) override
    {
        const auto *ref = element.referenceAs<NodeReference>();
        if (!ref)
            return AccessibilityStatus::invalidElement;
        ref->timeout = timeout;
        return AccessibilityStatus::success;
    }
    // Checks run in order. An unknown element gives invalidElement, then a hung node gives
    // cannotComplete, then a missing attribute gives unsupported.
    AccessibilityReply copyAttributeValue(const AccessibilityElement &element, const QString &attribute) override
    {
        const auto *ref = element.referenceAs<NodeReference>();
        if (!ref || !nodes.contains(ref->node))
            return AccessibilityReply::failure(AccessibilityStatus::invalidElement);
        if (hungNodes.contains(ref->node))
            return AccessibilityReply::failure(AccessibilityStatus::cannotComplete);
        const auto &attributes = nodes[ref->node];
        if (!attributes.contains(attribute))
            return AccessibilityReply::failure(AccessibilityStatus::unsupported);
        return AccessibilityReply::success(attributes[attribute]);
    }
    AccessibilityStatus setAttributeValue(
        const AccessibilityElement &element, const QString &attribute, const AccessibilityValue &value) override
    {
        const auto *ref = element.referenceAs<NodeReference>();
        if (!ref || !nodes.contains(ref->node))
            return AccessibilityStatus::invalidElement;
        auto &attributes = nodes[ref->node];
        // Only an existing attribute can be set, and only with a value of the same kind, so a
        // test's tree never gains attributes through this call.
        if (!attributes.contains(attribute) || attributes[attribute].kind() != value.kind())
            return AccessibilityStatus::unsupported;
        attributes[attribute] = value;
        return AccessibilityStatus::success;
    }
    AccessibilityStatus performAction(const AccessibilityElement &element, const QString &action) override
    {
        const auto *ref = element.referenceAs<NodeReference>();
        if (!ref || !nodes.contains(ref->node))
            return AccessibilityStatus::invalidElement;
        // Records node and action as "<node>:<action>", in call order.
        performed << QStringLiteral("%1:%2").arg(ref->node).arg(action);
        return AccessibilityStatus::success;
    }
    AccessibilityReply elementAtPosition(const AccessibilityElement &application, QPointF point) override
    {
        if (application.isNull())
            return AccessibilityReply::failure(AccessibilityStatus::invalidElement);
        // The application is only checked for null. Frames are scanned in ascending node order, so
        // where frames overlap the lowest node number wins. No hit gives noValue.
        for (auto it = frames.cbegin(); it != frames.cend(); ++it) {
            if (it.value().contains(point))
                return AccessibilityReply::success(handle(it.key()));
        }
        return AccessibilityReply::failure(AccessibilityStatus::noValue);
    }

    QHash<int, QHash<QString, AccessibilityValue>> nodes;
    QMap<int, QRectF> frames; // top-left space
    QSet<int> hungNodes;
    QStringList performed;
    std::atomic<int> liveReferences { 0 };
};

// Imitates the window server with a fixed list, or one that cannot be read.
class FakeWindowServer final : public WindowServer
{
public:
    std::optional<QList<WindowServerEntry>> copyWindowList(ListOption option) const override
    {
        // An unreadable server gives nullopt, which differs from an empty list.
        if (!readable)
            return std::nullopt;
        QList<WindowServerEntry> listed;
        for (const auto &entry : entries) {
            // For the on-screen option, an entry whose isOnScreen is unknown counts as on screen.
            if (option == ListOption::allWindows || entry.isOnScreen.value_or(true))
                listed << entry;
        }
        return listed;
    }

    bool readable = true;
    QList<WindowServerEntry> entries;
};

// Imitates the workspace: a list of applications, actions that change it, and notifications.
class FakeWorkspace final : public Workspace
{
public:
    // Terminated apps stay in this list and in the per-pid lookups; only the actions below skip
    // them.
    QList<RunningApplication> runningApplications() const override { return apps; }
    std::optional<RunningApplication> runningApplication(qint32 pid) const override
    {
        for (const auto &app : apps) {
            if (app.pid == pid)
                return app;
        }
        return std::nullopt;
    }
    std::optional<RunningApplication> frontmostApplication() const override { return runningApplication(frontmostPID); }
    bool activate(qint32 pid, ActivationOptions options) override
    {
        // Only a live app can be activated. The options and frontmost pid are recorded before the
        // handlers run, in subscription order, so the handlers already see the new frontmost app.
        const auto app = live(pid);
        if (!app)
            return false;
        lastActivationOptions = options;
        frontmostPID = pid;
        for (const auto &[id, handler] : activatedHandlers)
            handler(*runningApplication(pid));
        return true;
    }
    bool hide(qint32 pid) override { return setHidden(pid, true); }
    bool unhide(qint32 pid) override { return setHidden(pid, false); }
    bool terminate(qint32 pid) override
    {
        auto *app = live(pid);
        if (!app || refusesToQuit.contains(pid))
            return false;
        // The app is marked terminated rather than removed, which is why live() has to filter it
        // out.
        app->isTerminated = true;
        return true;
    }
    std::optional<QUrl> urlForApplication(const QString &bundleIdentifier) const override
    {
        return installed.contains(bundleIdentifier) ? std::optional(installed[bundleIdentifier]) : std::nullopt;
    }
    // QHash::key returns a default-constructed QString when no bundle maps to the URL.
    QString bundleIdentifierOfApplication(const QUrl &bundleURL) const override { return installed.key(bundleURL); }
    QImage iconForFile(const QString &path) const override
    {
        QImage icon(16, 16, QImage::Format_ARGB32);
        // The colour comes from the path's hash, so the same path always yields the same icon.
        icon.fill(qHash(path));
        return icon;
    }
    qint32 ownProcessIdentifier() const override { return ownPID; }
    QString ownBundleIdentifier() const override { return QStringLiteral("com.calderra.swivra"); }
    Subscription observeApplicationActivated(std::function<void(const RunningApplication &)> handler) override
    {
        const int id = nextHandlerID++;
        activatedHandlers.emplace(id, std::move(handler));
        // The callback captures this, so the workspace must outlive every subscription it hands
        // out.
        return Subscription([this, id] { activatedHandlers.erase(id); });
    }
    // Returns a default Subscription and drops the handler, so these notifications never fire.
    Subscription observeOwnApplicationBecameActive(std::function<void()>) override { return {}; }
    Subscription observeOwnApplicationWillTerminate(std::function<void()>) override { return {}; }

    QList<RunningApplication> apps;
    QHash<QString, QUrl> installed;
    QSet<qint32> refusesToQuit;
    qint32 frontmostPID = 0;
    qint32 ownPID = 1;
    ActivationOptions lastActivationOptions;

private:
    RunningApplication *live(qint32 pid)
    {
        for (auto &app : apps) {
            if (app.pid == pid && !app.isTerminated)
                return &app;
        }
        return nullptr;
    }
    bool setHidden(qint32 pid, bool hidden)
    {
        auto *app = live(pid);
        if (!app)
            return false;
        app->isHidden = hidden;
        return true;
    }

    int nextHandlerID = 1;
    std::map<int, std::function<void(const RunningApplication &)>> activatedHandlers;
};

// Imitates fixed displays, a pointer and held modifiers.
class FakeDisplays final : public Displays
{
public:
    QList<DisplayScreen> screens() const override { return all; }
    std::optional<DisplayScreen> mainScreen() const override
    {
        // The main screen is the first listed, or none when there are no screens.
        return all.isEmpty() ? std::nullopt : std::optional(all.first());
    }
    QPointF pointerLocation() const override { return pointer; }
    ModifierFlags currentModifierFlags() const override { return modifiers; }

    QList<DisplayScreen> all;
    QPointF pointer;
    ModifierFlags modifiers = 0;
};

// Imitates the session's keyboard: events typed into it reach the enabled taps, head first.
class FakeEventTapHost final : public EventTapHost
{
public:
    class Tap final : public EventTap
    {
    public:
        // The tap registers itself with the host on construction and unregisters on destruction,
        // so host.taps holds exactly the taps that are alive. The host must outlive every tap.
        Tap(FakeEventTapHost &host, Callback callback)
            : host(host)
            , callback(std::move(callback))
        {
            host.taps << this;
        }
        ~Tap() override { host.taps.removeOne(this); }
        void setEnabled(bool on) override { enabled = on; }
        bool isEnabled() const override { return enabled; }

        FakeEventTapHost &host;
        Callback callback;
        bool enabled = true;
    };

    std::unique_ptr<EventTap> createSessionKeyTap(Callback callback) override
    {
        // Lets a test imitate a host that will not create a tap.
        if (refuses)
            return nullptr;
        return std::make_unique<Tap>(*this, std::move(callback));
    }

    // Answers whether the event reached the frontmost application.
    bool type(const KeyEvent &event)
    {
        for (Tap *tap : std::as_const(taps)) {
            // Disabled taps are skipped. The first swallow stops delivery, so later taps never see
            // the event.
            if (tap->enabled && tap->callback(event) == KeyEventDisposition::swallow)
                return false;
        }
        return true;
    }
    void disableByTimeout()
    {
        // Every tap is disabled first and then told why, even one that was already off. The
        // callback's answer is ignored.
        for (Tap *tap : std::as_const(taps)) {
            tap->enabled = false;
            tap->callback({ .type = KeyEventType::tapDisabledByTimeout });
        }
    }

    bool refuses = false;
    QList<Tap *> taps;
};

// Imitates the event monitors: the test injects events.
class FakeEventMonitors final : public EventMonitors
{
public:
    Subscription addGlobalPointerMovedMonitor(std::function<void(const PointerEvent &)> handler) override
    {
        // Both pointer monitors share one map, so send(PointerEvent) reaches moved and mouse-down
        // handlers alike.
        return add(pointerHandlers, std::move(handler));
    }
    Subscription addGlobalMouseDownMonitor(std::function<void(const PointerEvent &)> handler) override
    {
        return add(pointerHandlers, std::move(handler));
    }
    Subscription addLocalKeyDownMonitor(std::function<KeyEventDisposition(const KeyEvent &)> handler) override
    {
        return add(keyHandlers, std::move(handler));
    }

    void send(const PointerEvent &event)
    {
        for (const auto &[id, handler] : pointerHandlers)
            handler(event);
    }
    // Answers whether the event reached this application's window.
    bool send(const KeyEvent &event)
    {
        for (const auto &[id, handler] : keyHandlers) {
            if (handler(event) == KeyEventDisposition::swallow)
                return false;
        }
        return true;
    }

    std::map<int, std::function<void(const PointerEvent &)>> pointerHandlers;
    std::map<int, std::function<KeyEventDisposition(const KeyEvent &)>> keyHandlers;

private:
    template<typename Handlers, typename Handler> Subscription add(Handlers &handlers, Handler handler)
    {
        // One id counter serves both maps. The callback holds a reference to the map it erases
        // from.
        const int id = nextID++;
        handlers.emplace(id, std::move(handler));
        return Subscription([&handlers, id] { handlers.erase(id); });
    }
    int nextID = 1;
};

// Imitates the capture service: windows it lists, images filled with one colour.
class FakeScreenCapture final : public ScreenCapture
{
public:
    void fetchShareableContent(
        ContentOptions options, std::function<void(std::optional<QList<ShareableWindow>>)> completion) override
    {
        // The completion runs synchronously, and a failing service reports nullopt instead of an
        // empty list.
        if (failing)
            return completion(std::nullopt);
        QList<ShareableWindow> listed;
        for (const auto &window : windows) {
            if (!options.onScreenWindowsOnly || window.isOnScreen)
                listed << window;
        }
        completion(listed);
    }
    void captureWindow(
        const ShareableWindow &window, QSize pixelSize, std::function<void(std::optional<QImage>)> completion) override
    {
        // Capture fails for a failing service, an empty size, or a window not in the list (found
        // with ShareableWindow's operator==). Otherwise it returns an image of the requested size
        // filled with one colour.
        if (failing || pixelSize.isEmpty() || !windows.contains(window))
            return completion(std::nullopt);
        QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::darkCyan);
        completion(image);
    }

    bool failing = false;
    QList<ShareableWindow> windows;
};
