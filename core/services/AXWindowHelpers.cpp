/*
 * Turns accessibility replies into typed values and uses them to read an application's window list
 * and to pick the window element that best fits a TabWindowItem. Each copy* method makes one read
 * through the port and hands the reply to the matching *From converter, which answers absent on
 * any failure. findMatchingAXWindow reads the list through copyWindows. It then reads each
 * window's title, minimized state, position and size through one AXReadSession and ranks the
 * readings with matchScore.
 */
#include "core/services/AXWindowHelpers.h"

#include "core/services/AXReadSession.h"
#include "core/services/FiniteGeometry.h"
#include "platform/AccessibilityNames.h"

#include <cmath>

namespace swivra {

std::optional<QString> AXWindowHelpers::stringFrom(const AccessibilityReply &reply)
{
    return reply.succeeded() ? reply.value().string() : std::nullopt;
}

std::optional<bool> AXWindowHelpers::boolFrom(const AccessibilityReply &reply)
{
    if (!reply.succeeded())
        return std::nullopt;
    // A boolean value wins. A numeric one counts as true when non-zero, so 1 gives true and 0
    // gives false.
    if (const auto flag = reply.value().boolean())
        return flag;
    if (const auto number = reply.value().number())
        return *number != 0;
    return std::nullopt;
}

std::optional<QPointF> AXWindowHelpers::pointFrom(const AccessibilityReply &reply)
{
    return reply.succeeded() ? reply.value().point() : std::nullopt;
}

std::optional<QSizeF> AXWindowHelpers::sizeFrom(const AccessibilityReply &reply)
{
    return reply.succeeded() ? reply.value().size() : std::nullopt;
}

std::optional<QUrl> AXWindowHelpers::urlFrom(const AccessibilityReply &reply)
{
    if (!reply.succeeded())
        return std::nullopt;
    // A value typed as a URL is used only when valid and non-empty. An invalid one is not retried
    // as text.
    if (const auto url = reply.value().url())
        return url->isValid() && !url->isEmpty() ? url : std::nullopt;
    if (const auto text = reply.value().string()) {
        // StrictMode makes text that is not a well-formed URL invalid instead of having it
        // corrected.
        const QUrl url(*text, QUrl::StrictMode);
        if (url.isValid() && !url.isEmpty())
            return url;
    }
    return std::nullopt;
}

std::optional<AccessibilityElement> AXWindowHelpers::elementFrom(const AccessibilityReply &reply)
{
    if (!reply.succeeded())
        return std::nullopt;
    const auto element = reply.value().element();
    // A null element counts as no element.
    return element && !element->isNull() ? element : std::nullopt;
}

std::optional<QString> AXWindowHelpers::copyString(const AccessibilityElement &element, const QString &attribute) const
{
    return stringFrom(accessibility.copyAttributeValue(element, attribute));
}

std::optional<bool> AXWindowHelpers::copyBool(const AccessibilityElement &element, const QString &attribute) const
{
    return boolFrom(accessibility.copyAttributeValue(element, attribute));
}

std::optional<QPointF> AXWindowHelpers::copyPoint(const AccessibilityElement &element, const QString &attribute) const
{
    return pointFrom(accessibility.copyAttributeValue(element, attribute));
}

std::optional<QSizeF> AXWindowHelpers::copySize(const AccessibilityElement &element, const QString &attribute) const
{
    return sizeFrom(accessibility.copyAttributeValue(element, attribute));
}

std::optional<QUrl> AXWindowHelpers::copyURL(const AccessibilityElement &element, const QString &attribute) const
{
    return urlFrom(accessibility.copyAttributeValue(element, attribute));
}

std::optional<AccessibilityElement> AXWindowHelpers::copyElement(
    const AccessibilityElement &element, const QString &attribute) const
{
    return elementFrom(accessibility.copyAttributeValue(element, attribute));
}

QList<AccessibilityElement> AXWindowHelpers::copyWindows(qint32 pid) const
{
    const AccessibilityElement application = accessibility.applicationElement(pid);
    // The time-out is set on the application element before its window list is read, so an
    // application that does not answer costs this read at most elementMessagingTimeout.
    accessibility.setMessagingTimeout(application, elementMessagingTimeout);
    const AccessibilityReply reply = accessibility.copyAttributeValue(application, AccessibilityAttribute::windows);
    if (!reply.succeeded())
        return {};
    // A successful reply that is not a list gives an empty list, and null entries are dropped.
    QList<AccessibilityElement> windows = reply.value().elementList().value_or(QList<AccessibilityElement> {});
    windows.removeIf([](const AccessibilityElement &window) { return window.isNull(); });
    return windows;
}

QRectF AXWindowHelpers::copyFrame(const AccessibilityElement &element) const
{
    const auto position = copyPoint(element, AccessibilityAttribute::position);
    // Without a position the size is not read at all.
    if (!position)
        return {};
    return FiniteGeometry::frame(position, copySize(element, AccessibilityAttribute::size)).value_or(QRectF());
}

int AXWindowHelpers::matchScore(const TabWindowItem &item, const WindowReading &reading, int index)
{
    const QString wanted = item.title.trimmed();
    const QString seen = reading.title.trimmed();
    // The base is 90 when the titles tell nothing, 590 for the same trimmed title, and 310 when
    // one title contains the other ignoring case. Example: equal titles, the same minimized state,
    // the recorded index and frames 5 points apart in total give 590 + 180 + 420 = 1190.
    int score = 90;
    if (!wanted.isEmpty()) {
        if (seen == wanted)
            score = 590;
        else if (!seen.isEmpty()
            && (seen.contains(wanted, Qt::CaseInsensitive) || wanted.contains(seen, Qt::CaseInsensitive)))
            score = 310;
    }
    // A differing minimized state costs 90 points.
    if (reading.isMinimized != item.isMinimized)
        score -= 90;
    if (item.axWindowIndex && *item.axWindowIndex == index)
        score += 180;
    // Frames are compared only when both have a width. The distance sums the absolute differences
    // of x, y, width and height, so 16 points or more loses the 420 bonus, and 120 or more earns
    // nothing.
    if (item.bounds.width() > 0 && reading.frame.width() > 0) {
        const double distance = std::abs(item.bounds.x() - reading.frame.x())
            + std::abs(item.bounds.y() - reading.frame.y()) + std::abs(item.bounds.width() - reading.frame.width())
            + std::abs(item.bounds.height() - reading.frame.height());
        if (distance < 16)
            score += 420;
        else if (distance < 120)
            score += 180;
    }
    return score;
}

std::optional<AccessibilityElement> AXWindowHelpers::findMatchingAXWindow(const TabWindowItem &item) const
{
    const QList<AccessibilityElement> windows = copyWindows(item.pid);
    // The caller is on the main thread: a hung application must cost it one time-out, not four
    // for every window.
    AXReadSession session(accessibility);
    // best starts absent, so the first window that is read is taken whatever its score. Later
    // windows must score strictly higher, so a tie keeps the earlier window.
    std::optional<AccessibilityElement> best;
    int bestScore = 0;
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const AccessibilityElement &window = windows[i];
        // Each window gets the same time-out as the application element.
        accessibility.setMessagingTimeout(window, elementMessagingTimeout);
        const AccessibilityReply titleReply = session.read(window, AccessibilityAttribute::title);
        // A window closed since the list was read cannot be acted on.
        if (titleReply.status() == AccessibilityStatus::invalidElement)
            continue;
        WindowReading reading;
        reading.title = stringFrom(titleReply).value_or(QString());
        // An unreadable minimized flag counts as not minimized.
        reading.isMinimized = boolFrom(session.read(window, AccessibilityAttribute::minimized)).value_or(false);
        const auto position = pointFrom(session.read(window, AccessibilityAttribute::position));
        const auto size = sizeFrom(session.read(window, AccessibilityAttribute::size));
        // Once any read has timed out, this window's readings are incomplete and the remaining
        // windows would only answer cannotComplete. The loop therefore stops and keeps the best
        // window found so far.
        if (session.applicationHung())
            break;
        reading.frame = FiniteGeometry::frame(position, size).value_or(QRectF());
        const int score = matchScore(item, reading, int(i));
        if (!best || score > bestScore) {
            best = window;
            bestScore = score;
        }
    }
    // The result is absent when the list is empty, when every window closed before its title was
    // read, or when the application hung while the first window was being read.
    return best;
}

} // namespace swivra
