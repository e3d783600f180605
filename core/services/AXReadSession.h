#pragma once

#include "platform/Accessibility.h"

namespace swivra {

// The reads one operation makes of one application. An application that lets a read run into its
// messaging time-out is taken as hung for the rest of the session: further reads answer
// `cannotComplete` at once instead of waiting out another time-out each, so a hung application
// costs one time-out per operation, not one per read.
class AXReadSession
{
public:
    explicit AXReadSession(Accessibility &accessibility)
        : accessibility(accessibility)
    { }

    AccessibilityReply read(const AccessibilityElement &element, const QString &attribute)
    {
        if (hung)
            return AccessibilityReply::failure(AccessibilityStatus::cannotComplete);
        AccessibilityReply reply = accessibility.copyAttributeValue(element, attribute);
        if (reply.status() == AccessibilityStatus::cannotComplete)
            hung = true;
        return reply;
    }

    bool applicationHung() const { return hung; }

private:
    Accessibility &accessibility;
    bool hung = false;
};

} // namespace swivra
