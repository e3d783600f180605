#pragma once

#include "platform/AccessibilityReply.h"
#include "platform/KeyEvent.h"

#include <QSize>
#include <QString>
#include <chrono>

namespace swivra {

// What the simulated desktop remembers about the requests it served, for tests to read.

// One accessibility request of another process to an application of the desktop.
struct SimAccessibilityRequest
{
    enum class Kind { copyAttribute, setAttribute, performAction, elementAtPosition };

    Kind kind = Kind::copyAttribute;
    // The application the request went to (0: the system-wide element).
    qint32 pid = 0;
    // The attribute or action; empty for `elementAtPosition`.
    QString name;
    AccessibilityStatus status = AccessibilityStatus::success;
    // How long the caller waited for the answer (virtual time, see SimDesktop).
    std::chrono::milliseconds waited { 0 };

    friend bool operator==(const SimAccessibilityRequest &, const SimAccessibilityRequest &) = default;
};

// Where one key event ended up.
struct SimKeyDelivery
{
    enum class Recipient {
        // An event tap swallowed it.
        eventTap,
        // A hot key registered by this process took it (whatever its handlers answered).
        hotkey,
        // A hot key registered by another application took it.
        otherApplicationHotkey,
        // A local key-down monitor of this process consumed it.
        localMonitor,
        // The frontmost application received it (this process included).
        application,
        // No application was frontmost.
        nobody,
    };

    KeyEvent event;
    Recipient recipient = Recipient::nobody;
    // The receiving application for `application`, else 0.
    qint32 pid = 0;

    friend bool operator==(const SimKeyDelivery &, const SimKeyDelivery &) = default;
};

// One request for a window image.
struct SimCaptureRequest
{
    quint32 windowID = 0;
    QSize pixelSize;
    // The desktop's scheduler clock when the capture was asked for.
    std::chrono::milliseconds requestedAt { 0 };
    bool succeeded = false;

    friend bool operator==(const SimCaptureRequest &, const SimCaptureRequest &) = default;
};

} // namespace swivra
