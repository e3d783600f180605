/*
 * Keeps most-recent-first lists of window ids and application pids, each capped in length, and
 * converts them to and from JSON. Decoding keeps every element it reads, and limited() cuts a
 * decoded state down to the caps.
 */
#include "core/model/TabMRUState.h"

#include "core/model/JsonWholeNumber.h"

#include <QJsonArray>
#include <algorithm>
#include <limits>

namespace swivra {

namespace {

template<typename List, typename T> void moveToFront(List &list, const T &value, qsizetype cap)
{
    // Removing every copy first keeps each value once: moving a in [b, a, c] gives [a, b, c], and
    // with cap 2 gives [a, b].
    list.removeAll(value);
    list.prepend(value);
    if (list.size() > cap)
        list.resize(cap);
}

} // namespace

void TabMRUState::record(const std::optional<QString> &windowID, qint32 pid)
{
    // An absent or empty id records only the pid.
    if (windowID && !windowID->isEmpty())
        moveToFront(windowIDs, *windowID, maxWindowIDs);
    moveToFront(appPIDs, pid, maxAppPIDs);
}

TabMRUState TabMRUState::limited() const
{
    // tabMRUStateFromJson does not cap its lists, so this trims them to the caps.
    return TabMRUState { windowIDs.first(std::min(windowIDs.size(), maxWindowIDs)),
        appPIDs.first(std::min(appPIDs.size(), maxAppPIDs)) };
}

QJsonObject toJson(const TabMRUState &state)
{
    QJsonArray pids;
    for (qint32 pid : state.appPIDs)
        pids.append(pid);
    return QJsonObject {
        { QStringLiteral("windowIDs"), QJsonArray::fromStringList(state.windowIDs) },
        { QStringLiteral("appPIDs"), pids },
    };
}

std::optional<TabMRUState> tabMRUStateFromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue ids = object.value(QLatin1StringView("windowIDs"));
    const QJsonValue pids = object.value(QLatin1StringView("appPIDs"));
    if (!ids.isArray() || !pids.isArray())
        return std::nullopt;

    TabMRUState state;
    const QJsonArray idArray = ids.toArray();
    state.windowIDs.reserve(idArray.size());
    for (const QJsonValue id : idArray) {
        // One element of the wrong type rejects the whole state.
        if (!id.isString())
            return std::nullopt;
        state.windowIDs.append(id.toString());
    }
    const QJsonArray pidArray = pids.toArray();
    state.appPIDs.reserve(pidArray.size());
    for (const QJsonValue pid : pidArray) {
        const auto whole = jsonWholeNumber(pid);
        // A pid of 3000000000 is a whole number but lies outside qint32, so it is rejected.
        if (!whole || *whole < std::numeric_limits<qint32>::min() || *whole > std::numeric_limits<qint32>::max())
            return std::nullopt;
        state.appPIDs.append(static_cast<qint32>(*whole));
    }
    return state;
}

} // namespace swivra
