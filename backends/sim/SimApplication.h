#pragma once

#include "backends/sim/SimAccessibilityStaging.h"
#include "platform/RunningApplication.h"

#include <QColor>
#include <chrono>

namespace swivra {

// One application of the simulated desktop, with the behaviour it shows to other processes.
struct SimApplication
{
    // How the application answers the polite request to quit.
    enum class QuitBehaviour {
        // Accepts and quits at once: its windows close and it leaves the workspace.
        quits,
        // Declines the request: the request answers false and it keeps running.
        refuses,
        // Accepts the request but keeps running (it asks the user about unsaved work).
        staysOpen,
    };

    // 0 asks the desktop to pick a free one.
    qint32 pid = 0;
    QString localizedName;
    QString bundleIdentifier;
    // Defaults to file:///Applications/<name>.app when empty and the application has a name.
    QUrl bundleURL;
    RunningApplication::ActivationPolicy activationPolicy = RunningApplication::ActivationPolicy::regular;
    bool isHidden = false;
    // A terminated application that the workspace still lists for a moment: every action on it
    // fails and its windows are gone.
    bool isTerminated = false;
    // The colour its icon is drawn in; an invalid colour draws no icon (a null image).
    QColor iconColor = QColor(0x4a, 0x7b, 0xd0);
    QuitBehaviour quitBehaviour = QuitBehaviour::quits;

    // How long each accessibility request to this application takes to be answered. A request
    // whose answer would take longer than the element's messaging time-out ends with
    // `cannotComplete` after the time-out.
    std::chrono::milliseconds accessibilityLatency { 0 };
    // False: the application never answers accessibility requests (each one ends with
    // `cannotComplete` after the element's messaging time-out).
    bool answersAccessibility = true;
    // Faults of its application element ("AXWindows" of the wrong type, ...).
    SimAccessibilityStaging accessibilityStaging;

    friend bool operator==(const SimApplication &, const SimApplication &) = default;
};

} // namespace swivra
