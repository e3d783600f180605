#include "kit/system/QuorLaunchAtLogin.h"

#include "kit/foundation/QuorInstalledPort.h"

#include <QLoggingCategory>

namespace swivra {

namespace {

class NoLoginItem final : public LoginItem
{
public:
    Status status() const override { return Status::notFound; }
    Outcome registerService() override { return Outcome::failure(unavailable()); }
    Outcome unregisterService() override { return Outcome::failure(unavailable()); }

private:
    static QString unavailable() { return QStringLiteral("no login-item service is installed"); }
};

QuorInstalledPort<LoginItem, NoLoginItem> &installed()
{
    static QuorInstalledPort<LoginItem, NoLoginItem> port;
    return port;
}

Q_LOGGING_CATEGORY(loginItemLog, "quor.system.loginitem")

} // namespace

bool QuorLaunchAtLogin::isEnabled()
{
    return installed().shared()->status() == LoginItem::Status::enabled;
}

bool QuorLaunchAtLogin::setEnabled(bool enabled)
{
    const auto loginItem = installed().shared();
    const auto outcome = enabled ? loginItem->registerService() : loginItem->unregisterService();
    // Callers only learn success or failure; the system's reason is kept for diagnosis.
    if (!outcome.succeeded)
        qCWarning(loginItemLog) << (enabled ? "register" : "unregister") << "failed:" << outcome.failureReason;
    return outcome.succeeded;
}

std::shared_ptr<LoginItem> QuorLaunchAtLogin::install(std::shared_ptr<LoginItem> loginItem)
{
    return installed().install(std::move(loginItem));
}

} // namespace swivra
