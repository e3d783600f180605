#pragma once

#include "platform/AccessibilityReply.h"

#include <QPointF>
#include <chrono>

namespace swivra {

// Port: other applications' accessibility trees — reading their windows, changing them, and
// finding the element under a point.
//
// Every call is a request to another application and may block the calling thread until that
// application answers, at most for the element's messaging time-out (see `setMessagingTimeout`).
// Calls are therefore made off the main thread where many run (the enumeration reads up to eight
// applications at once), and the main thread makes only short, time-limited ones. All calls are
// safe from any thread, also concurrently on the same element.
//
// Failures never throw: they come back as a status (see AccessibilityStatus). Whether this
// process may use the interface at all is a separate question (the permission checks); without
// that permission every request answers `failure` or `cannotComplete`.
class Accessibility
{
public:
    virtual ~Accessibility() = default;

    // The element of the application with process id `pid`. Making it does not contact the
    // application and always answers a handle; when no such application runs, requests on it
    // answer `invalidElement` or `cannotComplete`.
    virtual AccessibilityElement applicationElement(qint32 pid) = 0;
    // The element that stands for the whole system; its messaging time-out is the default for
    // every element that has none of its own.
    virtual AccessibilityElement systemWideElement() = 0;

    // The longest any later request on `element` (and on its copies) waits for an answer; zero
    // restores the default. Handles obtained separately for the same element keep their own
    // time-outs. Answers `invalidElement` for a null handle.
    virtual AccessibilityStatus setMessagingTimeout(
        const AccessibilityElement &element, std::chrono::milliseconds timeout)
        = 0;

    // Reads one attribute (names in AccessibilityNames.h).
    virtual AccessibilityReply copyAttributeValue(const AccessibilityElement &element, const QString &attribute) = 0;
    // Writes one attribute; `success` means the application accepted the change.
    virtual AccessibilityStatus setAttributeValue(
        const AccessibilityElement &element, const QString &attribute, const AccessibilityValue &value)
        = 0;
    // Performs one action; `success` means the application accepted it, not that it has finished.
    virtual AccessibilityStatus performAction(const AccessibilityElement &element, const QString &action) = 0;

    // The deepest element of `application`'s tree under `point` (points, top-left origin, y down).
    // On success the reply's value is an element; nothing there answers `noValue`.
    virtual AccessibilityReply elementAtPosition(const AccessibilityElement &application, QPointF point) = 0;
};

} // namespace swivra
