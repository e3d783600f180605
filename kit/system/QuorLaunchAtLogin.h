#pragma once

namespace swivra {

class LoginItem;

// Starting the application at login, through a desktop's LoginItem port. The state lives in the
// system, never in the application's settings. Called on the main thread; the port must outlive
// the object.
class QuorLaunchAtLogin
{
public:
    explicit QuorLaunchAtLogin(LoginItem &loginItem);

    // Enabled only when the system says so: registered and approved.
    bool isEnabled() const;
    // Registers (true) or unregisters (false) the application; false when the system refuses.
    bool setEnabled(bool enabled);

private:
    LoginItem &loginItem;
};

} // namespace swivra
