#pragma once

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

} // namespace swivra
