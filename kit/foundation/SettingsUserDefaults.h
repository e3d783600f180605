#pragma once

#include "platform/UserDefaults.h"

#include <QMutex>
#include <QSettings>
#include <memory>

namespace swivra {

// User defaults persisted through QSettings (an INI file under the XDG config home on Linux).
// Keys are stored verbatim; QSettings' group separator "/" never occurs in reverse-DNS keys.
class SettingsUserDefaults final : public UserDefaults
{
public:
    // The application's own settings file ("Calderra/<application>.conf").
    SettingsUserDefaults();
    // A settings file at an explicit path, for tests and tools.
    explicit SettingsUserDefaults(const QString &filePath);

    std::optional<QVariant> value(const QString &key) const override;
    void setValue(const QString &key, const QVariant &value) override;
    void removeValue(const QString &key) override;

private:
    mutable QMutex lock;
    std::unique_ptr<QSettings> settings;
};

} // namespace swivra
