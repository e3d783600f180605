#include "app/viewmodel/TabWindowListModel.h"

#include <QHash>
#include <QSet>

namespace swivra {

TabWindowListModel::TabWindowListModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

bool TabWindowListModel::setItems(const QList<TabWindowItem> &items)
{
    if (items == list)
        return false;
    const qsizetype oldCount = list.size();
    // A list with no window in common is simply a new list.
    QSet<QString> wanted;
    wanted.reserve(items.size());
    for (const TabWindowItem &item : items)
        wanted.insert(item.id);
    removeRowsNotIn(wanted);
    if (list.isEmpty() && !items.isEmpty()) {
        beginInsertRows({}, 0, int(items.size()) - 1);
        list = items;
        endInsertRows();
    } else {
        arrangeLike(items);
    }
    if (list.size() != oldCount)
        Q_EMIT countChanged();
    return true;
}

// Rows of windows that are gone go one run at a time, from the bottom up.
void TabWindowListModel::removeRowsNotIn(const QSet<QString> &wanted)
{
    qsizetype row = list.size() - 1;
    while (row >= 0) {
        if (wanted.contains(list[row].id)) {
            --row;
            continue;
        }
        qsizetype first = row;
        while (first > 0 && !wanted.contains(list[first - 1].id))
            --first;
        beginRemoveRows({}, int(first), int(row));
        list.remove(first, row - first + 1);
        endRemoveRows();
        row = first - 1;
    }
}

// Every window the list keeps is moved to its new place, new windows are inserted in runs and
// changed records announced in place, so that views keep the element of each window (and its
// picture) instead of building them all again. Filtering while typing mostly drops and reorders.
void TabWindowListModel::arrangeLike(const QList<TabWindowItem> &items)
{
    QHash<QString, qsizetype> present;
    present.reserve(list.size());
    for (const TabWindowItem &item : std::as_const(list))
        present.insert(item.id, 0);
    for (qsizetype row = 0; row < items.size(); ++row) {
        const TabWindowItem &item = items[row];
        if (row < list.size() && list[row].id == item.id) {
            updateRow(row, item);
            continue;
        }
        qsizetype from = row + 1;
        if (present.contains(item.id)) {
            while (from < list.size() && list[from].id != item.id)
                ++from;
        }
        // (A window listed twice has been placed already: the second is inserted as it comes.)
        if (present.contains(item.id) && from < list.size()) {
            beginMoveRows({}, int(from), int(from), {}, int(row));
            list.move(from, row);
            endMoveRows();
            updateRow(row, item);
            continue;
        }
        qsizetype last = row;
        while (last + 1 < items.size() && !present.contains(items[last + 1].id)
            && !(last + 1 < list.size() && list[last + 1].id == items[last + 1].id))
            ++last;
        beginInsertRows({}, int(row), int(last));
        for (qsizetype at = row; at <= last; ++at)
            list.insert(at, items[at]);
        endInsertRows();
        row = last;
    }
    if (list.size() > items.size()) {
        beginRemoveRows({}, int(items.size()), int(list.size()) - 1);
        list.resize(items.size());
        endRemoveRows();
    }
}

void TabWindowListModel::updateRow(qsizetype row, const TabWindowItem &item)
{
    if (list[row] == item)
        return;
    list[row] = item;
    const QModelIndex changed = index(int(row));
    Q_EMIT dataChanged(changed, changed);
}

int TabWindowListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(list.size());
}

QVariant TabWindowListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= list.size())
        return {};
    const TabWindowItem &item = list[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case displayTitleRole:
        return item.displayTitle();
    case idRole:
        return item.id;
    case windowNumberRole:
        return item.windowNumber;
    case pidRole:
        return item.pid;
    case appNameRole:
        return item.appName;
    case bundleIDRole:
        return item.bundleID;
    case titleRole:
        return item.title;
    case isMinimizedRole:
        return item.isMinimized;
    case isHiddenRole:
        return item.isHidden;
    case isActiveAppRole:
        return item.isActiveApp;
    case screenIndexRole:
        return item.screenIndex;
    case sizeSummaryRole:
        return item.sizeSummary();
    case aspectRatioRole:
        return item.aspectRatio();
    default:
        return {};
    }
}

QHash<int, QByteArray> TabWindowListModel::roleNames() const
{
    return {
        { idRole, "windowID" },
        { windowNumberRole, "windowNumber" },
        { pidRole, "pid" },
        { appNameRole, "appName" },
        { bundleIDRole, "bundleID" },
        { titleRole, "title" },
        { displayTitleRole, "displayTitle" },
        { isMinimizedRole, "isMinimized" },
        { isHiddenRole, "isHidden" },
        { isActiveAppRole, "isActiveApp" },
        { screenIndexRole, "screenIndex" },
        { sizeSummaryRole, "sizeSummary" },
        { aspectRatioRole, "aspectRatio" },
    };
}

QVariantMap TabWindowListModel::get(int row) const
{
    QVariantMap result;
    if (row < 0 || row >= list.size())
        return result;
    const QModelIndex at = index(row);
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.begin(); it != names.end(); ++it)
        result.insert(QString::fromLatin1(it.value()), data(at, it.key()));
    return result;
}

} // namespace swivra
