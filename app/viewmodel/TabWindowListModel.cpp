#include "app/viewmodel/TabWindowListModel.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace swivra {

TabWindowListModel::TabWindowListModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

bool TabWindowListModel::setItems(const QList<TabWindowItem> &items)
{
    if (items == list)
        return false;
    const qsizetype oldCount = list.size();

    // Each new row takes the first old row of its window not taken yet; the rest are new windows
    // (or a window listed once more), and old rows nobody takes are gone.
    QHash<QString, QList<qsizetype>> oldRowsOf;
    oldRowsOf.reserve(list.size());
    for (qsizetype row = 0; row < list.size(); ++row)
        oldRowsOf[list[row].id].append(row);
    std::vector<qsizetype> oldRowOf(size_t(items.size()), -1);
    std::vector<bool> kept(size_t(list.size()), false);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const auto found = oldRowsOf.find(items[i].id);
        if (found == oldRowsOf.end() || found->isEmpty())
            continue;
        oldRowOf[size_t(i)] = found->takeFirst();
        kept[size_t(oldRowOf[size_t(i)])] = true;
    }

    removeRowsNotKept(kept);
    arrangeKept(oldRowOf);
    insertNewRows(items, oldRowOf);
    for (qsizetype row = 0; row < items.size(); ++row)
        updateRow(row, items[row]);
    if (list.size() != oldCount)
        Q_EMIT countChanged();
    return true;
}

// Rows of windows that are gone go one run at a time, from the bottom up.
void TabWindowListModel::removeRowsNotKept(const std::vector<bool> &kept)
{
    qsizetype row = list.size() - 1;
    while (row >= 0) {
        if (kept[size_t(row)]) {
            --row;
            continue;
        }
        qsizetype first = row;
        while (first > 0 && !kept[size_t(first - 1)])
            --first;
        beginRemoveRows({}, int(first), int(row));
        list.remove(first, row - first + 1);
        endRemoveRows();
        row = first - 1;
    }
}

// The windows that stay are put in their new order with as few single-row moves as there can be:
// the longest run of them that is already in order (not necessarily adjacent) stays where it is,
// and every other one moves once, to just after the window that comes before it in the new order.
// Filtering while typing mostly drops windows and keeps the order of the rest, which then costs
// no move at all; views keep the element (and the picture) of every window that stays.
void TabWindowListModel::arrangeKept(const std::vector<qsizetype> &oldRowOf)
{
    // The old rows of the kept windows, in the new order.
    std::vector<qsizetype> oldRows;
    for (const qsizetype row : oldRowOf) {
        if (row >= 0)
            oldRows.push_back(row);
    }
    const size_t n = oldRows.size();
    if (n < 2)
        return;

    // Longest increasing run of old rows (patience sorting), marking the windows that stay.
    std::vector<size_t> tails; // positions in oldRows of the smallest tail of each length
    std::vector<qsizetype> previous(n, -1);
    for (size_t k = 0; k < n; ++k) {
        const auto at = std::lower_bound(
            tails.begin(), tails.end(), oldRows[k], [&](size_t t, qsizetype value) { return oldRows[t] < value; });
        if (at != tails.begin())
            previous[k] = qsizetype(*(at - 1));
        if (at == tails.end())
            tails.push_back(k);
        else
            *at = k;
    }
    std::vector<bool> stays(n, false);
    for (qsizetype k = tails.empty() ? -1 : qsizetype(tails.back()); k >= 0; k = previous[size_t(k)])
        stays[size_t(k)] = true;
    if (tails.size() == n)
        return;

    // Which kept window (by its place in the new order) each row holds now: after the removals
    // the rows hold the kept windows in their old order.
    std::vector<size_t> order(n);
    for (size_t k = 0; k < n; ++k)
        order[k] = k;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return oldRows[a] < oldRows[b]; });
    const auto rowOf = [&](size_t k) { return qsizetype(std::find(order.begin(), order.end(), k) - order.begin()); };

    for (size_t k = 0; k < n; ++k) {
        if (stays[k])
            continue;
        const qsizetype from = rowOf(k);
        qsizetype to = 0;
        if (k > 0) {
            const qsizetype before = rowOf(k - 1);
            to = from > before ? before + 1 : before;
        }
        if (to == from)
            continue;
        beginMoveRows({}, int(from), int(from), {}, int(to > from ? to + 1 : to));
        list.move(from, to);
        const size_t moved = order[size_t(from)];
        order.erase(order.begin() + from);
        order.insert(order.begin() + to, moved);
        endMoveRows();
    }
}

// New windows go in runs, where the new list has them.
void TabWindowListModel::insertNewRows(const QList<TabWindowItem> &items, const std::vector<qsizetype> &oldRowOf)
{
    for (qsizetype row = 0; row < items.size(); ++row) {
        if (oldRowOf[size_t(row)] >= 0)
            continue;
        qsizetype last = row;
        while (last + 1 < items.size() && oldRowOf[size_t(last + 1)] < 0)
            ++last;
        beginInsertRows({}, int(row), int(last));
        for (qsizetype at = row; at <= last; ++at)
            list.insert(at, items[at]);
        endInsertRows();
        row = last;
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
