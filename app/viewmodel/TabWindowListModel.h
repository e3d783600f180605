#pragma once

#include "core/model/TabWindowItem.h"

#include <QAbstractListModel>
#include <QList>
#include <QVariantMap>
#include <vector>

namespace swivra {

// A list of windows as views bind to it. Replacing the list announces the change row by row:
// windows that are gone are removed, windows that stay are moved to their new places and their
// changed records updated in place, new windows inserted, so a view keeps the element of every
// window that stays. Only a change that would take more than maxAnnouncedChanges announcements,
// or more than maxAnnouncedMoves moves, resets the model instead: a view then builds the few
// elements it shows anew, which is cheaper than following hundreds of changes (and each move
// shifts the rows between its ends; removals and inserts cost one pass in all).
//
// The rows refer into a source list shared with the caller (no record is copied), so a filter
// result given as positions in the window list costs a few integers per row.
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

    static constexpr qsizetype maxAnnouncedChanges = 256;
    static constexpr qsizetype maxAnnouncedMoves = 64;

    // The rows as a list; built on first use after a change unless the rows are the whole source.
    const QList<TabWindowItem> &items() const;
    int count() const;
    // The record of a row in 0..<count().
    const TabWindowItem &at(qsizetype row) const;
    // Copies of the first `limit` rows (all when fewer).
    QList<TabWindowItem> firstRows(qsizetype limit) const;
    // False when the list was equal already.
    bool setItems(const QList<TabWindowItem> &items);
    // The rows become source[positions[0]], source[positions[1]], ...; each position in range and
    // listed once. Typing over an unchanged window list passes the same source each time, which
    // makes the comparison one of positions.
    bool setMatches(const QList<TabWindowItem> &source, const QList<qsizetype> &positions);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    // One row as a map from role name to value; empty for a row out of range.
    Q_INVOKABLE QVariantMap get(int row) const;

Q_SIGNALS:
    void countChanged();

private:
    bool sameRows(const QList<TabWindowItem> &source, const QList<qsizetype> &positions) const;
    void replaceAll(const QList<TabWindowItem> &source, const QList<qsizetype> &positions);

    // Keeps the records the rows point at alive; never changed in place.
    QList<TabWindowItem> source;
    std::vector<const TabWindowItem *> rows;
    // Whether the rows are the whole source in order (items() is then the source itself).
    bool rowsAreSource = true;
    // While removals or inserts are announced, the list is split in two (see setMatches), so
    // that each row moves once per pass instead of once per announcement.
    enum class Phase { settled, removing, inserting };
    Phase phase = Phase::settled;
    std::vector<const TabWindowItem *> spill;
    size_t headLength = 0;
    size_t cursor = 0;
    mutable QList<TabWindowItem> itemsCache;
    mutable bool itemsCacheValid = true;
};

} // namespace swivra
