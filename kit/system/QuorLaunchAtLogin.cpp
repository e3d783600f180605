#include "kit/system/QuorLaunchAtLogin.h"

#include "platform/LoginItem.h"

#include <QLoggingCategory>

namespace swivra {

namespace {
Q_LOGGING_CATEGORY(loginItemLog, "quor.system.loginitem")
} // namespace

QuorLaunchAtLogin::QuorLaunchAtLogin(LoginItem &loginItem)
    : loginItem(loginItem)
{ }

bool QuorLaunchAtLogin::isEnabled() const
{
    return loginItem.status() == LoginItem::Status::enabled;
}

bool QuorLaunchAtLogin::setEnabled(bool enabled)
{
    const auto outcome = enabled ? loginItem.registerService() : loginItem.unregisterService();
    // Callers only learn success or failure; the system's reason is kept for diagnosis.
    if (!outcome.succeeded)
        qCWarning(loginItemLog) << (enabled ? "register" : "unregister") << "failed:" << outcome.failureReason;
    return outcome.succeeded;
}

} // namespace swivra
