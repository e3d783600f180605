#pragma once

#include "core/model/TabWindowItem.h"
#include "platform/Accessibility.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>

namespace swivra {

// The small accessibility reads that window enumeration, window control and the Dock hit test
// share. Stateless apart from the port it reads through; safe on any thread, also from several
// threads at once, as the port is.
//
// The helpers do not ask for the accessibility permission themselves: that check is main-thread
// only, while the enumeration calls them on background threads. Callers check it first.
class AXWindowHelpers
{
public:
    // Requests to application and window elements wait at most this long for an answer.
    static constexpr std::chrono::milliseconds elementMessagingTimeout { 160 };

    explicit AXWindowHelpers(Accessibility &accessibility)
        : accessibility(accessibility)
    { }

    // Each answers the attribute when the read succeeds with a value of that kind, absent
    // otherwise (any failure, also an attribute of another type).
    std::optional<QString> copyString(const AccessibilityElement &element, const QString &attribute) const;
    // A boolean, or the truth value of a number.
    std::optional<bool> copyBool(const AccessibilityElement &element, const QString &attribute) const;
    std::optional<QPointF> copyPoint(const AccessibilityElement &element, const QString &attribute) const;
    std::optional<QSizeF> copySize(const AccessibilityElement &element, const QString &attribute) const;
    // A URL, or a string that parses as one.
    std::optional<QUrl> copyURL(const AccessibilityElement &element, const QString &attribute) const;
    std::optional<AccessibilityElement> copyElement(
        const AccessibilityElement &element, const QString &attribute) const;

    // The same conversions of a reply already read, for callers that also look at its status.
    static std::optional<QString> stringFrom(const AccessibilityReply &reply);
    static std::optional<bool> boolFrom(const AccessibilityReply &reply);
    static std::optional<QPointF> pointFrom(const AccessibilityReply &reply);
    static std::optional<QSizeF> sizeFrom(const AccessibilityReply &reply);
    static std::optional<QUrl> urlFrom(const AccessibilityReply &reply);
    static std::optional<AccessibilityElement> elementFrom(const AccessibilityReply &reply);

    // The window elements of the application `pid`, in its own order; empty when it has none or
    // does not answer in time.
    QList<AccessibilityElement> copyWindows(qint32 pid) const;

    // The accessibility window of `item`'s application that fits the record best (title, minimized
    // state, its index in the list, frame); absent when the application lists no windows.
    std::optional<AccessibilityElement> findMatchingAXWindow(const TabWindowItem &item) const;

    // How well the window element at `index` with these readings fits `item`; higher is better.
    struct WindowReading
    {
        QString title;
        bool isMinimized = false;
        // Top-left origin; zero when position or size could not be read.
        QRectF frame;
    };
    static int matchScore(const TabWindowItem &item, const WindowReading &reading, int index);

    // Position and size as one frame (top-left origin); the zero rectangle when either is unreadable.
    QRectF copyFrame(const AccessibilityElement &element) const;

private:
    Accessibility &accessibility;
};

} // namespace swivra
