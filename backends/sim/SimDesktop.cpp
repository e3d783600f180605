/*
 * The simulated desktop: one SimWorld (screens, applications, windows, Dock, pointer, modifiers)
 * guarded by `lock`, a set of port objects that each get a reference to this desktop, and capped
 * logs of key deliveries, accessibility requests and captures. Mutators take the lock and change
 * the world. When the frontmost application changes, they post the activation notifications
 * through the clock, so observers run later. Input methods (pointer, modifiers, keys) copy what
 * they need under the lock and call monitors, taps and handlers after releasing it. A key event
 * passes tap-disable handling, the event taps, hotkeys and local monitors, then reaches the
 * frontmost application, and each outcome is logged.
 */
#include "backends/sim/SimDesktop.h"

#include "backends/sim/SimAccessibility.h"
#include "backends/sim/SimArtwork.h"
#include "backends/sim/SimDesktopServices.h"
#include "backends/sim/SimDisplays.h"
#include "backends/sim/SimEventMonitors.h"
#include "backends/sim/SimEventTapHost.h"
#include "backends/sim/SimHotkeyHost.h"
#include "backends/sim/SimLoginItem.h"
#include "backends/sim/SimPasteboard.h"
#include "backends/sim/SimPermissions.h"
#include "backends/sim/SimScreenCapture.h"
#include "backends/sim/SimVirtualTime.h"
#include "backends/sim/SimWindowServer.h"
#include "backends/sim/SimWorkspace.h"
#include "kit/foundation/MemoryUserDefaults.h"

#include <QBuffer>
#include <QSet>
#include <atomic>

namespace swivra {

using std::chrono::milliseconds;

namespace {
// Every desktop gets its own serial. The counter is atomic, so desktops created on different
// threads never get the same number.
std::atomic<quint64> lastSerial { 0 };

// A long demo run keeps logging: dropping the older half at once keeps each append cheap.
template<typename T> void appendCapped(QList<T> &log, const T &entry, qsizetype limit)
{
    // Example with a limit of 1000: when the log reaches 1000 entries, the oldest 500 are removed
    // at once, so the log shrinks to 500 and then takes the new entry.
    if (log.size() >= limit)
        log.remove(0, log.size() - limit / 2);
    log << entry;
}
} // namespace

std::shared_ptr<SimDesktop> SimDesktop::create(Scheduler &scheduler)
{
    // Every desktop lives in a shared_ptr, which announceFrontmostChange needs for weak_from_this.
    return std::make_shared<SimDesktop>(Token(), scheduler);
}

SimDesktop::SimDesktop(Token, Scheduler &scheduler)
    : serial(++lastSerial)
    , clock(scheduler)
    , windowServerPort(std::make_unique<SimWindowServer>(*this))
    , accessibilityPort(std::make_unique<SimAccessibility>(*this))
    , workspacePort(std::make_unique<SimWorkspace>(*this))
    , displaysPort(std::make_unique<SimDisplays>(*this))
    , eventTapHostPort(std::make_unique<SimEventTapHost>(*this))
    , eventMonitorsPort(std::make_unique<SimEventMonitors>(*this))
    , screenCapturePort(std::make_unique<SimScreenCapture>(*this))
    , desktopServicesPort(std::make_unique<SimDesktopServices>(*this))
    , pasteboardPort(std::make_unique<SimPasteboard>(*this))
    , userDefaultsPort(std::make_unique<MemoryUserDefaults>())
    , hotkeyHostPort(std::make_unique<SimHotkeyHost>(*this))
    , permissionsPort(std::make_unique<SimPermissions>(*this))
    , loginItemPort(std::make_unique<SimLoginItem>(*this))
{
    // The own process starts with the default PID and bundle identifier; setOwnApplication
    // replaces both.
    world.ownPID = defaultOwnPID;
    world.ownBundleIdentifier = defaultOwnBundleIdentifier;
}

SimDesktop::~SimDesktop() = default;

DesktopFacts SimDesktop::standardFacts()
{
    // Builds a settings URL for the security pane with the given anchor after the "?".
    const auto securityPane = [](QLatin1StringView anchor) {
        return QUrl(QLatin1StringView("x-apple.systempreferences:com.apple.preference.security?") + anchor);
    };
    // These are fixed values and do not read the world; setFacts is how a desktop declares others.
    DesktopFacts facts;
    facts.dockBundleIdentifier = dockBundleIdentifier;
    facts.systemBundleIdentifiers = {
        dockBundleIdentifier,
        QStringLiteral("com.apple.WindowManager"),
        QStringLiteral("com.apple.controlcenter"),
        QStringLiteral("com.apple.notificationcenterui"),
        QStringLiteral("com.apple.Spotlight"),
        QStringLiteral("com.apple.systemuiserver"),
        QStringLiteral("com.apple.loginwindow"),
        QStringLiteral("com.apple.universalcontrol"),
        QStringLiteral("com.apple.screencaptureui"),
        QStringLiteral("com.apple.wallpaper.agent"),
    };
    facts.hasPermissions = true;
    facts.permissionSettings = {
        { DesktopFacts::accessibilityPermission, securityPane(QLatin1StringView("Privacy_Accessibility")) },
        { DesktopFacts::screenRecordingPermission, securityPane(QLatin1StringView("Privacy_ScreenCapture")) },
        { DesktopFacts::inputMonitoringPermission, securityPane(QLatin1StringView("Privacy_ListenEvent")) },
        { QStringLiteral("systemAudio"), securityPane(QLatin1StringView("Privacy_AudioCapture")) },
        { QStringLiteral("fullDiskAccess"), securityPane(QLatin1StringView("Privacy_AllFiles")) },
        { QStringLiteral("filesAndFolders"), securityPane(QLatin1StringView("Privacy_FilesAndFolders")) },
        { QStringLiteral("automation"), securityPane(QLatin1StringView("Privacy_Automation")) },
        { QStringLiteral("camera"), securityPane(QLatin1StringView("Privacy_Camera")) },
        { QStringLiteral("microphone"), securityPane(QLatin1StringView("Privacy_Microphone")) },
        { QStringLiteral("localNetwork"), securityPane(QLatin1StringView("Privacy_LocalNetwork")) },
    };
    facts.accessibilityResetTool = DesktopFacts::Tool {
        .program = QStringLiteral("/usr/bin/tccutil"),
        .arguments = { QStringLiteral("reset"), QStringLiteral("Accessibility") },
    };
    facts.ownBundleIdentifier = defaultOwnBundleIdentifier;
    return facts;
}

DesktopFacts SimDesktop::facts() const
{
    return load(&SimDesktop::declaredFacts);
}

void SimDesktop::setFacts(DesktopFacts facts)
{
    store(&SimDesktop::declaredFacts, std::move(facts));
}

WindowServer &SimDesktop::windowServer()
{
    // Each port is owned by the desktop, so the references returned here stay valid until the
    // desktop is destroyed.
    return *windowServerPort;
}

Accessibility &SimDesktop::accessibility()
{
    return *accessibilityPort;
}

Workspace &SimDesktop::workspace()
{
    return *workspacePort;
}

Displays &SimDesktop::displays()
{
    return *displaysPort;
}

EventTapHost &SimDesktop::eventTapHost()
{
    return *eventTapHostPort;
}

EventMonitors &SimDesktop::eventMonitors()
{
    return *eventMonitorsPort;
}

ScreenCapture &SimDesktop::screenCapture()
{
    return *screenCapturePort;
}

DesktopServices &SimDesktop::desktopServices()
{
    return *desktopServicesPort;
}

Pasteboard &SimDesktop::pasteboard()
{
    return *pasteboardPort;
}

UserDefaults &SimDesktop::userDefaults()
{
    return *userDefaultsPort;
}

HotkeyHost &SimDesktop::hotkeyHost()
{
    return *hotkeyHostPort;
}

Permissions &SimDesktop::permissions()
{
    return *permissionsPort;
}

LoginItem &SimDesktop::loginItem()
{
    return *loginItemPort;
}

// ---- Screens ----

void SimDesktop::addScreen(const QRectF &frame, std::optional<QRectF> visibleFrame)
{
    QMutexLocker locker(&lock);
    world.screenList << SimWorld::Screen { frame, visibleFrame };
    // The Dock strip's placement depends on the screens, so it is re-placed after every change to
    // the screen list, even when the list becomes empty.
    world.placeDockWindow();
}

void SimDesktop::removeAllScreens()
{
    QMutexLocker locker(&lock);
    world.screenList.clear();
    world.placeDockWindow();
}

QList<DisplayScreen> SimDesktop::screens() const
{
    QMutexLocker locker(&lock);
    return world.screens();
}

double SimDesktop::primaryHeight() const
{
    QMutexLocker locker(&lock);
    return world.primaryHeight();
}

// ---- Applications ----

qint32 SimDesktop::addApplication(SimApplication application)
{
    QMutexLocker locker(&lock);
    // A PID of zero or less asks for a free one.
    if (application.pid <= 0)
        application.pid = world.freePID();
    // A default bundle URL is only made for an application with a name; an unnamed one keeps an
    // empty URL.
    if (application.bundleURL.isEmpty() && !application.localizedName.isEmpty())
        application.bundleURL = world.defaultBundleURL(application.localizedName);
    // Adding a PID that already exists replaces its record but keeps its place in the launch
    // order; only new PIDs are appended.
    if (!world.apps.count(application.pid))
        world.launchOrder << application.pid;
    // The name or colour may have changed, so the cached icon is dropped and drawn again on the
    // next snapshot.
    iconCache.remove(application.pid);
    const qint32 pid = application.pid;
    world.apps[pid] = std::move(application);
    return pid;
}

void SimDesktop::installApplication(SimInstalledApplication application)
{
    QMutexLocker locker(&lock);
    if (application.bundleURL.isEmpty())
        application.bundleURL = world.defaultBundleURL(application.name);
    // Installed applications are matched by bundle identifier; a match is replaced where it
    // stands, otherwise the new one is appended.
    for (SimInstalledApplication &known : world.installed) {
        if (known.bundleIdentifier == application.bundleIdentifier) {
            known = std::move(application);
            return;
        }
    }
    world.installed << std::move(application);
}

std::optional<SimApplication> SimDesktop::application(qint32 pid) const
{
    QMutexLocker locker(&lock);
    const SimApplication *found = world.app(pid);
    return found ? std::optional<SimApplication>(*found) : std::nullopt;
}

QList<SimApplication> SimDesktop::applications() const
{
    QMutexLocker locker(&lock);
    QList<SimApplication> all;
    // Returned in launch order. `at` assumes every PID in launchOrder has a record in apps.
    for (qint32 pid : world.launchOrder)
        all << world.apps.at(pid);
    return all;
}

bool SimDesktop::updateApplication(qint32 pid, const std::function<void(SimApplication &)> &change)
{
    QMutexLocker locker(&lock);
    SimApplication *found = world.app(pid);
    if (!found)
        return false;
    // The frontmost PID is taken before the change, so announceFrontmostChange can tell whether it
    // moved.
    const std::optional<qint32> frontmostBefore = world.frontmost;
    change(*found);
    // The PID is put back after `change`, so the caller cannot re-key the application.
    found->pid = pid;
    iconCache.remove(pid);
    // If the change hid the frontmost application, focus moves to the next application before the
    // announcement.
    if (found->isHidden && world.frontmost == pid)
        world.chooseNextFrontmost();
    announceFrontmostChange(frontmostBefore);
    return true;
}

void SimDesktop::setOwnApplication(qint32 pid, const QString &bundleIdentifier)
{
    QMutexLocker locker(&lock);
    world.ownPID = pid;
    world.ownBundleIdentifier = bundleIdentifier;
}

qint32 SimDesktop::ownPID() const
{
    QMutexLocker locker(&lock);
    return world.ownPID;
}

// ---- Windows ----

quint32 SimDesktop::addWindow(SimWindow window)
{
    QMutexLocker locker(&lock);
    // A window whose owner is unknown is refused with 0. 0 is also the "pick a number" request, so
    // it never names a window.
    if (!world.app(window.ownerPID))
        return 0;
    if (window.windowNumber == 0)
        window.windowNumber = world.freeWindowNumber();
    const quint32 number = window.windowNumber;
    // A replaced window keeps its place in the stacking order; a new one goes to the back, since
    // zOrder runs front to back.
    if (!world.windows.contains(number))
        world.zOrder << number;
    world.windows[number] = std::move(window);
    return number;
}

std::optional<SimWindow> SimDesktop::window(quint32 windowNumber) const
{
    QMutexLocker locker(&lock);
    const auto found = world.windows.constFind(windowNumber);
    return found == world.windows.cend() ? std::nullopt : std::optional<SimWindow>(*found);
}

QList<SimWindow> SimDesktop::windows() const
{
    QMutexLocker locker(&lock);
    QList<SimWindow> all;
    for (quint32 number : world.zOrder)
        all << world.windows.value(number);
    return all;
}

QList<quint32> SimDesktop::stackingOrder() const
{
    QMutexLocker locker(&lock);
    return world.zOrder;
}

void SimDesktop::setStackingOrder(const QList<quint32> &frontToBack)
{
    QMutexLocker locker(&lock);
    QList<quint32> order;
    QSet<quint32> placed;
    // Example: with zOrder [5, 7, 9] and frontToBack [9, 42, 9], the unknown 42 and the second 9
    // are skipped, giving [9, 5, 7]. Windows not named keep their old relative order behind the
    // named ones.
    for (quint32 number : frontToBack) {
        if (world.windows.contains(number) && !placed.contains(number)) {
            order << number;
            placed.insert(number);
        }
    }
    for (quint32 number : std::as_const(world.zOrder)) {
        if (!placed.contains(number))
            order << number;
    }
    world.zOrder = order;
}

bool SimDesktop::updateWindow(quint32 windowNumber, const std::function<void(SimWindow &)> &change)
{
    QMutexLocker locker(&lock);
    const auto found = world.windows.find(windowNumber);
    if (found == world.windows.end())
        return false;
    const qint32 owner = found->ownerPID;
    change(*found);
    // Identity stays: a window neither changes its number nor its owner.
    found->windowNumber = windowNumber;
    found->ownerPID = owner;
    return true;
}

bool SimDesktop::isWindowOnScreen(quint32 windowNumber) const
{
    QMutexLocker locker(&lock);
    const auto found = world.windows.constFind(windowNumber);
    return found != world.windows.cend() && world.isOnScreen(*found);
}

// ---- The Dock ----

qint32 SimDesktop::setDock(SimDock dock)
{
    QMutexLocker locker(&lock);
    // A Dock without a PID keeps the current Dock's PID, or takes a free one if there is no Dock
    // yet.
    if (dock.pid <= 0)
        dock.pid = world.dock ? world.dock->pid : world.freePID();
    // Tile sizes are clamped to 16–256 points; for example, 300 becomes 256.
    dock.tileSize = std::clamp(dock.tileSize, 16.0, 256.0);
    // A Dock with a different PID replaces the old Dock process and its strip window entirely.
    if (world.dock && world.dock->pid != dock.pid) {
        world.removeWindow(world.dockWindowNumber);
        world.removeApplication(world.dock->pid);
    }
    // The Dock's process is created once. It is an accessory application with an invalid icon
    // colour, so its snapshot icon is a null image.
    if (!world.app(dock.pid)) {
        SimApplication process;
        process.pid = dock.pid;
        process.localizedName = QStringLiteral("Dock");
        process.bundleIdentifier = dockBundleIdentifier;
        process.bundleURL = QUrl::fromLocalFile(QStringLiteral("/System/Library/CoreServices/Dock.app"));
        process.activationPolicy = RunningApplication::ActivationPolicy::accessory;
        process.iconColor = QColor();
        world.apps[dock.pid] = process;
        world.launchOrder << dock.pid;
    }
    world.dock = std::move(dock);
    // After a replacement, or on the first call, there is no strip window yet. The new strip sits
    // on layer 20, has no close or minimise button, is hidden from accessibility, and is put at
    // the front of the stacking order.
    if (!world.windows.contains(world.dockWindowNumber)) {
        SimWindow strip;
        strip.windowNumber = world.freeWindowNumber();
        strip.ownerPID = world.dock->pid;
        strip.title = QStringLiteral("Dock");
        strip.layer = 20;
        strip.subrole.clear();
        strip.hasCloseButton = false;
        strip.canMinimize = false;
        strip.isListedByAccessibility = false;
        strip.color = QColor(40, 40, 40, 200);
        world.dockWindowNumber = strip.windowNumber;
        world.windows[strip.windowNumber] = strip;
        world.zOrder.prepend(strip.windowNumber);
    }
    world.placeDockWindow();
    return world.dock->pid;
}

std::optional<SimDock> SimDesktop::dock() const
{
    QMutexLocker locker(&lock);
    return world.dock;
}

void SimDesktop::setDockTileSize(double tileSize)
{
    QMutexLocker locker(&lock);
    if (!world.dock)
        return;
    world.dock->tileSize = std::clamp(tileSize, 16.0, 256.0);
    world.placeDockWindow();
}

std::optional<QRectF> SimDesktop::dockItemFrame(int index) const
{
    QMutexLocker locker(&lock);
    // Each layout entry carries two frames for the same item: one in bottom-left coordinates and
    // one in top-left coordinates for accessibility. An index outside the layout, or having no
    // Dock, gives nullopt.
    const auto layout = world.dockLayout();
    if (index < 0 || index >= layout.size())
        return std::nullopt;
    return layout[index].bottomLeftFrame;
}

std::optional<QRectF> SimDesktop::dockItemAccessibilityFrame(int index) const
{
    QMutexLocker locker(&lock);
    const auto layout = world.dockLayout();
    if (index < 0 || index >= layout.size())
        return std::nullopt;
    return layout[index].topLeftFrame;
}

// ---- Focus and actions ----

std::optional<qint32> SimDesktop::frontmostPID() const
{
    QMutexLocker locker(&lock);
    return world.frontmost;
}

void SimDesktop::setFrontmostApplication(std::optional<qint32> pid)
{
    QMutexLocker locker(&lock);
    // Only a live PID can become frontmost; anything else clears it. Unlike activateApplication,
    // nothing is announced.
    world.frontmost = pid && world.isLive(*pid) ? pid : std::nullopt;
}

bool SimDesktop::activateApplication(qint32 pid, Workspace::ActivationOptions options)
{
    QMutexLocker locker(&lock);
    const auto before = world.frontmost;
    // activate applies the options; the notifications go out only if the frontmost PID actually
    // changed.
    const bool accepted = world.activate(pid, options);
    announceFrontmostChange(before);
    return accepted;
}

bool SimDesktop::raiseWindow(quint32 windowNumber)
{
    QMutexLocker locker(&lock);
    return world.raiseWithinApplication(windowNumber);
}

bool SimDesktop::setWindowMinimized(quint32 windowNumber, bool minimized)
{
    QMutexLocker locker(&lock);
    return world.setMinimized(windowNumber, minimized);
}

bool SimDesktop::pressCloseButton(quint32 windowNumber)
{
    QMutexLocker locker(&lock);
    return world.pressCloseButton(windowNumber);
}

bool SimDesktop::removeWindow(quint32 windowNumber)
{
    QMutexLocker locker(&lock);
    if (!world.windows.contains(windowNumber))
        return false;
    world.removeWindow(windowNumber);
    return true;
}

bool SimDesktop::hideApplication(qint32 pid)
{
    QMutexLocker locker(&lock);
    const auto before = world.frontmost;
    const bool accepted = world.hide(pid);
    announceFrontmostChange(before);
    return accepted;
}

bool SimDesktop::unhideApplication(qint32 pid)
{
    QMutexLocker locker(&lock);
    return world.unhide(pid);
}

bool SimDesktop::terminateApplication(qint32 pid)
{
    QMutexLocker locker(&lock);
    const SimApplication *target = world.app(pid);
    // An unknown application, or one that has already terminated, cannot be asked to quit.
    if (!target || target->isTerminated)
        return false;
    switch (target->quitBehaviour) {
    case SimApplication::QuitBehaviour::refuses:
        return false;
    case SimApplication::QuitBehaviour::staysOpen:
        // staysOpen reports success but leaves the application running.
        return true;
    case SimApplication::QuitBehaviour::quits:
        break;
    }
    const auto before = world.frontmost;
    world.removeApplication(pid);
    announceFrontmostChange(before);
    return true;
}

bool SimDesktop::killApplication(qint32 pid)
{
    QMutexLocker locker(&lock);
    // Unlike terminateApplication, a kill ignores quitBehaviour and also removes applications that
    // have already terminated.
    if (!world.app(pid))
        return false;
    const auto before = world.frontmost;
    world.removeApplication(pid);
    announceFrontmostChange(before);
    return true;
}

void SimDesktop::terminateOwnApplication()
{
    // Each observer returns false, so every observer is called.
    forEachHandler(&SimDesktop::willTerminateObservers, [](const std::function<void()> &handler) {
        handler();
        return false;
    });
}

void SimDesktop::announceFrontmostChange(std::optional<qint32> before)
{
    // Nothing is announced when the frontmost PID is unchanged or when no application is left
    // frontmost.
    if (world.frontmost == before || !world.frontmost)
        return;
    // The snapshot is taken now, under the lock, so observers see the application as it was at the
    // change, even if it changes before the posted task runs.
    const auto activated = snapshotLocked(*world.frontmost);
    if (!activated)
        return;
    const bool isOwn = activated->pid == world.ownPID;
    // As on a real desktop the notifications arrive after the change, at the main loop's next turn.
    clock.post([weak = weak_from_this(), activated = *activated, isOwn] {
        // If the desktop was destroyed before the clock runs this task, the notifications are
        // dropped.
        auto desktop = weak.lock();
        if (!desktop)
            return;
        desktop->forEachHandler(
            &SimDesktop::activationObservers, [&](const std::function<void(const RunningApplication &)> &handler) {
                handler(activated);
                return false;
            });
        if (isOwn) {
            desktop->forEachHandler(&SimDesktop::ownActiveObservers, [](const std::function<void()> &handler) {
                handler();
                return false;
            });
        }
    });
}

std::optional<RunningApplication> SimDesktop::snapshotLocked(qint32 pid) const
{
    const SimApplication *app = world.app(pid);
    if (!app)
        return std::nullopt;
    // Must be called with the lock held. Each PID's icon is drawn once and cached; addApplication
    // and updateApplication drop the cached icon.
    auto icon = iconCache.constFind(pid);
    if (icon == iconCache.cend())
        icon = iconCache.insert(pid, SimArtwork::applicationIcon(app->iconColor, app->localizedName));
    return RunningApplication { app->pid, app->localizedName, app->bundleIdentifier, app->bundleURL,
        app->activationPolicy, app->isHidden, app->isTerminated, *icon };
}

// ---- Pointer and keyboard ----

QPointF SimDesktop::pointerLocation() const
{
    QMutexLocker locker(&lock);
    return world.pointer;
}

void SimDesktop::movePointer(QPointF location)
{
    PointerEvent event { PointerEvent::Type::moved, location, 0 };
    {
        QMutexLocker locker(&lock);
        world.pointer = location;
        // The modifiers are read together with the pointer update; the monitors run after the lock
        // is released, so they may call back into the desktop.
        event.modifierFlags = world.modifierFlags;
    }
    forEachHandler(&SimDesktop::pointerMovedMonitors, [&](const std::function<void(const PointerEvent &)> &handler) {
        handler(event);
        return false;
    });
}

void SimDesktop::pressMouseButton(PointerEvent::Type button)
{
    // `moved` is not a button, so it sends nothing.
    if (button == PointerEvent::Type::moved)
        return;
    PointerEvent event { button, {}, 0 };
    {
        QMutexLocker locker(&lock);
        event.location = world.pointer;
        event.modifierFlags = world.modifierFlags;
    }
    forEachHandler(&SimDesktop::mouseDownMonitors, [&](const std::function<void(const PointerEvent &)> &handler) {
        handler(event);
        return false;
    });
}

void SimDesktop::click(QPointF location)
{
    movePointer(location);
    pressMouseButton(PointerEvent::Type::leftMouseDown);

    QMutexLocker locker(&lock);
    const auto before = world.frontmost;
    // The Dock frames and windowAt work in top-left coordinates, so the click location is flipped
    // against the primary screen's height.
    const QPointF point = SimWorld::flipped(location, world.primaryHeight());
    if (world.dock) {
        for (const SimWorld::DockItemPlacement &placement : world.dockLayout()) {
            const SimDockItem &item = world.dock->items[placement.index];
            if (!placement.topLeftFrame.contains(point) || item.kind != SimDockItem::Kind::application)
                continue;
            // Every running application with the item's bundle identifier is activated with all
            // its windows. If the item has an empty identifier, the click still hits the item but
            // activates nothing.
            for (qint32 pid : world.launchOrder) {
                if (!item.bundleIdentifier.isEmpty() && world.apps.at(pid).bundleIdentifier == item.bundleIdentifier)
                    world.activate(pid, Workspace::ActivationOption::allWindows);
            }
            announceFrontmostChange(before);
            return;
        }
    }
    // A click on the Dock strip outside every item, or on empty desktop, changes nothing. A click
    // on a window raises it within its application and activates the owner.
    if (const auto number = world.windowAt(point); number && *number != world.dockWindowNumber) {
        const qint32 owner = world.windows[*number].ownerPID;
        world.raiseWithinApplication(*number);
        world.activate(owner, {});
    }
    announceFrontmostChange(before);
}

ModifierFlags SimDesktop::modifierFlags() const
{
    QMutexLocker locker(&lock);
    return world.modifierFlags;
}

void SimDesktop::setModifierFlags(ModifierFlags flags)
{
    struct Modifier
    {
        ModifierFlags flag;
        KeyCode key;
    };
    static constexpr Modifier modifiers[] = {
        { ModifierFlag::shift, KeyCodes::shift },
        { ModifierFlag::control, KeyCodes::control },
        { ModifierFlag::option, KeyCodes::option },
        { ModifierFlag::command, KeyCodes::command },
        { ModifierFlag::capsLock, KeyCodes::capsLock },
        { ModifierFlag::function, KeyCodes::function },
    };
    // One flagsChanged event is sent per modifier that differs, in the fixed order above, and each
    // carries the flags after that toggle. Example: going from shift to option+command sends shift
    // (flags now empty), then option (option), then command (option+command).
    for (const Modifier &modifier : modifiers) {
        ModifierFlags now = 0;
        {
            QMutexLocker locker(&lock);
            // The lock is released before each delivery, because deliverKeyEvent takes it itself
            // and calls taps and monitors.
            if ((world.modifierFlags & modifier.flag) == (flags & modifier.flag))
                continue;
            world.modifierFlags ^= modifier.flag;
            now = world.modifierFlags;
        }
        deliverKeyEvent(KeyEvent { KeyEventType::flagsChanged, modifier.key, now });
    }
    QMutexLocker locker(&lock);
    // This final assignment also sets any bits outside the six listed modifiers; those bits send
    // no event.
    world.modifierFlags = flags;
}

SimKeyDelivery SimDesktop::pressKey(KeyCode keyCode)
{
    // A key press carries the modifiers held at that moment.
    return deliverKeyEvent(KeyEvent { KeyEventType::keyDown, keyCode, modifierFlags() });
}

SimKeyDelivery SimDesktop::deliverKeyEvent(const KeyEvent &event)
{
    // The tap-disabled event types do not travel down the chain; they switch off every enabled tap
    // instead.
    if (event.type == KeyEventType::tapDisabledByTimeout || event.type == KeyEventType::tapDisabledByUserInput) {
        disableEventTaps(event.type);
        return record({ event, SimKeyDelivery::Recipient::nobody, 0 });
    }

    // The newest tap sits at the head of the chain.
    QList<quint64> chain;
    {
        QMutexLocker locker(&lock);
        // Without accessibility permission no tap sees the event. The ids are copied in reverse
        // key order, newest first, so the callbacks run without the lock.
        if (accessibilityGranted) {
            for (auto it = taps.crbegin(); it != taps.crend(); ++it)
                chain << it->first;
        }
    }
    for (quint64 id : std::as_const(chain)) {
        EventTapHost::Callback callback;
        {
            QMutexLocker locker(&lock);
            const auto found = taps.find(id);
            // Each tap is checked again under the lock, because an earlier callback may have
            // removed or disabled it, or permission may have been revoked.
            if (found == taps.end() || !found->second.enabled || !accessibilityGranted)
                continue;
            callback = found->second.callback;
        }
        // The first tap that swallows the event ends its delivery.
        if (callback(event) == KeyEventDisposition::swallow)
            return record({ event, SimKeyDelivery::Recipient::eventTap, 0 });
    }

    if (event.type == KeyEventType::keyDown) {
        const HotkeyCombination pressed { event.keyCode, hotkeyModifiers(event.modifierFlags) };
        std::optional<HotkeyIdentifier> ours;
        bool theirs = false;
        {
            QMutexLocker locker(&lock);
            // Only key-down events match hotkeys. Modifiers are reduced to the four hotkey
            // modifiers before matching. If several registrations match, the one iterated last
            // wins.
            for (const auto &[id, registration] : hotkeys) {
                if (registration.combination == pressed)
                    ours = registration.identifier;
            }
            theirs = reservedHotkeys.contains(pressed);
        }
        // A registered combination never reaches the frontmost application, whatever the
        // handlers answer.
        if (ours) {
            deliverHotkeyEvent(HotkeyEvent { ours->toBytes() });
            return record({ event, SimKeyDelivery::Recipient::hotkey, 0 });
        }
        // A combination reserved by another application swallows the key just as one of ours does,
        // but no handler runs.
        if (theirs)
            return record({ event, SimKeyDelivery::Recipient::otherApplicationHotkey, 0 });
    }

    std::optional<qint32> frontmost;
    bool ownIsFrontmost = false;
    {
        QMutexLocker locker(&lock);
        frontmost = world.frontmost;
        ownIsFrontmost = frontmost && *frontmost == world.ownPID;
    }
    // Local monitors only see key-down events while our own application is frontmost, and the
    // first monitor to swallow the event stops the rest.
    if (event.type == KeyEventType::keyDown && ownIsFrontmost) {
        bool consumed = false;
        forEachHandler(
            &SimDesktop::localKeyMonitors, [&](const std::function<KeyEventDisposition(const KeyEvent &)> &handler) {
                consumed = handler(event) == KeyEventDisposition::swallow;
                return consumed;
            });
        if (consumed)
            return record({ event, SimKeyDelivery::Recipient::localMonitor, 0 });
    }
    // With no frontmost application, the key reaches nobody.
    if (!frontmost)
        return record({ event, SimKeyDelivery::Recipient::nobody, 0 });
    return record({ event, SimKeyDelivery::Recipient::application, *frontmost });
}

SimKeyDelivery SimDesktop::record(SimKeyDelivery delivery)
{
    // The delivery is logged and then returned, so each outcome above is both recorded and
    // answered in one step.
    QMutexLocker locker(&lock);
    appendCapped(keyLog, delivery, recordLimit);
    return delivery;
}

void SimDesktop::disableEventTaps(KeyEventType reason)
{
    QList<EventTapHost::Callback> told;
    {
        QMutexLocker locker(&lock);
        // Only taps that are still enabled are disabled and told, newest first. Their callbacks
        // receive the reason event after the lock is released.
        for (auto it = taps.rbegin(); it != taps.rend(); ++it) {
            if (!it->second.enabled)
                continue;
            it->second.enabled = false;
            told << it->second.callback;
        }
    }
    for (const EventTapHost::Callback &callback : std::as_const(told))
        callback(KeyEvent { reason, 0, modifierFlags() });
}

// Caps Lock and Fn have no hotkey modifier and drop out. For example, command+shift becomes
// commandModifier | shiftModifier.
quint32 SimDesktop::hotkeyModifiers(ModifierFlags flags)
{
    quint32 modifiers = 0;
    if (flags & ModifierFlag::command)
        modifiers |= HotkeyHost::commandModifier;
    if (flags & ModifierFlag::shift)
        modifiers |= HotkeyHost::shiftModifier;
    if (flags & ModifierFlag::option)
        modifiers |= HotkeyHost::optionModifier;
    if (flags & ModifierFlag::control)
        modifiers |= HotkeyHost::controlModifier;
    return modifiers;
}

void SimDesktop::reserveHotkey(KeyCode keyCode, quint32 modifiers)
{
    QMutexLocker locker(&lock);
    // Bits outside hotkeyModifierMask are dropped, so they cannot keep a reserved combination from
    // matching.
    reservedHotkeys << HotkeyCombination { keyCode, modifiers & hotkeyModifierMask };
}

int SimDesktop::registeredHotkeyCount() const
{
    QMutexLocker locker(&lock);
    return int(hotkeys.size());
}

HotkeyEventResult SimDesktop::deliverHotkeyEvent(const HotkeyEvent &event)
{
    HotkeyEventResult result = HotkeyEventResult::notHandled;
    // Handlers run newest first and stop at the first that answers handled. The result is the last
    // handler's answer, or notHandled if there is no handler.
    forEachHandler(
        &SimDesktop::hotkeyHandlers,
        [&](const HotkeyHost::Handler &handler) {
            result = handler(event);
            return result == HotkeyEventResult::handled;
        },
        Order::newestFirst);
    return result;
}

int SimDesktop::eventTapCount() const
{
    QMutexLocker locker(&lock);
    return int(taps.size());
}

int SimDesktop::enabledEventTapCount() const
{
    QMutexLocker locker(&lock);
    return int(std::count_if(taps.begin(), taps.end(), [](const auto &entry) { return entry.second.enabled; }));
}

QList<SimKeyDelivery> SimDesktop::keyDeliveries() const
{
    return load(&SimDesktop::keyLog);
}

void SimDesktop::clearKeyDeliveries()
{
    QMutexLocker locker(&lock);
    keyLog.clear();
}

void SimDesktop::removeTap(quint64 id)
{
    QMutexLocker locker(&lock);
    taps.erase(id);
}

void SimDesktop::setTapEnabled(quint64 id, bool enabled)
{
    QMutexLocker locker(&lock);
    if (const auto found = taps.find(id); found != taps.end())
        found->second.enabled = enabled;
}

bool SimDesktop::isTapEnabled(quint64 id) const
{
    QMutexLocker locker(&lock);
    const auto found = taps.find(id);
    return found != taps.end() && found->second.enabled;
}

// ---- Permissions and faults ----

void SimDesktop::setAccessibilityGranted(bool granted)
{
    store(&SimDesktop::accessibilityGranted, granted);
}

bool SimDesktop::isAccessibilityGranted() const
{
    return load(&SimDesktop::accessibilityGranted);
}

void SimDesktop::setScreenRecordingGranted(bool granted)
{
    store(&SimDesktop::screenRecordingGranted, granted);
}

bool SimDesktop::isScreenRecordingGranted() const
{
    return load(&SimDesktop::screenRecordingGranted);
}

void SimDesktop::setEventTapsRefused(bool refused)
{
    store(&SimDesktop::eventTapsRefused, refused);
}

int SimDesktop::accessibilityPromptCount() const
{
    return load(&SimDesktop::accessibilityPrompts);
}

void SimDesktop::setLoginItemStatus(LoginItem::Status status)
{
    store(&SimDesktop::loginItemStatus, status);
}

void SimDesktop::setLoginItemNeedsApproval(bool needsApproval)
{
    store(&SimDesktop::loginItemNeedsApproval, needsApproval);
}

void SimDesktop::setLoginItemFailure(std::optional<QString> reason)
{
    store(&SimDesktop::loginItemFailure, std::move(reason));
}

void SimDesktop::setWindowServerAvailable(bool available)
{
    store(&SimDesktop::windowServerAvailable, available);
}

void SimDesktop::setShareableContentAvailable(bool available)
{
    store(&SimDesktop::shareableContentAvailable, available);
}

void SimDesktop::setCaptureLatency(std::optional<milliseconds> latency)
{
    QMutexLocker locker(&lock);
    // A negative latency is raised to zero; nullopt, meaning no latency set, is kept as is.
    captureLatency = latency ? std::optional<milliseconds>(std::max(*latency, milliseconds(0))) : std::nullopt;
}

void SimDesktop::setAccessibilityHook(AccessibilityHook hook)
{
    store(&SimDesktop::accessibilityHook, std::move(hook));
}

// ---- Records ----

void SimDesktop::chargeAccessibilityWait(milliseconds waited)
{
    // Waits of zero or less are not charged.
    if (waited <= milliseconds(0))
        return;
    // Inside a virtual-time lane, the wait is added to that lane. Otherwise it is added to this
    // thread's total, which accessibilityTimeOnThisThread reads.
    if (milliseconds *lane = SimVirtualTime::currentLane()) {
        *lane += waited;
        return;
    }
    QMutexLocker locker(&lock);
    accessibilityTime[std::this_thread::get_id()] += waited;
}

milliseconds SimDesktop::accessibilityTimeOnThisThread() const
{
    QMutexLocker locker(&lock);
    const auto found = accessibilityTime.find(std::this_thread::get_id());
    return found == accessibilityTime.end() ? milliseconds(0) : found->second;
}

void SimDesktop::resetAccessibilityTime()
{
    QMutexLocker locker(&lock);
    accessibilityTime.clear();
}

void SimDesktop::recordAccessibilityRequest(const SimAccessibilityRequest &request)
{
    QMutexLocker locker(&lock);
    appendCapped(requestLog, request, recordLimit);
}

void SimDesktop::recordCapture(const SimCaptureRequest &request)
{
    QMutexLocker locker(&lock);
    appendCapped(captureLog, request, recordLimit);
}

QList<SimAccessibilityRequest> SimDesktop::accessibilityRequests() const
{
    return load(&SimDesktop::requestLog);
}

void SimDesktop::clearAccessibilityRequests()
{
    QMutexLocker locker(&lock);
    requestLog.clear();
}

QList<SimCaptureRequest> SimDesktop::captureRequests() const
{
    return load(&SimDesktop::captureLog);
}

void SimDesktop::clearCaptureRequests()
{
    QMutexLocker locker(&lock);
    captureLog.clear();
}

QList<QUrl> SimDesktop::openedURLs() const
{
    return load(&SimDesktop::opened);
}

QStringList SimDesktop::revealedFiles() const
{
    return load(&SimDesktop::revealed);
}

void SimDesktop::setOpenableURLSchemes(const QStringList &schemes)
{
    QMutexLocker locker(&lock);
    openableSchemes = schemes;
}

// ---- Pasteboard ----

void SimDesktop::setPasteboardData(const QString &mimeType, const QByteArray &data)
{
    QMutexLocker locker(&lock);
    pasteboardItems.insert(mimeType, data);
}

void SimDesktop::setPasteboardImage(const QImage &image)
{
    // The image is encoded to PNG before the lock is taken. It replaces any earlier "image/png"
    // item but leaves the other types on the pasteboard.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QMutexLocker locker(&lock);
    pasteboardItems.insert(QStringLiteral("image/png"), png);
}

void SimDesktop::clearPasteboard()
{
    QMutexLocker locker(&lock);
    pasteboardItems.clear();
}

} // namespace swivra
