#pragma once

#include "kit/localization/QuorLanguage.h"

#include <QJsonValue>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace swivra {

// The scope that narrows the switcher and explorer lists. The raw value (and identity) of a case
// is its name; allWindowScopeFilters() gives the cases in their display order.
enum class WindowScopeFilter {
    allWindows,
    activeAppOnly,
    activeScreenOnly,
    includeMinimized,
};

const std::array<WindowScopeFilter, 4> &allWindowScopeFilters();

QString rawValue(WindowScopeFilter scope);
std::optional<WindowScopeFilter> windowScopeFilterFromRawValue(QStringView raw);
// The name of the symbol image shown next to the title.
QString symbolName(WindowScopeFilter scope);
QString title(WindowScopeFilter scope, QuorLanguage language);

// Coded as the raw-value string; anything else decodes to nothing.
QJsonValue toJson(WindowScopeFilter scope);
std::optional<WindowScopeFilter> windowScopeFilterFromJson(const QJsonValue &value);

} // namespace swivra
