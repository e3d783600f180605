#pragma once

namespace swivra {

// Port: the privacy permissions the application checks before using other applications' windows.
//
// Both checks answer for this process and cannot fail: anything but a clear grant is false. A
// desktop that has no such permissions (DesktopFacts::hasPermissions false) answers true to both
// and never prompts. Main thread only.
class Permissions
{
public:
    virtual ~Permissions() = default;

    // Whether this process is trusted to use the accessibility interface (read and control other
    // applications' windows, receive keyboard events through a tap). With `prompt` true and the
    // process not yet trusted, the system shows its one-time prompt that leads the user to the
    // system settings; the answer is still the current state, not the user's later choice.
    virtual bool isAccessibilityTrusted(bool prompt) = 0;

    // Whether this process may capture the screen and other windows. Never prompts.
    virtual bool preflightScreenCapture() = 0;
};

} // namespace swivra
