/*
 * Implements the window value type: the constructor fills in a missing id, the display helpers
 * derive a title, a size label and a usable shape, and equality and hashing cover every field.
 * JSON goes out through toJson and comes back through tabWindowItemFromJson. The decoder reads
 * each key with small typed readers that return nothing on a wrong type or out-of-range number. It
 * then builds the item through the same constructor, so a decoded empty id is formed just like a
 * new one.
 */
#include "core/model/TabWindowItem.h"

#include "core/model/ExactRect.h"
#include "core/model/JsonWholeNumber.h"

#include <QHashFunctions>
#include <QJsonArray>
#include <algorithm>
#include <cmath>
#include <limits>

namespace swivra {

TabWindowItem::TabWindowItem(TabWindowItemFields fields)
    : TabWindowItemFields(std::move(fields))
{
    // formedID never returns an empty string, so every constructed item, decoded ones included,
    // ends up with a non-empty id.
    if (id.isEmpty())
        id = formedID(*this);
}

QString TabWindowItem::formedID(const TabWindowItemFields &fields)
{
    // A window number wins outright, and pid and title are then ignored: number 4711 gives
    // "cg-4711".
    if (fields.windowNumber != 0)
        return QStringLiteral("cg-") + QString::number(fields.windowNumber);
    // qHash with its default seed is the same in every process of one Qt version.
    const auto titleHash = static_cast<qint64>(qHash(fields.title));
    return QStringLiteral("ax-") + QString::number(fields.pid) + u'-'
        + QString::number(fields.axWindowIndex.value_or(0)) + u'-' + QString::number(titleHash);
}

QString TabWindowItem::displayTitle() const
{
    const QString trimmed = title.trimmed();
    // A title of only spaces, such as "   ", falls back to appName.
    return trimmed.isEmpty() ? appName : trimmed;
}

QString TabWindowItem::sizeSummary() const
{
    // Rounding comes before the range check, so a width of 0.4 becomes 0 and yields "—", while
    // 1439.6 shows as 1440.
    const double width = std::round(bounds.width());
    const double height = std::round(bounds.height());
    // !(x >= 1) also turns away NaN.
    if (!(width >= 1) || !(height >= 1) || !std::isfinite(width) || !std::isfinite(height))
        return QStringLiteral("—");
    // Precision 0 in fixed notation prints whole digits with no exponent: 1e7 prints as
    // "10000000".
    return QString::number(width, 'f', 0) + u'×' + QString::number(height, 'f', 0);
}

double TabWindowItem::aspectRatio() const
{
    const double width = bounds.width();
    const double height = bounds.height();
    // The test is strict, so a side of exactly 10 gives 1.6, and a NaN side fails the comparison
    // and also gives 1.6.
    if (width > 10 && height > 10) {
        const double ratio = width / height;
        // An infinite frame has no meaningful shape; views still need a usable one.
        if (std::isnan(ratio))
            return 1.6;
        // 1920×1080 keeps about 1.78, while 3440×1000 (3.44) is cut to 2.4 and an infinite width
        // over a finite height to 2.4.
        return std::clamp(ratio, 0.75, 2.4);
    }
    return 1.6;
}

TabWindowItem TabWindowItem::withFocusOrder(int order) const
{
    TabWindowItemFields fields = *this;
    fields.lastFocusedOrder = order;
    // The copy keeps its non-empty id, so the constructor does not form a new one.
    return TabWindowItem(std::move(fields));
}

bool operator==(const TabWindowItem &a, const TabWindowItem &b) noexcept
{
    return a.id == b.id && a.windowNumber == b.windowNumber && a.pid == b.pid && a.appName == b.appName
        && a.bundleID == b.bundleID && a.title == b.title && exactlyEqual(a.bounds, b.bounds)
        && a.isMinimized == b.isMinimized && a.isHidden == b.isHidden && a.isActiveApp == b.isActiveApp
        && a.screenIndex == b.screenIndex && a.lastFocusedOrder == b.lastFocusedOrder
        && a.axWindowIndex == b.axWindowIndex;
}

size_t qHash(const TabWindowItem &item, size_t seed) noexcept
{
    seed = qHashMulti(seed, item.id, item.windowNumber, item.pid, item.appName, item.bundleID, item.title);
    seed = qHashRounded(item.bounds, seed);
    seed = qHashMulti(seed, item.isMinimized, item.isHidden, item.isActiveApp, item.screenIndex, item.lastFocusedOrder);
    // The presence flag makes an absent index hash differently from an index of 0.
    if (item.axWindowIndex)
        return qHashMulti(seed, 1, *item.axWindowIndex);
    return qHashMulti(seed, 0);
}

namespace {

const QString idKey = QStringLiteral("id");
const QString windowNumberKey = QStringLiteral("windowNumber");
const QString pidKey = QStringLiteral("pid");
const QString appNameKey = QStringLiteral("appName");
const QString bundleIDKey = QStringLiteral("bundleID");
const QString titleKey = QStringLiteral("title");
const QString boundsKey = QStringLiteral("bounds");
const QString isMinimizedKey = QStringLiteral("isMinimized");
const QString isHiddenKey = QStringLiteral("isHidden");
const QString isActiveAppKey = QStringLiteral("isActiveApp");
const QString screenIndexKey = QStringLiteral("screenIndex");
const QString lastFocusedOrderKey = QStringLiteral("lastFocusedOrder");
const QString axWindowIndexKey = QStringLiteral("axWindowIndex");

// A whole JSON number within the range of T; 3.0 counts as whole, 3.5 does not.
template<typename T> std::optional<T> integer(const QJsonValue &value)
{
    const std::optional<qint64> whole = jsonWholeNumber(value);
    // For quint32, -1 and 4294967296 are both rejected rather than wrapped.
    if (!whole || *whole < std::numeric_limits<T>::min() || *whole > std::numeric_limits<T>::max())
        return std::nullopt;
    return static_cast<T>(*whole);
}

std::optional<QString> string(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<bool> boolean(const QJsonValue &value)
{
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

// [first, second] of two finite numbers.
std::optional<std::pair<double, double>> numberPair(const QJsonValue &value)
{
    const QJsonArray array = value.toArray();
    // toArray returns an empty array for a non-array, but isArray is still checked so that the
    // size test cannot be satisfied by accident.
    if (!value.isArray() || array.size() != 2 || !array[0].isDouble() || !array[1].isDouble())
        return std::nullopt;
    return std::pair { array[0].toDouble(), array[1].toDouble() };
}

std::optional<QRectF> rect(const QJsonValue &value)
{
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() != 2)
        return std::nullopt;
    const auto origin = numberPair(array[0]);
    const auto size = numberPair(array[1]);
    if (!origin || !size)
        return std::nullopt;
    // Negative sizes are kept as given, with no normalisation.
    return QRectF(origin->first, origin->second, size->first, size->second);
}

} // namespace

QJsonObject toJson(const TabWindowItem &item)
{
    QJsonObject object {
        { idKey, item.id },
        { windowNumberKey, qint64(item.windowNumber) },
        { pidKey, item.pid },
        { appNameKey, item.appName },
        { bundleIDKey, item.bundleID },
        { titleKey, item.title },
        { boundsKey,
            QJsonArray { QJsonArray { item.bounds.x(), item.bounds.y() },
                QJsonArray { item.bounds.width(), item.bounds.height() } } },
        { isMinimizedKey, item.isMinimized },
        { isHiddenKey, item.isHidden },
        { isActiveAppKey, item.isActiveApp },
        { screenIndexKey, item.screenIndex },
        { lastFocusedOrderKey, item.lastFocusedOrder },
    };
    // Leaving the key out matches the decoder's reading of an absent key as no index, so the value
    // round-trips.
    if (item.axWindowIndex)
        object.insert(axWindowIndexKey, *item.axWindowIndex);
    return object;
}

std::optional<TabWindowItem> tabWindowItemFromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();

    const auto id = string(object.value(idKey));
    const auto windowNumber = integer<quint32>(object.value(windowNumberKey));
    const auto pid = integer<qint32>(object.value(pidKey));
    const auto appName = string(object.value(appNameKey));
    const auto bundleID = string(object.value(bundleIDKey));
    const auto title = string(object.value(titleKey));
    const auto bounds = rect(object.value(boundsKey));
    const auto isMinimized = boolean(object.value(isMinimizedKey));
    const auto isHidden = boolean(object.value(isHiddenKey));
    const auto isActiveApp = boolean(object.value(isActiveAppKey));
    const auto screenIndex = integer<int>(object.value(screenIndexKey));
    const auto lastFocusedOrder = integer<int>(object.value(lastFocusedOrderKey));
    // Every key is required, so one missing or mistyped field rejects the whole document.
    if (!id || !windowNumber || !pid || !appName || !bundleID || !title || !bounds || !isMinimized || !isHidden
        || !isActiveApp || !screenIndex || !lastFocusedOrder)
        return std::nullopt;

    // An absent key and null both mean "no accessibility index"; anything else must be an index.
    std::optional<int> axWindowIndex;
    const QJsonValue axValue = object.value(axWindowIndexKey);
    // Any value that is present must be a whole int: 2.5 or "3" rejects the document.
    if (!axValue.isUndefined() && !axValue.isNull()) {
        axWindowIndex = integer<int>(axValue);
        if (!axWindowIndex)
            return std::nullopt;
    }

    // The id goes in as read, so an empty stored id is replaced by the formed one.
    return TabWindowItem({
        .id = *id,
        .windowNumber = *windowNumber,
        .pid = *pid,
        .appName = *appName,
        .bundleID = *bundleID,
        .title = *title,
        .bounds = *bounds,
        .isMinimized = *isMinimized,
        .isHidden = *isHidden,
        .isActiveApp = *isActiveApp,
        .screenIndex = *screenIndex,
        .lastFocusedOrder = *lastFocusedOrder,
        .axWindowIndex = axWindowIndex,
    });
}

} // namespace swivra
