/*
 * Implements the simulated desktop's geometry and rules. Screens get visible frames by removing
 * the menu bar and, where it overlaps, the Dock strip; the strip's item layout is computed in the
 * bottom-left space and flipped for the top-left one. Applications live in apps, listed by
 * launchOrder, and windows live in windows, stacked by zOrder. Activation, raising, minimizing,
 * closing, hiding and removal edit these together, and chooseNextFrontmost repairs frontmost when
 * the current one hides or leaves.
 */
#include "backends/sim/SimWorld.h"

#include <algorithm>

namespace swivra {

namespace {
// Window numbers are handed out from 100 upward and process identifiers from 500 upward.
constexpr quint32 firstWindowNumber = 100;
constexpr qint32 firstPID = 500;
constexpr double dockItemGap = 4;

QUrl comparableURL(const QUrl &url)
{
    // Lets /Applications/Mail.app/ and /Applications/./Mail.app match /Applications/Mail.app.
    return url.adjusted(QUrl::StripTrailingSlash | QUrl::NormalizePathSegments);
}
} // namespace

QList<DisplayScreen> SimWorld::screens() const
{
    QList<DisplayScreen> ordered;
    ordered.reserve(screenList.size());
    const auto dockFrame = dockStripFrame();
    const double height = primaryHeight();
    for (const Screen &screen : screenList) {
        DisplayScreen display { screen.frame, screen.frame };
        if (screen.visibleFrame) {
            display.visibleFrame = *screen.visibleFrame;
        } else {
            // setHeight keeps the frame's y, so in the y-up space the menu bar comes off the top:
            // 1440 × 900 at the origin leaves a height of 876.
            display.visibleFrame.setHeight(std::max(0.0, screen.frame.height() - menuBarHeight));
            if (dockFrame && dock) {
                // The strip is laid out in the top-left space, so it is flipped into the screens'
                // space before the overlap test.
                const QRectF dockArea = flipped(*dockFrame, height);
                if (screen.frame.intersects(dockArea)) {
                    // The strip's depth including its margins on both sides: a 48-point tile gives
                    // 56, the same depth dockStripFrame produces.
                    const double thickness = dock->tileSize + 2 * dockMargin;
                    QRectF &visible = display.visibleFrame;
                    switch (dock->edge) {
                    case SimDock::Edge::bottom:
                        // Raising the bottom edge in the y-up space also shrinks the height: the
                        // 876 above becomes y 56 with height 820.
                        visible.setTop(visible.top() + thickness);
                        break;
                    case SimDock::Edge::left:
                        visible.setLeft(visible.left() + thickness);
                        break;
                    case SimDock::Edge::right:
                        visible.setRight(visible.right() - thickness);
                        break;
                    }
                }
            }
        }
        if (screen.frame.topLeft() == QPointF(0, 0))
            ordered.prepend(display);
        else
            ordered.append(display);
    }
    return ordered;
}

double SimWorld::primaryHeight() const
{
    for (const Screen &screen : screenList) {
        if (screen.frame.topLeft() == QPointF(0, 0))
            return screen.frame.height();
    }
    return screenList.isEmpty() ? fallbackPrimaryHeight : screenList.first().frame.height();
}

QPointF SimWorld::flipped(QPointF point, double primaryHeight)
{
    return { point.x(), primaryHeight - point.y() };
}

QRectF SimWorld::flipped(const QRectF &rect, double primaryHeight)
{
    // Converts between the two spaces in either direction, so applying it twice gives the
    // rectangle back: (0, 852, 48, 48) with height 900 becomes (0, 0, 48, 48).
    return { rect.x(), primaryHeight - rect.y() - rect.height(), rect.width(), rect.height() };
}

const SimApplication *SimWorld::app(qint32 pid) const
{
    const auto found = apps.find(pid);
    return found == apps.end() ? nullptr : &found->second;
}

SimApplication *SimWorld::app(qint32 pid)
{
    const auto found = apps.find(pid);
    return found == apps.end() ? nullptr : &found->second;
}

bool SimWorld::isLive(qint32 pid) const
{
    const SimApplication *found = app(pid);
    return found && !found->isTerminated;
}

bool SimWorld::isOnScreen(const SimWindow &window) const
{
    const SimApplication *owner = app(window.ownerPID);
    return !window.isMinimized && window.isOnActiveSpace && owner && !owner->isHidden && !owner->isTerminated;
}

QList<quint32> SimWorld::windowsOf(qint32 pid) const
{
    QList<quint32> owned;
    for (quint32 number : zOrder) {
        if (windows.value(number).ownerPID == pid)
            owned << number;
    }
    return owned;
}

std::optional<quint32> SimWorld::frontVisibleWindowOf(qint32 pid) const
{
    for (quint32 number : windowsOf(pid)) {
        const SimWindow &window = windows[number];
        if (!window.isMinimized && window.isOnActiveSpace && !window.isDesktopElement)
            return number;
    }
    return std::nullopt;
}

std::optional<quint32> SimWorld::windowAt(QPointF point) const
{
    // Higher layers float above ordinary windows whatever their place in the order.
    std::optional<quint32> best;
    int bestLayer = 0;
    for (quint32 number : zOrder) {
        const SimWindow &window = windows[number];
        if (window.isDesktopElement || !isOnScreen(window) || !window.frame.contains(point))
            continue;
        // Only a strictly higher layer replaces the candidate, so among equal layers the first in
        // z-order, the frontmost, wins; the Dock strip on layer 20 beats a layer-0 window in front
        // of it.
        if (!best || window.layer > bestLayer) {
            best = number;
            bestLayer = window.layer;
        }
    }
    return best;
}

quint32 SimWorld::freeWindowNumber() const
{
    quint32 highest = firstWindowNumber - 1;
    for (auto it = windows.cbegin(); it != windows.cend(); ++it)
        highest = std::max(highest, it.key());
    // One past the highest number in use, never below 100; gaps are not reused, so with 100 and
    // 105 taken the answer is 106.
    return highest + 1;
}

qint32 SimWorld::freePID() const
{
    qint32 highest = firstPID - 1;
    for (const auto &[pid, app] : apps)
        highest = std::max(highest, pid);
    // Also kept above ownPID: with apps 500 and 501 and ownPID 900 the answer is 901.
    return std::max(highest, ownPID) + 1;
}

QUrl SimWorld::defaultBundleURL(const QString &name) const
{
    return QUrl::fromLocalFile(QStringLiteral("/Applications/") + name + QStringLiteral(".app"));
}

std::optional<SimInstalledApplication> SimWorld::installedApplication(const QString &bundleIdentifier) const
{
    // An empty identifier matches nothing, not even running applications that have none.
    if (bundleIdentifier.isEmpty())
        return std::nullopt;
    // Running applications are searched first, in launch order, and shadow an installed entry with
    // the same identifier; apps.at throws if launchOrder names a pid not in apps.
    for (qint32 pid : launchOrder) {
        const SimApplication &running = apps.at(pid);
        if (running.bundleIdentifier == bundleIdentifier)
            return SimInstalledApplication { running.bundleIdentifier, running.localizedName, running.bundleURL,
                running.iconColor };
    }
    for (const SimInstalledApplication &bundle : installed) {
        if (bundle.bundleIdentifier == bundleIdentifier)
            return bundle;
    }
    return std::nullopt;
}

std::optional<SimInstalledApplication> SimWorld::installedApplicationAt(const QUrl &bundleURL) const
{
    if (bundleURL.isEmpty())
        return std::nullopt;
    const QUrl wanted = comparableURL(bundleURL);
    for (qint32 pid : launchOrder) {
        const SimApplication &running = apps.at(pid);
        if (!running.bundleURL.isEmpty() && comparableURL(running.bundleURL) == wanted)
            return SimInstalledApplication { running.bundleIdentifier, running.localizedName, running.bundleURL,
                running.iconColor };
    }
    for (const SimInstalledApplication &bundle : installed) {
        if (comparableURL(bundle.bundleURL) == wanted)
            return bundle;
    }
    return std::nullopt;
}

QList<SimWorld::DockItemPlacement> SimWorld::dockLayout() const
{
    QList<DockItemPlacement> placements;
    if (!dock || screenList.isEmpty())
        return placements;
    // The screen at the origin is the primary one; failing that, the first screen.
    QRectF primary = screenList.first().frame;
    for (const Screen &screen : screenList) {
        if (screen.frame.topLeft() == QPointF(0, 0))
            primary = screen.frame;
    }
    const double tile = dock->tileSize;
    QList<double> lengths;
    double total = 0;
    for (const SimDockItem &item : dock->items) {
        // A separator takes a quarter tile along the strip, 12 points for a 48-point tile, but a
        // full tile across it.
        lengths << (item.kind == SimDockItem::Kind::separator ? tile / 4 : tile);
        total += lengths.last();
    }
    // Gaps fall only between items: three tiles and a separator at 48 points run 156 + 3 × 4 =
    // 168.
    total += dockItemGap * std::max<qsizetype>(0, lengths.size() - 1);

    const double height = primaryHeight();
    double along
        = dock->edge == SimDock::Edge::bottom ? primary.center().x() - total / 2 : primary.center().y() + total / 2;
    for (int i = 0; i < lengths.size(); ++i) {
        QRectF frame;
        switch (dock->edge) {
        case SimDock::Edge::bottom:
            frame = QRectF(along, primary.y() + dockMargin, lengths[i], tile);
            along += lengths[i] + dockItemGap;
            break;
        case SimDock::Edge::left:
        case SimDock::Edge::right: {
            const double x
                = dock->edge == SimDock::Edge::left ? primary.x() + dockMargin : primary.right() - dockMargin - tile;
            frame = QRectF(x, along - lengths[i], tile, lengths[i]);
            along -= lengths[i] + dockItemGap;
            break;
        }
        }
        // frame is in the bottom-left space; its flipped copy fills topLeftFrame.
        placements << DockItemPlacement { i, flipped(frame, height), frame };
    }
    return placements;
}

std::optional<QRectF> SimWorld::dockStripFrame() const
{
    const auto placements = dockLayout();
    if (placements.isEmpty())
        return std::nullopt;
    QRectF strip;
    for (const DockItemPlacement &placement : placements)
        strip = strip.isNull() ? placement.topLeftFrame : strip.united(placement.topLeftFrame);
    // Widened by dockMargin on every side, so a bottom strip is tile + 2 × margin deep, matching
    // the thickness screens() removes.
    return strip.adjusted(-dockMargin, -dockMargin, dockMargin, dockMargin);
}

void SimWorld::placeDockWindow()
{
    auto found = windows.find(dockWindowNumber);
    if (found == windows.end())
        return;
    found->frame = dockStripFrame().value_or(QRectF());
}

bool SimWorld::activate(qint32 pid, Workspace::ActivationOptions options)
{
    SimApplication *target = app(pid);
    // Prohibited applications are refused; any other policy may be activated, and activation also
    // unhides.
    if (!target || target->isTerminated || target->activationPolicy == RunningApplication::ActivationPolicy::prohibited)
        return false;
    target->isHidden = false;
    QList<quint32> forward;
    // With allWindows every visible window of the application comes forward, keeping its relative
    // order; otherwise only its front visible one does.
    if (options.testFlag(Workspace::ActivationOption::allWindows)) {
        for (quint32 number : windowsOf(pid)) {
            const SimWindow &window = windows[number];
            if (!window.isMinimized && window.isOnActiveSpace && !window.isDesktopElement)
                forward << number;
        }
    } else if (const auto front = frontVisibleWindowOf(pid)) {
        forward << *front;
    }
    for (quint32 number : forward)
        zOrder.removeOne(number);
    zOrder = forward + zOrder;
    // Becomes frontmost even when it has no window to bring forward.
    frontmost = pid;
    return true;
}

bool SimWorld::raiseWithinApplication(quint32 windowNumber)
{
    if (!windows.contains(windowNumber))
        return false;
    const qint32 owner = windows[windowNumber].ownerPID;
    const qsizetype oldIndex = zOrder.indexOf(windowNumber);
    // The window is expected to be in zOrder, since its index is used unchecked.
    zOrder.removeAt(oldIndex);
    qsizetype target = oldIndex;
    for (qsizetype i = 0; i < zOrder.size(); ++i) {
        // After removal, the first remaining window of the same owner marks the place, and target
        // never moves backwards. Raising A2 in [A1, B1, A2] gives [A2, A1, B1], and a lone window
        // stays where it was.
        if (windows[zOrder[i]].ownerPID == owner) {
            target = std::min(target, i);
            break;
        }
    }
    zOrder.insert(target, windowNumber);
    return true;
}

bool SimWorld::setMinimized(quint32 windowNumber, bool minimized)
{
    auto found = windows.find(windowNumber);
    if (found == windows.end() || !found->canMinimize)
        return false;
    // Asking for the current state changes nothing and is still accepted.
    if (found->isMinimized == minimized)
        return true;
    found->isMinimized = minimized;
    if (minimized) {
        // Minimized windows leave the stack for the Dock: behind every window still on screen.
        zOrder.removeOne(windowNumber);
        zOrder.append(windowNumber);
    } else {
        // A restored window comes back in front of its application's other windows, not
        // necessarily at the very front.
        raiseWithinApplication(windowNumber);
    }
    return true;
}

bool SimWorld::pressCloseButton(quint32 windowNumber)
{
    const auto found = windows.constFind(windowNumber);
    if (found == windows.cend() || !found->hasCloseButton)
        return false;
    // Any other close behaviour takes the press but leaves the window open.
    if (found->closeBehaviour == SimWindow::CloseBehaviour::closes)
        removeWindow(windowNumber);
    return true;
}

bool SimWorld::hide(qint32 pid)
{
    SimApplication *target = app(pid);
    if (!target || target->isTerminated)
        return false;
    target->isHidden = true;
    if (frontmost == pid)
        chooseNextFrontmost();
    return true;
}

bool SimWorld::unhide(qint32 pid)
{
    SimApplication *target = app(pid);
    if (!target || target->isTerminated)
        return false;
    // Unhiding neither restacks windows nor changes frontmost.
    target->isHidden = false;
    return true;
}

void SimWorld::removeWindow(quint32 windowNumber)
{
    windows.remove(windowNumber);
    zOrder.removeOne(windowNumber);
}

void SimWorld::removeApplication(qint32 pid)
{
    // windowsOf returns its own list, so removing windows does not disturb the loop.
    for (quint32 number : windowsOf(pid))
        removeWindow(number);
    apps.erase(pid);
    launchOrder.removeOne(pid);
    if (frontmost == pid)
        chooseNextFrontmost();
}

void SimWorld::chooseNextFrontmost()
{
    // Cleared first so that no application is frontmost if nothing qualifies; the application that
    // just hid or left is excluded explicitly.
    const std::optional<qint32> leaving = frontmost;
    frontmost.reset();
    auto eligible = [&](qint32 pid) {
        const SimApplication *candidate = app(pid);
        return pid != leaving && candidate && !candidate->isTerminated && !candidate->isHidden
            && candidate->activationPolicy == RunningApplication::ActivationPolicy::regular;
    };
    for (quint32 number : zOrder) {
        const SimWindow &window = windows[number];
        // Only layer-0 windows decide here, so floating windows such as the Dock strip on layer 20
        // cannot hand over the front through this loop.
        if (window.layer == 0 && !window.isDesktopElement && isOnScreen(window) && eligible(window.ownerPID)) {
            frontmost = window.ownerPID;
            return;
        }
    }
    // Eligible applications with no on-screen window are tried next, in launch order.
    for (qint32 pid : launchOrder) {
        if (eligible(pid)) {
            frontmost = pid;
            return;
        }
    }
}

} // namespace swivra
