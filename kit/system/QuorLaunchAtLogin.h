#pragma once

#include "platform/LoginItem.h"

#include <memory>

namespace swivra {

// Starting the application at login, through the installed LoginItem port. The state lives in
// the system; until the application installs a port it is never enabled and cannot be changed.
// Called on the main thread.
class QuorLaunchAtLogin
{
public:
    QuorLaunchAtLogin() = delete;

    // Enabled only when the system says so: registered and approved.
    static bool isEnabled();
    // Registers (true) or unregisters (false) the application; false when the system refuses.
    static bool setEnabled(bool enabled);

    // Replaces the installed port (null restores "not available"); returns the previous one.
    static std::shared_ptr<LoginItem> install(std::shared_ptr<LoginItem> loginItem);
};

} // namespace swivra
