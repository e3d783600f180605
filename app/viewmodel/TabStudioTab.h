#pragma once

#include <QHashFunctions>
#include <QString>
#include <array>
#include <optional>

namespace swivra {

// The studio window's tabs, in the order the window shows them. The raw value (and id) of a case
// is its name.
enum class TabStudioTab {
    explorer,
    switcherAndDock,
    settings,
};

const std::array<TabStudioTab, 3> &allTabStudioTabs();
QString rawValue(TabStudioTab tab);
// Absent for any other text.
std::optional<TabStudioTab> tabStudioTabFromRawValue(QStringView raw);

inline size_t qHash(TabStudioTab tab, size_t seed = 0) noexcept
{
    return ::qHash(int(tab), seed);
}

} // namespace swivra
