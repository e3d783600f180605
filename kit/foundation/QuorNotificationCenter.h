#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

namespace swivra {

// The default notification centre: named notifications with an optional object, delivered
// synchronously on the posting thread to every observer (Qt direct connection semantics for
// observers on that thread; queued to observers whose context lives on another thread).
class QuorNotificationCenter final : public QObject
{
    Q_OBJECT

public:
    static QuorNotificationCenter &defaultCenter();

    void post(const QString &name, const QVariant &object = {});

    // Calls `handler` for every notification named `name` until `context` is destroyed or the
    // returned connection is disconnected.
    QMetaObject::Connection observe(
        const QString &name, const QObject *context, std::function<void(const QVariant &)> handler);

Q_SIGNALS:
    void notificationPosted(const QString &name, const QVariant &object);
};

} // namespace swivra
