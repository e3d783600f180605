#pragma once

#include "kit/system/QuorSystemPermissionKind.h"
#include "platform/Permissions.h"

#include <memory>

namespace swivra {

// The privacy permissions the application needs, asked of the installed Permissions port, and
// the way to their settings panes through the installed desktop services. Until the application
// installs a port, nothing is granted. Called on the main thread.
class QuorPermissionCenter
{
public:
    QuorPermissionCenter() = delete;

    // With `prompt` true the system may show its one-time prompt; the answer is still the
    // current state.
    static bool isAccessibilityGranted(bool prompt);
    // Never prompts.
    static bool isScreenRecordingGranted();
    // Opens the privacy pane of `kind`; false when the desktop could not open it.
    static bool openSystemSettings(QuorSystemPermissionKind kind);

    // Replaces the installed port (null restores "nothing granted"); returns the previous one.
    static std::shared_ptr<Permissions> install(std::shared_ptr<Permissions> permissions);
};

} // namespace swivra
