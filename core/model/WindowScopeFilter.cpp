/*
 * Gives each scope case its stored raw name, its symbol image name and its localized title, and
 * converts scopes to and from JSON strings. Decoding from JSON goes through the raw-value lookup
 * over the case list that allWindowScopeFilters returns. Adding a case therefore means extending
 * that array, its declared size of 4 and every switch here.
 */
#include "core/model/WindowScopeFilter.h"

#include "kit/foundation/QuorRawValue.h"
#include "kit/localization/QuorText.h"

namespace swivra {

const std::array<WindowScopeFilter, 4> &allWindowScopeFilters()
{
    // Being static constexpr, the array lives for the whole program, so the returned reference
    // never dangles. Its order is the display order.
    static constexpr std::array<WindowScopeFilter, 4> cases {
        WindowScopeFilter::allWindows,
        WindowScopeFilter::activeAppOnly,
        WindowScopeFilter::activeScreenOnly,
        WindowScopeFilter::includeMinimized,
    };
    return cases;
}

QString rawValue(WindowScopeFilter scope)
{
    switch (scope) {
    case WindowScopeFilter::allWindows:
        return QStringLiteral("allWindows");
    case WindowScopeFilter::activeAppOnly:
        return QStringLiteral("activeAppOnly");
    case WindowScopeFilter::activeScreenOnly:
        return QStringLiteral("activeScreenOnly");
    case WindowScopeFilter::includeMinimized:
        return QStringLiteral("includeMinimized");
    }
    // Reached only for a value outside the four enumerators, such as one cast from an integer. The
    // result is then the empty string.
    return {};
}

std::optional<WindowScopeFilter> windowScopeFilterFromRawValue(QStringView raw)
{
    return quorCaseFromRawValue<WindowScopeFilter>(allWindowScopeFilters(), raw);
}

QString symbolName(WindowScopeFilter scope)
{
    switch (scope) {
    case WindowScopeFilter::allWindows:
        return QStringLiteral("rectangle.stack.fill");
    case WindowScopeFilter::activeAppOnly:
        return QStringLiteral("app.badge.checkmark");
    case WindowScopeFilter::activeScreenOnly:
        return QStringLiteral("display");
    case WindowScopeFilter::includeMinimized:
        return QStringLiteral("arrow.down.right.and.arrow.up.left");
    }
    return {};
}

QString title(WindowScopeFilter scope, QuorLanguage language)
{
    switch (scope) {
    case WindowScopeFilter::allWindows:
        // Each title passes its English and its Turkish text to quorText, together with the
        // language.
        return quorText(QStringLiteral("All Windows"), QStringLiteral("Tüm Pencereler"), language);
    case WindowScopeFilter::activeAppOnly:
        return quorText(QStringLiteral("Active App"), QStringLiteral("Aktif Uygulama"), language);
    case WindowScopeFilter::activeScreenOnly:
        return quorText(QStringLiteral("Active Screen"), QStringLiteral("Aktif Ekran"), language);
    case WindowScopeFilter::includeMinimized:
        return quorText(QStringLiteral("With Minimized"), QStringLiteral("Küçültülenler Dahil"), language);
    }
    return {};
}

QJsonValue toJson(WindowScopeFilter scope)
{
    return rawValue(scope);
}

std::optional<WindowScopeFilter> windowScopeFilterFromJson(const QJsonValue &value)
{
    // A number, null, object or array decodes to nothing without reaching the raw-value lookup.
    if (!value.isString())
        return std::nullopt;
    return windowScopeFilterFromRawValue(value.toString());
}

} // namespace swivra
