#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace swivra {

// Which windows and applications the user brought to the front most recently, most recent first.
// Window ids are TabWindowItem ids; "ax-" ids may not be found again after a restart and simply
// rank nothing until they age out.
struct TabMRUState
{
    static constexpr qsizetype maxWindowIDs = 120;
    static constexpr qsizetype maxAppPIDs = 60;

    QStringList windowIDs;
    QList<qint32> appPIDs;

    // Moves the window (when an id is given and not empty) and the application to the front,
    // keeping at most maxWindowIDs ids and maxAppPIDs pids. Saving is the caller's business.
    void record(const std::optional<QString> &windowID, qint32 pid);

    // A copy holding only the first maxWindowIDs ids and maxAppPIDs pids.
    TabMRUState limited() const;

    friend bool operator==(const TabMRUState &, const TabMRUState &) = default;
};

// {"windowIDs": [string...], "appPIDs": [int32...]}
QJsonObject toJson(const TabMRUState &state);
// Both keys are required; a missing key, a wrong type or a pid outside the 32-bit range rejects
// the whole value. Duplicate ids are kept (the first occurrence ranks).
std::optional<TabMRUState> tabMRUStateFromJson(const QJsonValue &value);

} // namespace swivra
