#include "app/viewmodel/TabStudioTab.h"
#include "app/viewmodel/TabWindowListModel.h"

#include <gtest/gtest.h>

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
    }
    int resets = 0;
    QList<int> removedRows;
    QList<int> changedRows;
};

} // namespace

struct ReplaceCase
{
    const char *label;
    QList<TabWindowItem> before;
    QList<TabWindowItem> after;
    int resets;
    QList<int> removedRows;
    QList<int> changedRows;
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
    EXPECT_EQ(seen.resets, c.resets);
    EXPECT_EQ(seen.removedRows, c.removedRows);
    EXPECT_EQ(seen.changedRows, c.changedRows);
}

INSTANTIATE_TEST_SUITE_P(Lists, WindowListReplacement,
    testing::Values(ReplaceCase { "unchanged", { window(1), window(2) }, { window(1), window(2) }, 0, {}, {} },
        ReplaceCase {
            "retitled", { window(1), window(2) }, { window(1), window(2, QStringLiteral("new")) }, 0, {}, { 1 } },
        ReplaceCase {
            "closedTwo", { window(1), window(2), window(3), window(4) }, { window(1), window(3) }, 0, { 3, 1 }, {} },
        ReplaceCase { "closedAndRetitled", { window(1), window(2), window(3) },
            { window(1), window(3, QStringLiteral("x")) }, 1, {}, {} },
        ReplaceCase { "reordered", { window(1), window(2) }, { window(2), window(1) }, 1, {}, {} },
        ReplaceCase { "grown", { window(1) }, { window(1), window(2) }, 1, {}, {} },
        ReplaceCase { "emptied", { window(1) }, {}, 0, { 0 }, {} }),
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
