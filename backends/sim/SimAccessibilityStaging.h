#pragma once

#include "platform/AccessibilityReply.h"

#include <QHash>
#include <QString>

namespace swivra {

// Faults staged on one element of the simulated accessibility tree (an application, a window, a
// Dock item): attributes that answer another value than the world holds (a wrong type, an empty
// list) or that fail with a status. A failure wins over an override of the same attribute.
struct SimAccessibilityStaging
{
    QHash<QString, AccessibilityValue> overrides;
    QHash<QString, AccessibilityStatus> failures;

    bool isEmpty() const { return overrides.isEmpty() && failures.isEmpty(); }
    friend bool operator==(const SimAccessibilityStaging &, const SimAccessibilityStaging &) = default;
};

} // namespace swivra
