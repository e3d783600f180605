/*
 * Stores user defaults in an INI-format QSettings file, serialising every read and write through
 * one mutex and calling sync() after each change so the file is updated at once.
 */
#include "kit/foundation/SettingsUserDefaults.h"

#include <QCoreApplication>

namespace swivra {

SettingsUserDefaults::SettingsUserDefaults()
    : settings(std::make_unique<QSettings>(
        QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Calderra"), QCoreApplication::applicationName()))
{ }

SettingsUserDefaults::SettingsUserDefaults(const QString &filePath)
    : settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{ }

std::optional<QVariant> SettingsUserDefaults::value(const QString &key) const
{
    QMutexLocker locker(&lock);
    // contains() tells a missing key (none) apart from a stored value that is null or empty.
    if (!settings->contains(key))
        return std::nullopt;
    return settings->value(key);
}

void SettingsUserDefaults::setValue(const QString &key, const QVariant &value)
{
    QMutexLocker locker(&lock);
    settings->setValue(key, value);
    settings->sync();
}

void SettingsUserDefaults::removeValue(const QString &key)
{
    QMutexLocker locker(&lock);
    settings->remove(key);
    settings->sync();
}

} // namespace swivra
