#pragma once

#include "core/model/TabWindowItem.h"

#include <QAbstractListModel>
#include <QList>
#include <QVariantMap>
#include <vector>

namespace swivra {

// A list of windows as views bind to it. Replacing the list announces the change row by row:
// windows that are gone are removed, windows that stay are moved to their new places (as few moves
// as the new order allows) and their changed records updated in place, new windows inserted; the
// model never resets, so a view keeps the element of every window that stays.
class TabWindowListModel final : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        idRole = Qt::UserRole + 1,
        windowNumberRole,
        pidRole,
        appNameRole,
        bundleIDRole,
        titleRole,
        displayTitleRole,
        isMinimizedRole,
        isHiddenRole,
        isActiveAppRole,
        screenIndexRole,
        sizeSummaryRole,
        aspectRatioRole,
    };

    explicit TabWindowListModel(QObject *parent = nullptr);

    const QList<TabWindowItem> &items() const { return list; }
    int count() const { return int(list.size()); }
    // False when the list was equal already.
    bool setItems(const QList<TabWindowItem> &items);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    // One row as a map from role name to value; empty for a row out of range.
    Q_INVOKABLE QVariantMap get(int row) const;

Q_SIGNALS:
    void countChanged();

private:
    void removeRowsNotKept(const std::vector<bool> &kept);
    void arrangeKept(const std::vector<qsizetype> &oldRowOf);
    void insertNewRows(const QList<TabWindowItem> &items, const std::vector<qsizetype> &oldRowOf);
    void updateRow(qsizetype row, const TabWindowItem &item);

    QList<TabWindowItem> list;
};

} // namespace swivra
