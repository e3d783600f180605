#pragma once

#include "app/viewmodel/RunningAppOption.h"

#include <QAbstractListModel>
#include <QList>

namespace swivra {

// The running applications the settings list, as views bind to them.
class RunningAppListModel final : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        bundleIDRole = Qt::UserRole + 1,
        nameRole,
        pidRole,
    };

    explicit RunningAppListModel(QObject *parent = nullptr);

    const QList<RunningAppOption> &items() const { return list; }
    int count() const { return int(list.size()); }
    // False when the list was equal already.
    bool setItems(const QList<RunningAppOption> &items);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<RunningAppOption> list;
};

} // namespace swivra
