#pragma once

#include <QStringView>
#include <array>
#include <optional>

namespace swivra {

// The case of an enumeration whose rawValue() equals `raw` exactly, from its list of all cases.
template<typename Enum, size_t count>
std::optional<Enum> caseWithRawValue(const std::array<Enum, count> &allCases, QStringView raw)
{
    for (Enum value : allCases) {
        if (rawValue(value) == raw)
            return value;
    }
    return std::nullopt;
}

} // namespace swivra
