#pragma once

#include <QString>
#include <utility>

namespace swivra {

// Port: starting the application itself when the user logs in (the main application's
// login-item service).
//
// The state lives in the system, not in the application's settings: `status()` reads it on every
// call. `registerService()` and `unregisterService()` change it; on failure they report the
// system's reason, in the system's words, and leave the state as it was. Registering what is
// already registered, or unregistering what is not, may succeed or fail with a reason, as the
// system decides. Main thread only.
class LoginItem
{
public:
    enum class Status {
        // Not registered to start at login.
        notRegistered,
        // Registered and allowed to start at login.
        enabled,
        // Registered, but the user has to approve it in the system settings before it starts.
        requiresApproval,
        // The system cannot find the service (for example, no application bundle).
        notFound,
    };

    struct Outcome
    {
        bool succeeded = false;
        QString failureReason;

        static Outcome success() { return { true, {} }; }
        static Outcome failure(QString reason) { return { false, std::move(reason) }; }
    };

    virtual ~LoginItem() = default;

    virtual Status status() const = 0;
    virtual Outcome registerService() = 0;
    virtual Outcome unregisterService() = 0;
};

} // namespace swivra
