#pragma once

namespace swivra {

// Whether one of the application's own windows is open as a studio window: visible, able to
// become the main window and not a panel. Main thread only.
class StudioWindowPresence
{
public:
    virtual ~StudioWindowPresence() = default;
    virtual bool isStudioWindowOpen() const = 0;
};

} // namespace swivra
