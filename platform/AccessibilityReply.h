#pragma once

#include "platform/AccessibilityValue.h"

namespace swivra {

// How an accessibility request ended.
enum class AccessibilityStatus {
    success,
    // The element has the attribute but nothing in it.
    noValue,
    // The element does not have that attribute or action, or does not accept that value.
    unsupported,
    // The application did not answer within the messaging time-out, or could not be reached.
    cannotComplete,
    // The element is null or no longer exists (its window closed, its application quit).
    invalidElement,
    // Any other refusal, including missing permission.
    failure,
};

// The answer to a request that reads something: a status and, on success, a value that is never
// absent (an attribute with nothing in it answers `noValue`). On any failure the value is absent,
// so reading a typed accessor of a failed reply simply answers absent.
class AccessibilityReply
{
public:
    AccessibilityReply() = default;

    static AccessibilityReply success(AccessibilityValue value)
    {
        if (value.isAbsent())
            return failure(AccessibilityStatus::noValue);
        AccessibilityReply reply;
        reply.replyStatus = AccessibilityStatus::success;
        reply.replyValue = std::move(value);
        return reply;
    }
    static AccessibilityReply failure(AccessibilityStatus status)
    {
        AccessibilityReply reply;
        reply.replyStatus = status == AccessibilityStatus::success ? AccessibilityStatus::noValue : status;
        return reply;
    }

    AccessibilityStatus status() const { return replyStatus; }
    bool succeeded() const { return replyStatus == AccessibilityStatus::success; }
    const AccessibilityValue &value() const { return replyValue; }

    friend bool operator==(const AccessibilityReply &, const AccessibilityReply &) = default;

private:
    AccessibilityStatus replyStatus = AccessibilityStatus::failure;
    AccessibilityValue replyValue;
};

} // namespace swivra
