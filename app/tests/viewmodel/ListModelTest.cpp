#include "app/viewmodel/TabStudioTab.h"
#include "app/viewmodel/TabWindowListModel.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

using namespace swivra;

namespace {

TabWindowItem window(quint32 number, const QString &title = QStringLiteral("t"))
{
    return TabWindowItem({ .windowNumber = number, .pid = 1, .appName = QStringLiteral("App"), .title = title });
}

// What a list model announced while its list was replaced.
struct Announcements
{
    explicit Announcements(TabWindowListModel &model)
    {
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { ++resets; });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
            [this](const QModelIndex &, int first, int) { removedRows.append(first); });
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
            [this](const QModelIndex &from, const QModelIndex &) { changedRows.append(from.row()); });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [this](const QModelIndex &, int first, int last) {
            insertedRows.append({ first, last });
        });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved,
            [this](const QModelIndex &, int from, int, const QModelIndex &, int to) {
                moves.append({ from, to });
            });
    }
    int resets = 0;
    QList<int> removedRows;
    QList<int> changedRows;
    QList<std::pair<int, int>> insertedRows;
    QList<std::pair<int, int>> moves;
};

} // namespace

struct ReplaceCase
{
    const char *label;
    QList<TabWindowItem> before;
    QList<TabWindowItem> after;
    QList<int> removedRows;
    QList<int> changedRows;
    // Runs of inserted rows (first, last) and single-row moves (from, to as the model announces).
    QList<std::pair<int, int>> insertedRows = {};
    QList<std::pair<int, int>> moves = {};
};

class WindowListReplacement : public testing::TestWithParam<ReplaceCase>
{
};

TEST_P(WindowListReplacement, AnnouncesTheSmallestChangeThatFits)
{
    const ReplaceCase &c = GetParam();
    TabWindowListModel model;
    model.setItems(c.before);
    Announcements seen(model);
    model.setItems(c.after);

    EXPECT_EQ(model.items(), c.after);
    EXPECT_EQ(model.rowCount(), c.after.size());
    EXPECT_EQ(seen.resets, 0) << "views keep their elements";
    EXPECT_EQ(seen.removedRows, c.removedRows);
    EXPECT_EQ(seen.changedRows, c.changedRows);
    EXPECT_EQ(seen.insertedRows, c.insertedRows);
    EXPECT_EQ(seen.moves, c.moves);
}

INSTANTIATE_TEST_SUITE_P(Lists, WindowListReplacement,
    testing::Values(ReplaceCase { "unchanged", { window(1), window(2) }, { window(1), window(2) }, {}, {} },
        ReplaceCase {
            "retitled", { window(1), window(2) }, { window(1), window(2, QStringLiteral("new")) }, {}, { 1 } },
        ReplaceCase {
            "closedTwo", { window(1), window(2), window(3), window(4) }, { window(1), window(3) }, { 3, 1 }, {} },
        ReplaceCase { "closedAndRetitled", { window(1), window(2), window(3) },
            { window(1), window(3, QStringLiteral("x")) }, { 1 }, { 1 } },
        // Moving to row 0 is announced with the destination before the moved row.
        ReplaceCase { "reordered", { window(1), window(2), window(3) }, { window(3), window(1), window(2) }, {}, {}, {},
            { { 2, 0 } } },
        ReplaceCase { "grown", { window(1) }, { window(1), window(2), window(3) }, {}, {}, { { 1, 2 } } },
        ReplaceCase { "filteredAndRanked", { window(1), window(2), window(3), window(4) },
            { window(4), window(2, QStringLiteral("y")) }, { 2, 0 }, { 1 }, {}, { { 1, 0 } } },
        // One window from the top to the bottom is one move, not one for each of the others.
        ReplaceCase { "firstToLast", { window(1), window(2), window(3), window(4), window(5) },
            { window(2), window(3), window(4), window(5), window(1) }, {}, {}, {}, { { 0, 5 } } },
        ReplaceCase { "filteredInOrder", { window(1), window(2), window(3), window(4), window(5) },
            { window(2), window(4) }, { 4, 2, 0 }, {} },
        ReplaceCase { "swappedEnds", { window(1), window(2), window(3), window(4) },
            { window(4), window(2), window(3), window(1) }, {}, {}, {}, { { 3, 0 }, { 1, 4 } } },
        ReplaceCase {
            "nothingInCommon", { window(1), window(2) }, { window(3), window(4), window(5) }, { 0 }, {}, { { 0, 2 } } },
        ReplaceCase { "emptied", { window(1) }, {}, { 0 }, {} }),
    [](const auto &info) { return std::string(info.param.label); });

TEST(WindowListModel, RolesReadTheRecord)
{
    TabWindowListModel model;
    model.setItems({ window(7, QStringLiteral("  Inbox ")) });
    const QModelIndex first = model.index(0);
    EXPECT_EQ(model.data(first, TabWindowListModel::idRole).toString(), QStringLiteral("cg-7"));
    EXPECT_EQ(model.data(first, TabWindowListModel::displayTitleRole).toString(), QStringLiteral("Inbox"));
    EXPECT_FALSE(model.data(model.index(1), TabWindowListModel::idRole).isValid());
    EXPECT_EQ(model.roleNames().value(TabWindowListModel::idRole), QByteArray("windowID"));
}

TEST(TabStudioTab, RawValuesAreTheCaseNames)
{
    for (TabStudioTab tab : allTabStudioTabs())
        EXPECT_EQ(tabStudioTabFromRawValue(rawValue(tab)), tab);
    EXPECT_EQ(rawValue(TabStudioTab::switcherAndDock), QStringLiteral("switcherAndDock"));
    EXPECT_FALSE(tabStudioTabFromRawValue(u"Explorer").has_value());
    EXPECT_FALSE(tabStudioTabFromRawValue(u"").has_value());
}

// Whatever the replacement, replaying what the model announced on a copy of the old list gives
// the new list (so a view that follows the signals shows the right windows in the right order).
TEST(WindowListModel, AnnouncementsReplayToTheNewList)
{
    std::mt19937 random(7);
    TabWindowListModel model;
    QStringList shadow;
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
        [&](const QModelIndex &, int first, int last) { shadow.remove(first, last - first + 1); });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex &, int first, int last) {
        for (int row = first; row <= last; ++row)
            shadow.insert(row, model.items()[row].id);
    });
    QObject::connect(
        &model, &QAbstractItemModel::rowsMoved, [&](const QModelIndex &, int from, int, const QModelIndex &, int to) {
            shadow.move(from, to > from ? to - 1 : to);
        });
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ADD_FAILURE() << "reset"; });
    for (int round = 0; round < 300; ++round) {
        QList<TabWindowItem> next;
        const int size = int(random() % 12);
        QList<quint32> numbers;
        for (quint32 n = 1; n <= 16; ++n)
            numbers.append(n);
        std::shuffle(numbers.begin(), numbers.end(), random);
        for (int i = 0; i < size; ++i)
            next.append(window(numbers[i], random() % 4 == 0 ? QStringLiteral("renamed") : QStringLiteral("t")));
        model.setItems(next);
        ASSERT_EQ(model.items(), next);
        QStringList expected;
        for (const TabWindowItem &item : next)
            expected.append(item.id);
        ASSERT_EQ(shadow, expected) << "round " << round;
    }
}
