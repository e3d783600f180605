#pragma once

#include "platform/UserDefaults.h"

#include <QHash>
#include <QMutex>

namespace swivra {

// User defaults held in memory: the store of tests and of processes that must not persist.
class MemoryUserDefaults final : public UserDefaults
{
public:
    std::optional<QVariant> value(const QString &key) const override;
    void setValue(const QString &key, const QVariant &value) override;
    void removeValue(const QString &key) override;

private:
    mutable QMutex lock;
    QHash<QString, QVariant> values;
};

} // namespace swivra
