/*
 * Broadcasts each posted notification over one signal, and each observer's lambda filters by name,
 * so every observer sees every post and drops those not named its own.
 */
#include "kit/foundation/QuorNotificationCenter.h"

namespace swivra {

QuorNotificationCenter &QuorNotificationCenter::defaultCenter()
{
    static QuorNotificationCenter center;
    return center;
}

void QuorNotificationCenter::post(const QString &name, const QVariant &object)
{
    Q_EMIT notificationPosted(name, object);
}

QMetaObject::Connection QuorNotificationCenter::observe(
    const QString &name, const QObject *context, std::function<void(const QVariant &)> handler)
{
    return connect(this, &QuorNotificationCenter::notificationPosted, context,
        [name, handler = std::move(handler)](const QString &posted, const QVariant &object) {
            // Names are compared exactly, including case.
            if (posted == name)
                handler(object);
        });
}

} // namespace swivra
