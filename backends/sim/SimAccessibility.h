#pragma once

#include "backends/sim/SimElementReference.h"
#include "backends/sim/SimRecords.h"
#include "platform/Accessibility.h"

#include <functional>

namespace swivra {

class SimDesktop;
class SimWorld;

// The simulated desktop's accessibility tree: applications with their windows and close
// buttons, and the Dock with its list of items. Requests wait (in virtual time) for the
// application's latency and time out after the element's messaging time-out.
class SimAccessibility final : public Accessibility
{
public:
    explicit SimAccessibility(SimDesktop &desktop);

    AccessibilityElement applicationElement(qint32 pid) override;
    AccessibilityElement systemWideElement() override;
    AccessibilityStatus setMessagingTimeout(
        const AccessibilityElement &element, std::chrono::milliseconds timeout) override;
    AccessibilityReply copyAttributeValue(const AccessibilityElement &element, const QString &attribute) override;
    AccessibilityStatus setAttributeValue(
        const AccessibilityElement &element, const QString &attribute, const AccessibilityValue &value) override;
    AccessibilityStatus performAction(const AccessibilityElement &element, const QString &action) override;
    AccessibilityReply elementAtPosition(const AccessibilityElement &application, QPointF point) override;

private:
    using Kind = SimElementReference::Kind;
    using Answer = std::function<AccessibilityReply(const SimElementReference &)>;

    // The path every request takes: permission, liveness, latency and time-out, the hook, the
    // log; `answer` runs under the desktop's lock when the application answers in time.
    AccessibilityReply request(const AccessibilityElement &element, SimAccessibilityRequest::Kind kind,
        const QString &name, const Answer &answer);

    AccessibilityElement element(Kind kind, qint32 pid, quint64 object = 0) const;
    AccessibilityReply attribute(const SimElementReference &ref, const QString &name) const;
    AccessibilityStatus write(const SimElementReference &ref, const QString &name, const AccessibilityValue &value);
    AccessibilityStatus act(const SimElementReference &ref, const QString &action);
    AccessibilityReply hitTest(const SimElementReference &ref, QPointF point) const;
    AccessibilityReply dockHitTest(QPointF point) const;

    SimDesktop &desktop;
};

} // namespace swivra
