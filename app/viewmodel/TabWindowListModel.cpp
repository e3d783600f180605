#include "app/viewmodel/TabWindowListModel.h"

#include <QHash>
#include <algorithm>
#include <numeric>
#include <utility>

namespace swivra {

TabWindowListModel::TabWindowListModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

namespace {

// Marks the members of one longest strictly increasing subsequence of `values` (patience sorting,
// n log n). Values are distinct.
std::vector<bool> longestIncreasingRun(const std::vector<qsizetype> &values)
{
    // The smallest tail value of an increasing run of each length, and where it sits in values.
    std::vector<qsizetype> tailValues;
    std::vector<qsizetype> tailIndices;
    std::vector<qsizetype> previous(values.size(), -1);
    for (size_t i = 0; i < values.size(); ++i) {
        const size_t length
            = size_t(std::lower_bound(tailValues.begin(), tailValues.end(), values[i]) - tailValues.begin());
        if (length > 0)
            previous[i] = tailIndices[length - 1];
        if (length == tailValues.size()) {
            tailValues.push_back(values[i]);
            tailIndices.push_back(qsizetype(i));
        } else {
            tailValues[length] = values[i];
            tailIndices[length] = qsizetype(i);
        }
    }
    std::vector<bool> member(values.size(), false);
    for (qsizetype i = tailIndices.empty() ? -1 : tailIndices.back(); i >= 0; i = previous[size_t(i)])
        member[size_t(i)] = true;
    return member;
}

QList<qsizetype> wholeList(qsizetype size)
{
    QList<qsizetype> positions(size);
    std::iota(positions.begin(), positions.end(), qsizetype(0));
    return positions;
}

// Whether `positions` are 0, 1, ..., sourceSize - 1.
bool listsWholeSource(const QList<qsizetype> &positions, qsizetype sourceSize)
{
    if (positions.size() != sourceSize)
        return false;
    for (qsizetype i = 0; i < sourceSize; ++i) {
        if (positions[i] != i)
            return false;
    }
    return true;
}

} // namespace

int TabWindowListModel::count() const
{
    switch (phase) {
    case Phase::removing:
        return int(headLength + spill.size());
    case Phase::inserting:
        return int(spill.size() + rows.size() - cursor);
    case Phase::settled:
        break;
    }
    return int(rows.size());
}

const TabWindowItem &TabWindowListModel::at(qsizetype row) const
{
    const auto index = size_t(row);
    switch (phase) {
    case Phase::removing:
        return *(index < headLength ? rows[index] : spill[spill.size() - 1 - (index - headLength)]);
    case Phase::inserting:
        return *(index < spill.size() ? spill[index] : rows[cursor + index - spill.size()]);
    case Phase::settled:
        break;
    }
    return *rows[index];
}

const QList<TabWindowItem> &TabWindowListModel::items() const
{
    if (rowsAreSource)
        return source;
    if (!itemsCacheValid) {
        itemsCache.clear();
        itemsCache.reserve(count());
        for (int row = 0; row < count(); ++row)
            itemsCache.append(at(row));
        // While an announcement is under way the list is still changing.
        itemsCacheValid = phase == Phase::settled;
    }
    return itemsCache;
}

QList<TabWindowItem> TabWindowListModel::firstRows(qsizetype limit) const
{
    QList<TabWindowItem> result;
    const qsizetype taken = std::min(qsizetype(count()), std::max(limit, qsizetype(0)));
    result.reserve(taken);
    for (qsizetype row = 0; row < taken; ++row)
        result.append(at(row));
    return result;
}

bool TabWindowListModel::setItems(const QList<TabWindowItem> &items)
{
    return setMatches(items, wholeList(items.size()));
}

bool TabWindowListModel::sameRows(const QList<TabWindowItem> &newSource, const QList<qsizetype> &positions) const
{
    if (size_t(positions.size()) != rows.size())
        return false;
    const TabWindowItem *base = newSource.constData();
    if (base == source.constData()) {
        for (qsizetype row = 0; row < positions.size(); ++row) {
            if (rows[size_t(row)] != base + positions[row])
                return false;
        }
        return true;
    }
    for (qsizetype row = 0; row < positions.size(); ++row) {
        if (!(*rows[size_t(row)] == base[positions[row]]))
            return false;
    }
    return true;
}

void TabWindowListModel::replaceAll(const QList<TabWindowItem> &newSource, const QList<qsizetype> &positions)
{
    const TabWindowItem *base = newSource.constData();
    rows.resize(size_t(positions.size()));
    for (qsizetype row = 0; row < positions.size(); ++row)
        rows[size_t(row)] = base + positions[row];
    source = newSource;
    rowsAreSource = listsWholeSource(positions, newSource.size());
    itemsCacheValid = false;
    itemsCache.clear();
}

// Windows that are gone are removed (one run at a time, from the bottom up); of the windows that
// stay, the longest run already in the new order stays put and every other one is moved once, to
// just after the window it follows in the new list; new windows are then inserted in runs, and
// changed records announced in place. Windows are matched by position when the source is the
// same list as before (typing over an unchanged window list), else by id.
bool TabWindowListModel::setMatches(const QList<TabWindowItem> &newSource, const QList<qsizetype> &positions)
{
    if (sameRows(newSource, positions)) {
        if (newSource.constData() != source.constData())
            replaceAll(newSource, positions); // equal records from a new list: nothing to announce
        return false;
    }
    const qsizetype oldCount = qsizetype(rows.size());
    const qsizetype newCount = positions.size();
    const TabWindowItem *base = newSource.constData();
    const bool sameSource = base == source.constData() && newSource.size() == source.size();

    // The old row of each new row's window, or -1 for a new window.
    std::vector<qsizetype> oldRowOfNew(size_t(newCount), -1);
    std::vector<qsizetype> newRowOfOld(size_t(oldCount), -1);
    if (sameSource) {
        std::vector<qsizetype> oldRowAt(size_t(newSource.size()), -1);
        for (qsizetype row = 0; row < oldCount; ++row)
            oldRowAt[size_t(rows[size_t(row)] - base)] = row;
        for (qsizetype row = 0; row < newCount; ++row)
            oldRowOfNew[size_t(row)] = oldRowAt[size_t(positions[row])];
    } else {
        QHash<QString, qsizetype> oldRowOfID;
        oldRowOfID.reserve(oldCount);
        for (qsizetype row = oldCount - 1; row >= 0; --row)
            oldRowOfID.insert(rows[size_t(row)]->id, row);
        for (qsizetype row = 0; row < newCount; ++row) {
            // A window listed twice is matched once; the second is new.
            if (const auto found = oldRowOfID.constFind(base[positions[row]].id); found != oldRowOfID.cend()) {
                oldRowOfNew[size_t(row)] = found.value();
                oldRowOfID.erase(found);
            }
        }
    }
    for (qsizetype row = 0; row < newCount; ++row) {
        if (const qsizetype old = oldRowOfNew[size_t(row)]; old >= 0)
            newRowOfOld[size_t(old)] = row;
    }

    // Count what announcing would take: removed runs, moves, inserted runs.
    qsizetype announcements = 0;
    std::vector<qsizetype> keptNewRows; // in old order
    keptNewRows.reserve(size_t(std::min(oldCount, newCount)));
    for (qsizetype row = 0; row < oldCount; ++row) {
        const qsizetype to = newRowOfOld[size_t(row)];
        if (to >= 0)
            keptNewRows.push_back(to);
        else if (row == 0 || newRowOfOld[size_t(row - 1)] >= 0)
            ++announcements;
    }
    for (qsizetype row = 0; row < newCount; ++row) {
        if (oldRowOfNew[size_t(row)] < 0 && (row == 0 || oldRowOfNew[size_t(row - 1)] >= 0))
            ++announcements;
    }
    // Of two neighbours out of order one must move, so a reordering with many of them is known
    // to be too large before the exact count.
    qsizetype descents = 0;
    for (size_t i = 1; i < keptNewRows.size(); ++i)
        descents += keptNewRows[i] < keptNewRows[i - 1] ? 1 : 0;
    qsizetype moveCount = (descents + 1) / 2;
    std::vector<bool> moves(size_t(newCount), false);
    if (moveCount <= maxAnnouncedMoves && announcements + moveCount <= maxAnnouncedChanges) {
        const std::vector<bool> staysInOrder = longestIncreasingRun(keptNewRows);
        moveCount = 0;
        for (size_t i = 0; i < keptNewRows.size(); ++i) {
            if (!staysInOrder[i]) {
                moves[size_t(keptNewRows[i])] = true;
                ++moveCount;
            }
        }
    }

    if (moveCount > maxAnnouncedMoves || announcements + moveCount > maxAnnouncedChanges) {
        beginResetModel();
        replaceAll(newSource, positions);
        endResetModel();
        if (oldCount != newCount)
            Q_EMIT countChanged();
        return true;
    }

    // Which kept windows have a changed record, judged before the rows point at the new records.
    std::vector<bool> changed(size_t(newCount), false);
    for (qsizetype row = 0; row < newCount; ++row) {
        const qsizetype old = oldRowOfNew[size_t(row)];
        if (old >= 0 && rows[size_t(old)] != base + positions[row] && !(*rows[size_t(old)] == base[positions[row]]))
            changed[size_t(row)] = true;
    }
    // The old records stay alive until the removals below are announced.
    const QList<TabWindowItem> oldSource = std::exchange(source, newSource);
    for (qsizetype row = 0; row < oldCount; ++row) {
        if (const qsizetype to = newRowOfOld[size_t(row)]; to >= 0)
            rows[size_t(row)] = base + positions[to];
    }
    itemsCacheValid = false;
    rowsAreSource = false;

    // Removals, bottom-up. The rows below the run being removed are carried over to `spill` (in
    // reverse) as the walk passes them, so the whole pass moves each row once.
    phase = Phase::removing;
    headLength = size_t(oldCount);
    spill.clear();
    spill.reserve(size_t(oldCount));
    for (qsizetype row = oldCount - 1; row >= 0;) {
        if (newRowOfOld[size_t(row)] >= 0) {
            spill.push_back(rows[size_t(row)]);
            headLength = size_t(row);
            --row;
            continue;
        }
        qsizetype first = row;
        while (first > 0 && newRowOfOld[size_t(first - 1)] < 0)
            --first;
        beginRemoveRows({}, int(first), int(row));
        headLength = size_t(first);
        endRemoveRows();
        row = first - 1;
    }
    rows.assign(spill.rbegin(), spill.rend());
    phase = Phase::settled;

    // Where a kept window is now: its row after the removals, carried through the moves made
    // since (at most maxAnnouncedMoves of them), so no row is searched for.
    std::vector<qsizetype> rowAfterRemovals(size_t(oldCount), -1);
    for (qsizetype row = 0, kept = 0; row < oldCount; ++row) {
        if (newRowOfOld[size_t(row)] >= 0)
            rowAfterRemovals[size_t(row)] = kept++;
    }
    struct Move
    {
        qsizetype from;
        qsizetype to; // the row it lands on
    };
    std::vector<Move> done;
    // For windows moved already: the row they landed on and how many moves had been made then.
    std::vector<std::pair<qsizetype, size_t>> landed(size_t(newCount), { -1, 0 });
    const auto currentRow = [&](qsizetype newRow) {
        auto [row, since] = landed[size_t(newRow)];
        if (row < 0) {
            row = rowAfterRemovals[size_t(oldRowOfNew[size_t(newRow)])];
            since = 0;
        }
        for (size_t i = since; i < done.size(); ++i) {
            if (row > done[i].from)
                --row;
            if (row >= done[i].to)
                ++row;
        }
        return row;
    };
    for (qsizetype row = 0; row < newCount; ++row) {
        if (!moves[size_t(row)])
            continue;
        // Just after the nearest window above it in the new list that is already listed.
        qsizetype to = 0;
        for (qsizetype above = row - 1; above >= 0; --above) {
            if (oldRowOfNew[size_t(above)] >= 0) {
                to = currentRow(above) + 1;
                break;
            }
        }
        const qsizetype from = currentRow(row);
        if (from == to || from + 1 == to) {
            landed[size_t(row)] = { from, done.size() };
            continue;
        }
        beginMoveRows({}, int(from), int(from), {}, int(to));
        const qsizetype landsAt = to > from ? to - 1 : to;
        const TabWindowItem *moved = rows[size_t(from)];
        rows.erase(rows.begin() + from);
        rows.insert(rows.begin() + landsAt, moved);
        done.push_back({ from, landsAt });
        landed[size_t(row)] = { landsAt, done.size() };
        endMoveRows();
    }

    // Inserts, top-down: every row above the walk is final and gathered in `spill`; the rest of
    // `rows` from `cursor` on is still to come.
    phase = Phase::inserting;
    spill.clear();
    cursor = 0;
    for (qsizetype row = 0; row < newCount; ++row) {
        if (oldRowOfNew[size_t(row)] >= 0) {
            spill.push_back(rows[cursor++]);
            continue;
        }
        qsizetype last = row;
        while (last + 1 < newCount && oldRowOfNew[size_t(last + 1)] < 0)
            ++last;
        beginInsertRows({}, int(row), int(last));
        for (qsizetype at = row; at <= last; ++at)
            spill.push_back(base + positions[at]);
        endInsertRows();
        row = last;
    }
    rows.swap(spill);
    spill.clear();
    phase = Phase::settled;

    rowsAreSource = listsWholeSource(positions, newSource.size());
    for (qsizetype row = 0; row < newCount; ++row) {
        if (changed[size_t(row)]) {
            const QModelIndex at = index(int(row));
            Q_EMIT dataChanged(at, at);
        }
    }
    if (oldCount != newCount)
        Q_EMIT countChanged();
    return true;
}

int TabWindowListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant TabWindowListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const TabWindowItem &item = at(index.row());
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
    if (row < 0 || row >= count())
        return result;
    const QModelIndex at = index(row);
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.begin(); it != names.end(); ++it)
        result.insert(QString::fromLatin1(it.value()), data(at, it.key()));
    return result;
}

} // namespace swivra
