#pragma once

#include <QStringList>
#include <QStringView>
#include <optional>

namespace swivra {

// The case of an enumeration whose rawValue() is `raw`, found among `allCases`.
template<typename Enum, typename Cases> std::optional<Enum> quorCaseFromRawValue(const Cases &allCases, QStringView raw)
{
    for (Enum value : allCases) {
        if (raw == rawValue(value))
            return value;
    }
    return std::nullopt;
}

// The raw values of `allCases`, in order.
template<typename Cases> QStringList quorRawValues(const Cases &allCases)
{
    QStringList values;
    for (const auto value : allCases)
        values.append(rawValue(value));
    return values;
}

} // namespace swivra
