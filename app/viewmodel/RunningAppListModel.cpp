/*
 * Presents a list of RunningAppOption values to views as a list model with bundleID, name and pid
 * roles. setItems replaces the whole list through a model reset and skips the reset for an equal
 * list. count signals only when the size changes.
 */
#include "app/viewmodel/RunningAppListModel.h"

namespace swivra {

RunningAppListModel::RunningAppListModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

bool RunningAppListModel::setItems(const QList<RunningAppOption> &items)
{
    // Equality is the defaulted member-wise comparison, so an identical list causes no reset and
    // returns false.
    if (items == list)
        return false;
    const qsizetype oldCount = list.size();
    beginResetModel();
    list = items;
    endResetModel();
    // A list of the same length with different entries resets the model but does not emit
    // countChanged. For example, going from 3 apps to 3 other apps.
    if (list.size() != oldCount)
        Q_EMIT countChanged();
    return true;
}

int RunningAppListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(list.size());
}

QVariant RunningAppListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= list.size())
        return {};
    const RunningAppOption &option = list[index.row()];
    switch (role) {
    // DisplayRole and nameRole both give the name.
    case Qt::DisplayRole:
    case nameRole:
        return option.name;
    case bundleIDRole:
        return option.bundleID;
    case pidRole:
        return option.pid;
    default:
        return {};
    }
}

QHash<int, QByteArray> RunningAppListModel::roleNames() const
{
    return { { bundleIDRole, "bundleID" }, { nameRole, "name" }, { pidRole, "pid" } };
}

} // namespace swivra
