#include "app/viewmodel/TabStudioTab.h"
#include "app/viewmodel/TabWindowListModel.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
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
        // One of the two kept windows moves: window 2 goes below window 4.
        ReplaceCase { "filteredAndRanked", { window(1), window(2), window(3), window(4) },
            { window(4), window(2, QStringLiteral("y")) }, { 2, 0 }, { 1 }, {}, { { 0, 2 } } },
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

// Follows a model's announcements on a list of ids, the way a view follows them.
struct ShadowList
{
    explicit ShadowList(TabWindowListModel &model)
    {
        for (int row = 0; row < model.count(); ++row)
            ids.append(model.at(row).id);
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
            [this](const QModelIndex &, int first, int last) { ids.remove(first, last - first + 1); });
        QObject::connect(
            &model, &QAbstractItemModel::rowsInserted, [this, &model](const QModelIndex &, int first, int last) {
                for (int row = first; row <= last; ++row)
                    ids.insert(row, model.at(row).id);
            });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved,
            [this](const QModelIndex &, int from, int, const QModelIndex &, int to) {
                ids.move(from, to > from ? to - 1 : to);
            });
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this, &model] {
            ++resets;
            ids.clear();
            for (int row = 0; row < model.count(); ++row)
                ids.append(model.at(row).id);
        });
    }
    QStringList ids;
    int resets = 0;
};

QStringList idsOf(const QList<TabWindowItem> &windows)
{
    QStringList ids;
    for (const TabWindowItem &item : windows)
        ids.append(item.id);
    return ids;
}

// Whatever the replacement, replaying what the model announced on a copy of the old list gives
// the new list (so a view that follows the signals shows the right windows in the right order).
// Lists small enough to announce are never reset; a list of a hundred reordered at random is.
struct ReplayCase
{
    const char *label;
    quint32 windowCount;
    bool sharedSource; // positions in one window list, as the switcher passes them while typing
    bool resetsAllowed;
};

class WindowListReplay : public testing::TestWithParam<ReplayCase>
{
};

TEST_P(WindowListReplay, AnnouncementsReplayToTheNewList)
{
    const ReplayCase &c = GetParam();
    std::mt19937 random(7);
    QList<TabWindowItem> source;
    for (quint32 n = 1; n <= c.windowCount; ++n)
        source.append(window(n));
    TabWindowListModel model;
    ShadowList shadow(model);
    for (int round = 0; round < 300; ++round) {
        QList<qsizetype> positions(source.size());
        std::iota(positions.begin(), positions.end(), qsizetype(0));
        std::shuffle(positions.begin(), positions.end(), random);
        // Mostly small steps from the last order, sometimes a whole new one.
        positions.resize(qsizetype(random() % (c.windowCount * 3 / 4 + 1)));
        QList<TabWindowItem> next;
        for (const qsizetype position : positions)
            next.append(c.sharedSource || random() % 4 ? source[position]
                                                       : window(quint32(position + 1), QStringLiteral("renamed")));
        if (c.sharedSource)
            model.setMatches(source, positions);
        else
            model.setItems(next);
        ASSERT_EQ(model.items(), next) << "round " << round;
        ASSERT_EQ(shadow.ids, idsOf(next)) << "round " << round;
    }
    if (!c.resetsAllowed)
        EXPECT_EQ(shadow.resets, 0);
    else
        EXPECT_GT(shadow.resets, 0) << "a large reordering is announced as a reset";
}

INSTANTIATE_TEST_SUITE_P(Lists, WindowListReplay,
    testing::Values(ReplayCase { "newLists", 16, false, false }, ReplayCase { "positionsInOneList", 16, true, false },
        ReplayCase { "manyWindows", 200, true, true }),
    [](const auto &info) { return std::string(info.param.label); });

// Typing narrows and re-ranks the list a little at a time: each step is announced row by row, and
// positions in the same list need no record compared.
TEST(WindowListModel, NarrowingOneListIsAnnouncedRowByRow)
{
    QList<TabWindowItem> source;
    for (quint32 n = 1; n <= 500; ++n)
        source.append(window(n, QStringLiteral("title %1").arg(n)));
    TabWindowListModel model;
    QList<qsizetype> all(source.size());
    std::iota(all.begin(), all.end(), qsizetype(0));
    model.setMatches(source, all);
    EXPECT_EQ(&model.items(), &model.items());
    EXPECT_EQ(model.items().constData(), source.constData()) << "the whole list is not copied";
    ShadowList shadow(model);
    Announcements seen(model);

    // Keep every fifth window, the last ten of them raised to the top.
    QList<qsizetype> kept;
    for (qsizetype i = 0; i < source.size(); i += 5)
        kept.append(i);
    std::rotate(kept.begin(), kept.end() - 10, kept.end());
    EXPECT_TRUE(model.setMatches(source, kept));
    EXPECT_FALSE(model.setMatches(source, kept)) << "same positions, nothing to announce";

    EXPECT_EQ(shadow.resets, 0);
    EXPECT_EQ(seen.moves.size(), 10);
    EXPECT_TRUE(seen.changedRows.isEmpty());
    QStringList expected;
    for (const qsizetype position : kept)
        expected.append(source[position].id);
    EXPECT_EQ(shadow.ids, expected);
    EXPECT_EQ(model.at(0).id, source[kept[0]].id);
    EXPECT_EQ(model.firstRows(3).size(), 3);
    EXPECT_EQ(model.firstRows(1000).size(), kept.size());
}

// A new enumeration with the same windows (equal records) announces nothing; a changed record
// of a window that stays is announced in place.
TEST(WindowListModel, ANewListOfEqualRecordsAnnouncesNothing)
{
    const QList<TabWindowItem> first { window(1), window(2), window(3) };
    TabWindowListModel model;
    model.setItems(first);
    Announcements seen(model);
    QList<TabWindowItem> again { window(1), window(2), window(3) };
    EXPECT_FALSE(model.setItems(again));
    again[1] = window(2, QStringLiteral("renamed"));
    EXPECT_TRUE(model.setItems(again));
    EXPECT_EQ(seen.changedRows, QList<int>({ 1 }));
    EXPECT_TRUE(seen.moves.isEmpty());
    EXPECT_EQ(model.at(1).title, QStringLiteral("renamed"));
}
