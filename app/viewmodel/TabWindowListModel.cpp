#include "app/viewmodel/TabWindowListModel.h"

namespace swivra {

TabWindowListModel::TabWindowListModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

bool TabWindowListModel::setItems(const QList<TabWindowItem> &items)
{
    if (items == list)
        return false;
    const qsizetype oldCount = list.size();
    bool sameIdentities = items.size() == list.size();
    for (qsizetype row = 0; sameIdentities && row < items.size(); ++row)
        sameIdentities = items[row].id == list[row].id;

    if (sameIdentities) {
        for (qsizetype row = 0; row < items.size(); ++row) {
            if (items[row] == list[row])
                continue;
            list[row] = items[row];
            const QModelIndex changed = index(int(row));
            Q_EMIT dataChanged(changed, changed);
        }
    } else if (!removeMissingRows(items)) {
        beginResetModel();
        list = items;
        endResetModel();
    }
    if (list.size() != oldCount)
        Q_EMIT countChanged();
    return true;
}

// A close or a quit shortens the list without reordering it: removing just those rows lets the
// views keep the cards they already laid out.
bool TabWindowListModel::removeMissingRows(const QList<TabWindowItem> &items)
{
    if (items.size() >= list.size())
        return false;
    QList<qsizetype> keptRows;
    qsizetype next = 0;
    for (const TabWindowItem &item : items) {
        while (next < list.size() && list[next].id != item.id)
            ++next;
        if (next == list.size() || list[next] != item)
            return false;
        keptRows.append(next++);
    }
    for (qsizetype row = list.size() - 1; row >= 0; --row) {
        if (keptRows.contains(row))
            continue;
        beginRemoveRows({}, int(row), int(row));
        list.removeAt(row);
        endRemoveRows();
    }
    return true;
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
