/*
 * Simulates the login-item service over state kept in the shared SimDesktop: a status, an optional
 * failure message and a flag saying whether registering needs approval. Every public method takes
 * the desktop's lock. The two changing methods first ask refusal, which expects that lock to be
 * held already, and only then move the status.
 */
#include "backends/sim/SimLoginItem.h"

#include "backends/sim/SimDesktop.h"

namespace swivra {

SimLoginItem::SimLoginItem(SimDesktop &desktop)
    : desktop(desktop)
{ }

LoginItem::Status SimLoginItem::status() const
{
    QMutexLocker locker(&desktop.lock);
    return desktop.loginItemStatus;
}

std::optional<LoginItem::Outcome> SimLoginItem::refusal() const
{
    // A staged failure message wins over every status, so with one set both registering and
    // unregistering fail with that text, even when the item is enabled.
    if (desktop.loginItemFailure)
        return Outcome::failure(*desktop.loginItemFailure);
    // An item that cannot be found refuses both directions, unlike notRegistered, which only
    // unregistering refuses.
    if (desktop.loginItemStatus == Status::notFound)
        return Outcome::failure(QStringLiteral("The login item could not be found."));
    return std::nullopt;
}

LoginItem::Outcome SimLoginItem::registerService()
{
    QMutexLocker locker(&desktop.lock);
    if (auto refused = refusal())
        return *refused;
    // Only notRegistered moves; registering an item that is already enabled or awaiting approval
    // leaves its status and still succeeds.
    if (desktop.loginItemStatus == Status::notRegistered)
        desktop.loginItemStatus = desktop.loginItemNeedsApproval ? Status::requiresApproval : Status::enabled;
    return Outcome::success();
}

LoginItem::Outcome SimLoginItem::unregisterService()
{
    QMutexLocker locker(&desktop.lock);
    if (auto refused = refusal())
        return *refused;
    if (desktop.loginItemStatus == Status::notRegistered)
        return Outcome::failure(QStringLiteral("The login item is not registered."));
    // Both enabled and requiresApproval fall back to notRegistered here.
    desktop.loginItemStatus = Status::notRegistered;
    return Outcome::success();
}

} // namespace swivra
