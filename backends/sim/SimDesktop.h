#pragma once

#include "backends/sim/SimRecords.h"
#include "backends/sim/SimWorld.h"
#include "core/async/Scheduler.h"
#include "platform/DesktopPlatform.h"
#include "platform/EventTapHost.h"
#include "platform/HotkeyHost.h"
#include "platform/LoginItem.h"
#include "platform/PointerEvent.h"
#include "platform/Workspace.h"

#include <QByteArray>
#include <QImage>
#include <QMutex>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <unordered_map>

namespace swivra {

class Accessibility;
class DesktopServices;
class Displays;
class EventMonitors;
class MemoryUserDefaults;
class Pasteboard;
class Permissions;
class ScreenCapture;
class UserDefaults;
class WindowServer;
class SimAccessibility;
class SimDesktopServices;
class SimDisplays;
class SimEventMonitors;
class SimEventTapHost;
class SimHotkeyHost;
class SimLoginItem;
class SimPermissions;
class SimPasteboard;
class SimScreenCapture;
class SimWindowServer;
class SimWorkspace;

// A whole desktop held in memory — applications, windows, screens, the Dock, the pointer and the
// keyboard, permissions — behind the same ports as a real one, deterministic and driven by the
// test (or by a scenario file, see SimScenario).
//
// Build the world with the add/set functions, hand the desktop (the root) or its port objects to
// the code under test, then
// act as the user or the other applications would (activate, minimize, press keys, move the
// pointer) and read back what happened. Changes follow the rules of a real desktop: activating an
// application brings its windows forward and makes it frontmost, hiding or quitting the frontmost
// application hands the focus on, minimized and hidden windows leave the screen.
//
// Threads and time: every function is safe from any thread. Workspace notifications are posted to
// the scheduler (they run at its next turn, after the change, as on a real desktop); event-tap
// callbacks, hot keys and monitors run synchronously inside the input functions, on the calling
// thread. Nothing ever sleeps: an accessibility request that takes time adds that time to the
// calling lane (SimVirtualTime, SimTimedExecutor) or to the calling thread's account.
//
// Create it with `create` (the port objects hand out subscriptions and taps that must be able to
// outlive it safely); the scheduler must outlive the desktop.
class SimDesktop final : public DesktopPlatform, public std::enable_shared_from_this<SimDesktop>
{
    struct Token
    {
    };

public:
    // The messaging time-out of every element that has none of its own (the platform's default).
    static constexpr std::chrono::milliseconds defaultMessagingTimeout { 6000 };
    static constexpr qint32 defaultOwnPID = 9999;
    static inline const QString defaultOwnBundleIdentifier = QStringLiteral("com.calderra.swivra");
    static inline const QString dockBundleIdentifier = QStringLiteral("com.apple.dock");
    // The records of requests, key events and captures hold at most this many entries each; when
    // full, the older half goes.
    static constexpr qsizetype recordLimit = 20000;

    static std::shared_ptr<SimDesktop> create(Scheduler &scheduler);
    SimDesktop(Token, Scheduler &scheduler);
    ~SimDesktop() override;
    SimDesktop(const SimDesktop &) = delete;
    SimDesktop &operator=(const SimDesktop &) = delete;

    Scheduler &scheduler() const { return clock; }

    // ---- The ports, bound to this desktop (valid while it lives) ----
    WindowServer &windowServer() override;
    Accessibility &accessibility() override;
    Workspace &workspace() override;
    Displays &displays() override;
    EventTapHost &eventTapHost() override;
    EventMonitors &eventMonitors() override;
    ScreenCapture &screenCapture() override;
    DesktopServices &desktopServices() override;
    Pasteboard &pasteboard() override;
    UserDefaults &userDefaults() override;
    HotkeyHost &hotkeyHost() override;
    Permissions &permissions() override;
    LoginItem &loginItem() override;
    // A shared pointer to one of the ports above that keeps the whole desktop alive, for code that
    // must hold a port beyond a scope it controls.
    template<typename Port> std::shared_ptr<Port> sharedPort(Port &port)
    {
        return std::shared_ptr<Port>(shared_from_this(), &port);
    }

    // ---- What the desktop declares ----
    // The facts of a desktop like the one the behaviour is written against: the Dock process
    // "com.apple.dock", the system's own agents, permissions with their settings panes, the tool
    // that resets a stale accessibility grant, and this application's identifier.
    static DesktopFacts standardFacts();
    // standardFacts() until changed.
    DesktopFacts facts() const override;
    // Setup only: the code under test reads the facts when it is built.
    void setFacts(DesktopFacts facts);

    // ---- Screens (bottom-left space, y up) ----
    // Without a visible frame, the visible frame is the frame without the menu bar and, on the
    // screen of the Dock, without the Dock.
    void addScreen(const QRectF &frame, std::optional<QRectF> visibleFrame = std::nullopt);
    void removeAllScreens();
    // The primary screen first.
    QList<DisplayScreen> screens() const;
    // Height of the screen at the origin, else of the first, else 1080.
    double primaryHeight() const;

    // ---- Applications ----
    // Adds a running application; answers its pid (a free one when it had none). An empty bundle
    // location becomes /Applications/<name>.app. A pid already in use is replaced.
    qint32 addApplication(SimApplication application);
    // A bundle that is installed but need not run (for Dock items and bundle look-ups).
    void installApplication(SimInstalledApplication application);
    std::optional<SimApplication> application(qint32 pid) const;
    // In launch order.
    QList<SimApplication> applications() const;
    // Stages a change of an application in place (latency, quit behaviour, faults); answers
    // false when there is no such application. `change` must not call back into the desktop.
    bool updateApplication(qint32 pid, const std::function<void(SimApplication &)> &change);
    // This process: the pid and bundle identifier the workspace reports as its own. Its
    // application (when one with that pid is added) receives local key events while frontmost.
    void setOwnApplication(qint32 pid, const QString &bundleIdentifier);
    qint32 ownPID() const;

    // ---- Windows (top-left space, y down) ----
    // Adds a window behind every window already there (so adding front to back builds the
    // order); answers its number (a free one when it had none). Needs a known owner (else 0).
    quint32 addWindow(SimWindow window);
    std::optional<SimWindow> window(quint32 windowNumber) const;
    // Front to back.
    QList<SimWindow> windows() const;
    QList<quint32> stackingOrder() const;
    // Setup: puts the named windows in front, in this order; the others follow in their order.
    // Unknown numbers are ignored.
    void setStackingOrder(const QList<quint32> &frontToBack);
    bool updateWindow(quint32 windowNumber, const std::function<void(SimWindow &)> &change);
    bool isWindowOnScreen(quint32 windowNumber) const;

    // ---- The Dock ----
    // Installs the Dock process ("com.apple.dock", accessory, answering accessibility like any
    // application: stage its latency through updateApplication) with its items along `edge` of the
    // primary screen, and its strip window (layer 20) in the window server's list. Answers its pid.
    qint32 setDock(SimDock dock);
    std::optional<SimDock> dock() const;
    void setDockTileSize(double tileSize);
    // Where item `index` is drawn, bottom-left space (where to put the pointer to hover it).
    std::optional<QRectF> dockItemFrame(int index) const;
    // The same in the top-left space its "AXPosition" and "AXSize" report.
    std::optional<QRectF> dockItemAccessibilityFrame(int index) const;

    // ---- Focus, and what the user and the other applications do ----
    std::optional<qint32> frontmostPID() const;
    // Setup only: makes `pid` frontmost without moving windows or telling anyone.
    void setFrontmostApplication(std::optional<qint32> pid);
    bool activateApplication(
        qint32 pid, Workspace::ActivationOptions options = Workspace::ActivationOption::allWindows);
    // Brings the window in front of its application's other windows (and of all windows when
    // the application is frontmost).
    bool raiseWindow(quint32 windowNumber);
    bool setWindowMinimized(quint32 windowNumber, bool minimized);
    // Presses the window's close button: false without one; a window that stays open still
    // answers true.
    bool pressCloseButton(quint32 windowNumber);
    // The window is gone, however it went (its element turns invalid).
    bool removeWindow(quint32 windowNumber);
    bool hideApplication(qint32 pid);
    bool unhideApplication(qint32 pid);
    // The polite request to quit; the application's quit behaviour decides.
    bool terminateApplication(qint32 pid);
    // The process ends at once (a crash, a forced quit), whatever its quit behaviour.
    bool killApplication(qint32 pid);
    // This process is about to quit: runs the will-terminate observers now.
    void terminateOwnApplication();

    // ---- Pointer (bottom-left space) and keyboard ----
    QPointF pointerLocation() const;
    // Moves the pointer and tells the global pointer-moved monitors.
    void movePointer(QPointF location);
    // A press of the left or right button where the pointer is, seen by the global mouse-down
    // monitors.
    void pressMouseButton(PointerEvent::Type button = PointerEvent::Type::leftMouseDown);
    // Moves there and presses the left button: a Dock item of a running application activates it;
    // a window is raised and its application activated.
    void click(QPointF location);
    ModifierFlags modifierFlags() const;
    // Holds exactly `flags`: one flags-changed event per modifier that went down or up (shift,
    // control, option, command, caps lock, function in that order), each with the state after it.
    void setModifierFlags(ModifierFlags flags);
    // A key-down of `keyCode` with the modifiers held now.
    SimKeyDelivery pressKey(KeyCode keyCode);
    // Any event as the platform would deliver it (an unknown type, flags that differ from the held
    // ones): through the taps, then the hot keys, local monitors, frontmost application.
    SimKeyDelivery deliverKeyEvent(const KeyEvent &event);
    // The platform switches every enabled tap off and tells its callback with `reason`
    // (tapDisabledByTimeout or tapDisabledByUserInput).
    void disableEventTaps(KeyEventType reason);
    int eventTapCount() const;
    int enabledEventTapCount() const;
    // The HotkeyHost modifier mask of event modifier flags: command, shift, option,
    // control.
    static quint32 hotkeyModifiers(ModifierFlags flags);
    // Another application owns this combination: this process cannot register it, and pressing
    // it goes to that application.
    void reserveHotkey(KeyCode keyCode, quint32 hotkeyModifiers);
    int registeredHotkeyCount() const;
    // A hot-key event as the event system hands it over, for example with a foreign identifier
    // or a malformed one: offered to the installed handlers, newest first, until one handles it.
    HotkeyEventResult deliverHotkeyEvent(const HotkeyEvent &event);
    QList<SimKeyDelivery> keyDeliveries() const;
    void clearKeyDeliveries();

    // ---- Permissions ----
    // Without it, accessibility requests answer `failure` and no tap can be created; installed
    // taps see nothing while it is revoked.
    void setAccessibilityGranted(bool granted);
    bool isAccessibilityGranted() const;
    // Without it, the capture service fails and the window server shares no other application's
    // window titles (as the platform does).
    void setScreenRecordingGranted(bool granted);
    bool isScreenRecordingGranted() const;
    // The platform refuses new event taps even with the permission.
    void setEventTapsRefused(bool refused);
    // How often the one-time Accessibility prompt was asked for while not granted.
    int accessibilityPromptCount() const;

    // ---- The login item ----
    // Not registered at first; `notFound` stages a missing application bundle.
    void setLoginItemStatus(LoginItem::Status status);
    // Registering leads to `requiresApproval` instead of `enabled`.
    void setLoginItemNeedsApproval(bool needsApproval);
    // Every change fails with this reason while it is set.
    void setLoginItemFailure(std::optional<QString> reason);

    // ---- Faults on demand ----
    // The window server's list cannot be read at all.
    void setWindowServerAvailable(bool available);
    // The capture service cannot list capturable windows.
    void setShareableContentAvailable(bool available);
    // Absent (default): capture completions run before the call returns. Otherwise they are
    // posted to the scheduler and run that much later.
    void setCaptureLatency(std::optional<std::chrono::milliseconds> latency);
    // Called before every accessibility request is answered, on the requesting thread and with no
    // lock held (the request's status and wait are not known yet). It may change the world, for
    // example close the window being read.
    using AccessibilityHook = std::function<void(const SimAccessibilityRequest &request)>;
    void setAccessibilityHook(AccessibilityHook hook);

    // ---- What happened ----
    // The virtual time the calling thread spent waiting on accessibility requests outside a lane.
    std::chrono::milliseconds accessibilityTimeOnThisThread() const;
    void resetAccessibilityTime();
    QList<SimAccessibilityRequest> accessibilityRequests() const;
    void clearAccessibilityRequests();
    QList<SimCaptureRequest> captureRequests() const;
    void clearCaptureRequests();
    QList<QUrl> openedURLs() const;
    QStringList revealedFiles() const;
    // URL schemes some application handles; others fail to open. Default: http, https, mailto,
    // file and x-apple.systempreferences.
    void setOpenableURLSchemes(const QStringList &schemes);

    // ---- The pasteboard ----
    void setPasteboardData(const QString &mimeType, const QByteArray &data);
    void setPasteboardImage(const QImage &image);
    void clearPasteboard();

private:
    friend class SimAccessibility;
    friend class SimDesktopServices;
    friend class SimDisplays;
    friend class SimEventMonitors;
    friend class SimEventTapHost;
    friend class SimEventTapHandle;
    friend class SimHotkeyHost;
    friend class SimLoginItem;
    friend class SimPermissions;
    friend class SimPasteboard;
    friend class SimScreenCapture;
    friend class SimWindowServer;
    friend class SimWorkspace;

    struct Tap
    {
        EventTapHost::Callback callback;
        bool enabled = true;
    };
    template<typename Handler> using HandlerMap = std::map<quint64, Handler>;

    static constexpr quint32 hotkeyModifierMask = HotkeyHost::commandModifier | HotkeyHost::shiftModifier
        | HotkeyHost::optionModifier | HotkeyHost::controlModifier;
    struct HotkeyCombination
    {
        quint32 keyCode = 0;
        quint32 modifiers = 0;
        friend bool operator==(const HotkeyCombination &, const HotkeyCombination &) = default;
    };
    struct HotkeyRegistration
    {
        HotkeyCombination combination;
        HotkeyIdentifier identifier;
    };
    enum class Order { registration, newestFirst };

    quint64 nextId() { return ++lastId; }

    template<typename T, typename V> void store(T SimDesktop::*field, V &&value)
    {
        QMutexLocker locker(&lock);
        this->*field = std::forward<V>(value);
    }
    template<typename T> T load(T SimDesktop::*field) const
    {
        QMutexLocker locker(&lock);
        return this->*field;
    }

    // Registers a handler in one of the maps; the subscription removes it, also after the
    // desktop is gone.
    template<typename Handler> Subscription addHandler(HandlerMap<Handler> SimDesktop::*map, Handler handler)
    {
        QMutexLocker locker(&lock);
        const quint64 id = nextId();
        (this->*map)[id] = std::move(handler);
        return Subscription([weak = weak_from_this(), map, id] {
            if (auto desktop = weak.lock()) {
                QMutexLocker locker(&desktop->lock);
                ((*desktop).*map).erase(id);
            }
        });
    }
    // Calls every handler of a map registered now, in `order`, without the lock; a
    // handler removed meanwhile is skipped. `call` answers true to stop the walk.
    template<typename Handler, typename Call>
    void forEachHandler(HandlerMap<Handler> SimDesktop::*map, Call call, Order order = Order::registration)
    {
        QList<quint64> ids;
        {
            QMutexLocker locker(&lock);
            for (const auto &[id, handler] : this->*map)
                ids << id;
        }
        if (order == Order::newestFirst)
            std::reverse(ids.begin(), ids.end());
        for (quint64 id : std::as_const(ids)) {
            Handler handler;
            {
                QMutexLocker locker(&lock);
                const auto found = (this->*map).find(id);
                if (found == (this->*map).end())
                    continue;
                handler = found->second;
            }
            if (call(handler))
                return;
        }
    }

    // Posts the notifications a change of the frontmost application calls for. Lock held.
    void announceFrontmostChange(std::optional<qint32> before);
    std::optional<RunningApplication> snapshotLocked(qint32 pid) const;
    void chargeAccessibilityWait(std::chrono::milliseconds waited);
    void recordAccessibilityRequest(const SimAccessibilityRequest &request);
    void recordCapture(const SimCaptureRequest &request);
    void removeTap(quint64 id);
    void setTapEnabled(quint64 id, bool enabled);
    bool isTapEnabled(quint64 id) const;
    SimKeyDelivery record(SimKeyDelivery delivery);

    // Tells handles of this desktop from those of another.
    const quint64 serial;
    Scheduler &clock;
    mutable QMutex lock;
    SimWorld world;
    quint64 lastId = 0;

    DesktopFacts declaredFacts = standardFacts();
    bool accessibilityGranted = true;
    bool screenRecordingGranted = true;
    bool eventTapsRefused = false;
    bool windowServerAvailable = true;
    bool shareableContentAvailable = true;
    std::optional<std::chrono::milliseconds> captureLatency;
    AccessibilityHook accessibilityHook;
    std::chrono::milliseconds systemWideTimeout = defaultMessagingTimeout;

    HandlerMap<std::function<void(const RunningApplication &)>> activationObservers;
    HandlerMap<std::function<void()>> ownActiveObservers;
    HandlerMap<std::function<void()>> willTerminateObservers;
    HandlerMap<std::function<void(const PointerEvent &)>> pointerMovedMonitors;
    HandlerMap<std::function<void(const PointerEvent &)>> mouseDownMonitors;
    HandlerMap<std::function<KeyEventDisposition(const KeyEvent &)>> localKeyMonitors;
    // Newest first is the order of the chain; kept by id, so iterate in reverse.
    std::map<quint64, Tap> taps;
    std::map<quint64, HotkeyRegistration> hotkeys;
    QList<HotkeyCombination> reservedHotkeys;
    HandlerMap<HotkeyHost::Handler> hotkeyHandlers;
    int accessibilityPrompts = 0;
    LoginItem::Status loginItemStatus = LoginItem::Status::notRegistered;
    bool loginItemNeedsApproval = false;
    std::optional<QString> loginItemFailure;

    mutable QHash<qint32, QImage> iconCache;
    std::unordered_map<std::thread::id, std::chrono::milliseconds> accessibilityTime;
    QList<SimAccessibilityRequest> requestLog;
    QList<SimCaptureRequest> captureLog;
    QList<SimKeyDelivery> keyLog;
    QList<QUrl> opened;
    QStringList revealed;
    QStringList openableSchemes { QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
        QStringLiteral("file"), QStringLiteral("x-apple.systempreferences") };
    QHash<QString, QByteArray> pasteboardItems;

    std::unique_ptr<SimWindowServer> windowServerPort;
    std::unique_ptr<SimAccessibility> accessibilityPort;
    std::unique_ptr<SimWorkspace> workspacePort;
    std::unique_ptr<SimDisplays> displaysPort;
    std::unique_ptr<SimEventTapHost> eventTapHostPort;
    std::unique_ptr<SimEventMonitors> eventMonitorsPort;
    std::unique_ptr<SimScreenCapture> screenCapturePort;
    std::unique_ptr<SimDesktopServices> desktopServicesPort;
    std::unique_ptr<SimPasteboard> pasteboardPort;
    std::unique_ptr<MemoryUserDefaults> userDefaultsPort;
    std::unique_ptr<SimHotkeyHost> hotkeyHostPort;
    std::unique_ptr<SimPermissions> permissionsPort;
    std::unique_ptr<SimLoginItem> loginItemPort;
};

} // namespace swivra
