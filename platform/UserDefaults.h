#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace swivra {

// Port: the per-user store of preferences ("user defaults").
//
// Keys are reverse-DNS strings ("com.calderra.preferredLanguage"). Values are property-list
// shaped QVariants: strings, numbers, booleans, lists and maps of those. A key that was never
// written, or was removed, is absent (std::nullopt), which is distinct from an empty string.
// Implementations are safe to call from any thread; a write is visible to every later read.
class UserDefaults
{
public:
    virtual ~UserDefaults() = default;

    virtual std::optional<QVariant> value(const QString &key) const = 0;
    virtual void setValue(const QString &key, const QVariant &value) = 0;
    virtual void removeValue(const QString &key) = 0;

    // The value when it is present and holds a string; absent otherwise.
    std::optional<QString> string(const QString &key) const
    {
        const auto stored = value(key);
        if (!stored || stored->typeId() != QMetaType::QString)
            return std::nullopt;
        return stored->toString();
    }
};

} // namespace swivra
