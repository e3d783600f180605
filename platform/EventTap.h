#pragma once

namespace swivra {

// One installed event tap (see EventTapHost). Destroying it removes the tap for good: after the
// destructor returns its callback is never called again. Main thread only.
class EventTap
{
public:
    virtual ~EventTap() = default;

    // A new tap starts enabled. A disabled tap sees no events and lets everything through.
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
};

} // namespace swivra
