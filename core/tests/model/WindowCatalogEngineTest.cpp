#include "core/model/WindowCatalogEngine.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace swivra;

namespace {

using namespace Qt::StringLiterals;
namespace Engine = WindowCatalogEngine;

TabWindowItem window(TabWindowItemFields fields)
{
    return TabWindowItem(std::move(fields));
}

QStringList ids(const QList<TabWindowItem> &windows)
{
    QStringList result;
    for (const TabWindowItem &w : windows)
        result.append(w.id);
    return result;
}

std::string join(const QStringList &list)
{
    return list.join(u", ").toStdString();
}

// Five windows that each trip one filtering rule, plus an ordinary one.
QList<TabWindowItem> ruleWindows()
{
    return {
        window({ .id = u"plain"_s, .pid = 1, .bundleID = u"com.example.editor"_s, .screenIndex = 0 }),
        window({ .id = u"excluded"_s, .pid = 2, .bundleID = u"com.Example.Mail"_s, .screenIndex = 0 }),
        window({ .id = u"minimized"_s,
            .pid = 1,
            .bundleID = u"com.example.editor"_s,
            .isMinimized = true,
            .screenIndex = 1 }),
        window({ .id = u"hidden"_s, .pid = 3, .bundleID = u"com.example.notes"_s, .isHidden = true, .screenIndex = 1 }),
        window({ .id = u"hiddenMinimized"_s,
            .pid = 3,
            .bundleID = u"com.example.notes"_s,
            .isMinimized = true,
            .isHidden = true,
            .screenIndex = 0 }),
        window({ .id = u"other"_s, .pid = 4, .bundleID = QString(), .screenIndex = 1 }),
    };
}

TEST(FilterWindows, AppliesEveryRule)
{
    const QSet<QString> excluded { u"COM.EXAMPLE.MAIL"_s };
    const struct
    {
        const char *name;
        Engine::FilterOptions options;
        QStringList expected;
    } cases[] = {
        { "defaults drop minimized and hidden", {}, { u"plain"_s, u"excluded"_s, u"other"_s } },
        { "exclusion ignores case", { .excludedBundleIDs = excluded }, { u"plain"_s, u"other"_s } },
        { "an empty identifier is never excluded", { .excludedBundleIDs = { QString() } },
            { u"plain"_s, u"excluded"_s, u"other"_s } },
        { "show minimized keeps minimized windows of hidden apps", { .showMinimized = true },
            { u"plain"_s, u"excluded"_s, u"minimized"_s, u"hiddenMinimized"_s, u"other"_s } },
        { "includeMinimized scope", { .scope = WindowScopeFilter::includeMinimized },
            { u"plain"_s, u"excluded"_s, u"minimized"_s, u"hiddenMinimized"_s, u"other"_s } },
        { "show hidden", { .showHidden = true }, { u"plain"_s, u"excluded"_s, u"hidden"_s, u"other"_s } },
        { "minimized only", { .minimizedOnly = true }, { u"minimized"_s, u"hiddenMinimized"_s } },
        { "exclusion applies before minimized only",
            { .minimizedOnly = true, .excludedBundleIDs = { u"com.example.notes"_s } }, { u"minimized"_s } },
        { "bundle filter ignores case", { .showMinimized = true, .appBundleFilter = u"COM.example.EDITOR"_s },
            { u"plain"_s, u"minimized"_s } },
        { "empty bundle filter is no filter", { .appBundleFilter = QString() },
            { u"plain"_s, u"excluded"_s, u"other"_s } },
        { "active app", { .scope = WindowScopeFilter::activeAppOnly, .activePID = 1, .showMinimized = true },
            { u"plain"_s, u"minimized"_s } },
        { "active app unknown", { .scope = WindowScopeFilter::activeAppOnly },
            { u"plain"_s, u"excluded"_s, u"other"_s } },
        { "active pid ignored in another scope", { .activePID = 1 }, { u"plain"_s, u"excluded"_s, u"other"_s } },
        { "active screen", { .scope = WindowScopeFilter::activeScreenOnly, .activeScreenIndex = 1, .showHidden = true },
            { u"hidden"_s, u"other"_s } },
        { "active screen unknown", { .scope = WindowScopeFilter::activeScreenOnly },
            { u"plain"_s, u"excluded"_s, u"other"_s } },
        { "blank query keeps input order", { .query = u" \n "_s }, { u"plain"_s, u"excluded"_s, u"other"_s } },
    };
    const QList<TabWindowItem> windows = ruleWindows();
    for (const auto &c : cases)
        EXPECT_EQ(join(ids(Engine::filterWindows(windows, c.options))), join(c.expected)) << c.name;
}

class RankedFilter : public ::testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English)); }
    void TearDown() override { QLocale::setDefault(previous); }

    QStringList ranked(const QList<TabWindowItem> &windows, const QString &query)
    {
        return ids(Engine::filterWindows(windows, { .query = query, .showMinimized = true }));
    }

    const QLocale previous;
};

TEST_F(RankedFilter, RanksByBestFieldAndKeepsOrderOnTies)
{
    const QList<TabWindowItem> windows = {
        // matches only through its bundle identifier: 770 − 36 − 25
        window({ .id = u"bundle"_s,
            .pid = 1,
            .appName = u"Post"_s,
            .bundleID = u"com.example.mail"_s,
            .title = u"Inbox"_s }),
        // title prefix: 860 − 6
        window({ .id = u"title"_s, .pid = 2, .appName = u"Writer"_s, .title = u"Mail merge"_s }),
        // nothing matches
        window({ .id = u"none"_s, .pid = 3, .appName = u"Terminal"_s, .title = u"htop"_s }),
        // app name equal: 1000
        window({ .id = u"app"_s, .pid = 4, .appName = u"Mail"_s, .title = u"Drafts"_s }),
        // same score as "title", later in the input
        window({ .id = u"titleTie"_s, .pid = 5, .appName = u"Writer"_s, .title = u"Mail merge"_s }),
        // minimized windows are ranked like any other
        window({ .id = u"minimized"_s, .pid = 6, .appName = u"Mail"_s, .isMinimized = true }),
    };
    EXPECT_EQ(join(ranked(windows, u"  mail "_s)), "app, minimized, title, titleTie, bundle");
}

TEST_F(RankedFilter, ScoresApplicationAndTitleTogether)
{
    const QList<TabWindowItem> windows = {
        // "terminal htop notes" as title: prefix, 860 − 6
        window({ .id = u"titleOnly"_s, .pid = 1, .appName = u"Notes"_s, .title = u"terminal htop notes"_s }),
        // "Terminal" + " " + "htop" is the query itself
        window({ .id = u"joined"_s, .pid = 2, .appName = u"Terminal"_s, .title = u"htop"_s }),
        // decomposing path for the joined text
        window({ .id = u"accented"_s, .pid = 3, .appName = u"Términal"_s, .title = u"htop"_s }),
    };
    EXPECT_EQ(join(ranked(windows, u"terminal htop"_s)), "joined, accented, titleOnly");
}

TEST_F(RankedFilter, DropsWindowsWithoutAnyMatch)
{
    const QList<TabWindowItem> windows = {
        window(
            { .id = u"a"_s, .pid = 1, .appName = u"Files"_s, .bundleID = u"org.example.files"_s, .title = u"Home"_s }),
        window({ .id = u"b"_s, .pid = 2, .appName = u"Résumé"_s, .title = u"cv.pdf"_s }),
    };
    EXPECT_EQ(join(ranked(windows, u"zzz"_s)), "");
    EXPECT_EQ(join(ranked(windows, u"resume"_s)), "b");
    EXPECT_EQ(join(ranked(windows, u"\u0301"_s)), "a, b") << "a query that folds away matches everything";
}

// One filter kept across calls, as while the user types: it remembers folded texts, and must
// notice every change of a window's texts, of the list's order and of the locale's casing.
TEST_F(RankedFilter, OneFilterFollowsChangesBetweenCalls)
{
    Engine::WindowFilter filter;
    const auto rankedBy = [&filter](const QList<TabWindowItem> &windows, const QString &query) {
        return join(ids(filter.filter(windows, { .query = query, .showMinimized = true })));
    };
    const QList<TabWindowItem> first = {
        window({ .id = u"a"_s, .pid = 1, .appName = u"Writer"_s, .title = u"Report"_s }),
        window({ .id = u"b"_s, .pid = 2, .appName = u"Writer"_s, .title = u"Budget"_s }),
        window({ .id = u"c"_s, .pid = 3, .appName = u"Notes"_s, .title = u"ILIK"_s }),
    };
    EXPECT_EQ(rankedBy(first, u"report"_s), "a");

    // the same windows with new titles, and in another order
    const QList<TabWindowItem> second = {
        window({ .id = u"c"_s, .pid = 3, .appName = u"Notes"_s, .title = u"report"_s }),
        window({ .id = u"a"_s, .pid = 1, .appName = u"Writer"_s, .title = u"Invoice"_s }),
        window({ .id = u"b"_s, .pid = 2, .appName = u"Writer"_s, .title = u"Report draft"_s }),
    };
    EXPECT_EQ(rankedBy(second, u"report"_s), "c, b");
    EXPECT_EQ(rankedBy(second, u"invoice"_s), "a");
    // a window whose application was renamed
    QList<TabWindowItem> third = second;
    third[1] = window({ .id = u"a"_s, .pid = 1, .appName = u"Report Tool"_s, .title = u"Invoice"_s });
    EXPECT_EQ(rankedBy(third, u"report"_s), "c, a, b");

    // typing on, one key at a time: a window left out stays out only while it cannot come back
    const QList<TabWindowItem> german = {
        window({ .id = u"maß"_s, .pid = 1, .appName = u"Notes"_s, .title = u"Maß"_s }),
        window({ .id = u"masse"_s, .pid = 2, .appName = u"Notes"_s, .title = u"Masse"_s }),
    };
    const char *const typing[][2] = { { "m", "maß, masse" }, { "ma", "maß, masse" }, { "mas", "masse" },
        { "mass", "maß, masse" }, { "masse", "masse" }, { "mas", "masse" }, { "mass", "maß, masse" } };
    for (const auto &[typed, expected] : typing)
        EXPECT_EQ(rankedBy(german, QString::fromLatin1(typed)), expected) << typed;

    EXPECT_EQ(rankedBy(first, u"ılık"_s), "");
    QLocale::setDefault(QLocale(QLocale::Turkish));
    EXPECT_EQ(rankedBy(first, u"ılık"_s), "c");
}

TEST_F(RankedFilter, ManyMatchesKeepInputOrderWithinEachScore)
{
    QList<TabWindowItem> windows;
    QStringList exact, prefix, substring;
    for (int i = 0; i < 300; ++i) {
        const QString id = QString::number(i);
        const QString title = i % 3 == 0 ? u"ab"_s : i % 3 == 1 ? u"abc"_s : u"x ab"_s;
        windows.append(window({ .id = id, .pid = i, .appName = u"App"_s, .title = title }));
        (i % 3 == 0 ? exact : i % 3 == 1 ? prefix : substring).append(id);
    }
    EXPECT_EQ(join(ranked(windows, u"ab"_s)), join(exact + prefix + substring));
}

TEST(ApplyMRUOrder, FallsBackThroughEachRule)
{
    const QList<TabWindowItem> windows = {
        window({ .id = u"w0"_s, .pid = 10, .lastFocusedOrder = 5 }),
        window({ .id = u"w1"_s, .pid = 20, .isMinimized = true, .lastFocusedOrder = 0 }),
        window({ .id = u"w2"_s, .pid = 20, .lastFocusedOrder = 3 }),
        window({ .id = u"w3"_s, .pid = 30, .isActiveApp = true, .lastFocusedOrder = 9 }),
        window({ .id = u"w4"_s, .pid = 30, .isMinimized = true, .isActiveApp = true, .lastFocusedOrder = 1 }),
        window({ .id = u"w5"_s, .pid = 10, .lastFocusedOrder = 3 }),
    };
    const struct
    {
        const char *name;
        QStringList windowIDs;
        QList<qint32> pids;
        const char *expected;
    } cases[] = {
        { "no ranks: active app, not minimized, previous order, input order", {}, {}, "w3, w4, w2, w5, w0, w1" },
        { "window ranks first", { u"w1"_s, u"w0"_s }, {}, "w1, w0, w3, w4, w2, w5" },
        { "then pid ranks", { u"w5"_s }, { 20, 10 }, "w5, w2, w1, w0, w3, w4" },
        { "first occurrence of a repeated id", { u"w2"_s, u"w0"_s, u"w2"_s, u"w2"_s }, {}, "w2, w0, w3, w4, w5, w1" },
        { "first occurrence of a repeated pid", {}, { 10, 20, 10 }, "w5, w0, w2, w1, w3, w4" },
        { "unknown ids rank last", { u"gone"_s, u"w4"_s }, { 99 }, "w4, w3, w2, w5, w0, w1" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<TabWindowItem> ordered = Engine::applyMRUOrder(windows, c.windowIDs, c.pids);
        EXPECT_EQ(join(ids(ordered)), c.expected);
        for (qsizetype i = 0; i < ordered.size(); ++i)
            EXPECT_EQ(ordered[i].lastFocusedOrder, i);
    }
}

TEST(ApplyMRUOrder, EqualWindowsKeepInputOrder)
{
    QList<TabWindowItem> windows;
    for (int i = 0; i < 40; ++i)
        windows.append(window({ .id = QString::number(i), .pid = 1, .lastFocusedOrder = 7 }));
    QStringList expected;
    for (int i = 0; i < 40; ++i)
        expected.append(QString::number(i));
    EXPECT_EQ(ids(Engine::applyMRUOrder(windows, {}, {})), expected);
}

TEST(Deduplicate, FoldsSightingsOfTheSameWindowNumber)
{
    const QList<TabWindowItem> windows = {
        window({ .windowNumber = 42,
            .pid = 7,
            .appName = u"Editor"_s,
            .title = u" notes "_s,
            .bounds = QRectF(0, 0, 100, 100),
            .screenIndex = 2,
            .lastFocusedOrder = 4 }),
        window({ .windowNumber = 43, .pid = 7, .title = u"other"_s, .bounds = QRectF(0, 0, 100, 100) }),
        window({ .windowNumber = 42,
            .pid = 9,
            .bundleID = u"com.example.editor"_s,
            .title = u"  notes.txt — Editor\n"_s,
            .bounds = QRectF(5, 5, 200, 120),
            .isMinimized = true,
            .screenIndex = 1,
            .lastFocusedOrder = 2,
            .axWindowIndex = 0 }),
    };
    const QList<TabWindowItem> result = Engine::deduplicate(windows);
    ASSERT_EQ(result.size(), 2);
    const TabWindowItem expected({ .windowNumber = 42,
        .pid = 7,
        .appName = u"Editor"_s,
        .bundleID = u"com.example.editor"_s,
        .title = u"notes.txt — Editor"_s,
        .bounds = QRectF(5, 5, 200, 120),
        .isMinimized = true,
        .screenIndex = 2,
        .lastFocusedOrder = 2,
        .axWindowIndex = 0 });
    EXPECT_EQ(result[0], expected);
    EXPECT_EQ(result[1].id, u"cg-43");
}

TEST(Deduplicate, MatchesAccessibilitySightingsByFrameAndTitle)
{
    const QRectF frame(100, 100, 800, 600);
    const struct
    {
        const char *name;
        TabWindowItemFields first;
        TabWindowItemFields second;
        bool merged;
    } cases[] = {
        { "empty titles, frames 20 apart", { .pid = 5, .bounds = frame, .axWindowIndex = 0 },
            { .pid = 5, .bounds = frame.adjusted(20, 20, 20, 20), .axWindowIndex = 1 }, true },
        { "empty titles, frames 30 apart", { .pid = 5, .bounds = frame, .axWindowIndex = 0 },
            { .pid = 5, .bounds = frame.adjusted(30, 0, 30, 0), .axWindowIndex = 1 }, false },
        { "frames exactly 28 apart in size", { .pid = 5, .bounds = frame },
            { .pid = 5, .bounds = frame.adjusted(0, 0, 28, -28), .axWindowIndex = 1 }, true },
        { "same title ignoring case and blanks, frames agree", { .pid = 5, .title = u"Report"_s, .bounds = frame },
            { .pid = 5, .title = u" report\n"_s, .bounds = frame, .axWindowIndex = 1 }, true },
        { "different titles, frames agree", { .pid = 5, .title = u"Report"_s, .bounds = frame },
            { .pid = 5, .title = u"Budget"_s, .bounds = frame, .axWindowIndex = 1 }, false },
        { "one title empty, frames agree", { .pid = 5, .title = u"Report"_s, .bounds = frame },
            { .pid = 5, .bounds = frame, .axWindowIndex = 1 }, true },
        { "same title, frames far apart", { .pid = 5, .title = u"Report"_s, .bounds = frame },
            { .pid = 5, .title = u"Report"_s, .bounds = QRectF(900, 0, 300, 300), .axWindowIndex = 1 }, false },
        { "same title, minimized without a frame", { .pid = 5, .title = u"Report"_s, .bounds = frame },
            { .pid = 5, .title = u"Report"_s, .isMinimized = true, .axWindowIndex = 1 }, true },
        { "empty frames never agree", { .pid = 5 }, { .pid = 5, .axWindowIndex = 1 }, false },
        { "different pids", { .pid = 5, .title = u"Report"_s, .bounds = frame },
            { .pid = 6, .title = u"Report"_s, .bounds = frame }, false },
        { "two different window numbers", { .windowNumber = 1, .pid = 5, .title = u"Report"_s, .bounds = frame },
            { .windowNumber = 2, .pid = 5, .title = u"Report"_s, .bounds = frame }, false },
        { "window number against an accessibility sighting",
            { .pid = 5, .title = u"Report"_s, .bounds = frame, .axWindowIndex = 3 },
            { .windowNumber = 2, .pid = 5, .title = u"Report"_s, .bounds = frame }, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TabWindowItem first(c.first);
        const TabWindowItem second(c.second);
        const QList<TabWindowItem> result = Engine::deduplicate({ first, second });
        EXPECT_EQ(result.size(), c.merged ? 1 : 2);
        EXPECT_EQ(Engine::findMatchingIndex(second, { first }), c.merged ? std::optional<qsizetype>(0) : std::nullopt);
    }
}

TEST(Deduplicate, KeepsFirstSightingPositionAndMatchesFirstEntry)
{
    const QRectF frame(0, 0, 500, 400);
    const TabWindowItem a({ .windowNumber = 1, .pid = 5, .title = u"A"_s, .bounds = frame });
    const TabWindowItem b({ .windowNumber = 2, .pid = 6, .title = u"B"_s, .bounds = frame });
    const TabWindowItem axA({ .pid = 5, .title = u"a"_s, .bounds = frame.translated(3, 3), .axWindowIndex = 0 });
    const TabWindowItem axB({ .pid = 6, .title = u"B"_s, .bounds = frame, .axWindowIndex = 0 });
    const QList<TabWindowItem> result = Engine::deduplicate({ axA, b, a, axB });
    ASSERT_EQ(result.size(), 2);
    EXPECT_EQ(result[0].id, u"cg-1") << "the merged record takes the window number's id";
    EXPECT_EQ(result[0].axWindowIndex, 0);
    EXPECT_EQ(result[0].bounds, frame.translated(3, 3));
    EXPECT_EQ(result[1].id, u"cg-2");

    // The first of several candidates wins.
    const TabWindowItem probe({ .pid = 5, .bounds = frame, .axWindowIndex = 9 });
    EXPECT_EQ(Engine::findMatchingIndex(probe, { b, a, axA }), 1);
}

TEST(Merge, PrefersExistingValuesAndFillsGaps)
{
    const TabWindowItem existing({ .id = u"ax-custom"_s,
        .pid = 5,
        .appName = QString(),
        .bundleID = u"com.example.a"_s,
        .title = u"Longer title"_s,
        .bounds = QRectF(0, 0, 0, 0),
        .isHidden = true,
        .screenIndex = 3,
        .lastFocusedOrder = 1 });
    const TabWindowItem incoming({ .pid = 6,
        .appName = u"App"_s,
        .bundleID = u"com.example.b"_s,
        .title = u"Short"_s,
        .bounds = QRectF(10, 10, 300, 200),
        .isActiveApp = true,
        .screenIndex = 1,
        .lastFocusedOrder = 8,
        .axWindowIndex = 4 });
    const TabWindowItem merged = Engine::merge(existing, incoming);
    const TabWindowItem expected({ .id = u"ax-custom"_s,
        .pid = 5,
        .appName = u"App"_s,
        .bundleID = u"com.example.a"_s,
        .title = u"Longer title"_s,
        .bounds = QRectF(10, 10, 300, 200),
        .isHidden = true,
        .isActiveApp = true,
        .screenIndex = 1,
        .lastFocusedOrder = 1,
        .axWindowIndex = 4 });
    EXPECT_EQ(merged, expected);
}

TEST(Merge, TitleLengthCountsCharacters)
{
    // Four flags are sixteen UTF-16 units but four characters.
    const TabWindowItem existing({ .pid = 1, .title = u"Paris"_s });
    const TabWindowItem incoming({ .pid = 1, .title = u"🇫🇷🇩🇪🇹🇷🇯🇵"_s });
    EXPECT_EQ(Engine::merge(existing, incoming).title, u"Paris");
    const TabWindowItem equalLength({ .pid = 1, .title = u"  Lyon "_s });
    EXPECT_EQ(Engine::merge(TabWindowItem({ .pid = 1, .title = u"Nice"_s }), equalLength).title, u"Nice");
    EXPECT_EQ(Engine::merge(TabWindowItem({ .pid = 1, .title = u"  "_s }), equalLength).title, u"Lyon");
}

TEST(GroupByApp, GroupsByPidInOrderOfFirstAppearance)
{
    const QList<TabWindowItem> windows = {
        window({ .id = u"a1"_s, .pid = 2, .appName = u"Alpha"_s, .bundleID = u"com.example.alpha"_s }),
        window({ .id = u"b1"_s, .pid = 1, .appName = u"Beta"_s, .bundleID = u"com.example.beta"_s }),
        window({ .id = u"a2"_s, .pid = 2, .appName = u"Alpha renamed"_s, .bundleID = u"other"_s }),
        window({ .id = u"c1"_s, .pid = 3, .appName = u"Gamma"_s }),
        window({ .id = u"b2"_s, .pid = 1, .appName = u"Beta"_s, .bundleID = u"com.example.beta"_s }),
    };
    const QList<AppWindowGroup> groups = Engine::groupByApp(windows);
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].id(), u"com.example.alpha-2");
    EXPECT_EQ(groups[0].appName, u"Alpha");
    EXPECT_EQ(join(ids(groups[0].windows)), "a1, a2");
    EXPECT_EQ(groups[1].id(), u"com.example.beta-1");
    EXPECT_EQ(join(ids(groups[1].windows)), "b1, b2");
    EXPECT_EQ(groups[2].id(), u"-3");
    EXPECT_TRUE(Engine::groupByApp({}).isEmpty());
}

TEST(SelectionArithmetic, MovesWrapsAndClamps)
{
    const struct
    {
        int current;
        int count;
        int next;
        int previous;
        int clamped;
    } cases[] = {
        { 0, 5, 1, 4, 0 },
        { 4, 5, 0, 3, 4 },
        { 9, 5, 0, 4, 4 },
        { -3, 5, 0, 4, 0 },
        { 2, 0, 0, 0, 0 },
        { 2, -1, 0, 0, 0 },
        { 0, 1, 0, 0, 0 },
        { INT_MAX, 5, 3, 4, 4 },
        { INT_MAX - 1, INT_MAX, 0, INT_MAX - 2, INT_MAX - 1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "current " << c.current << " count " << c.count);
        EXPECT_EQ(Engine::nextIndex(c.current, c.count), c.next);
        EXPECT_EQ(Engine::previousIndex(c.current, c.count), c.previous);
        EXPECT_EQ(Engine::clampSelection(c.current, c.count), c.clamped);
    }
}

TEST(SelectionArithmetic, NumberShortcuts)
{
    const struct
    {
        int number;
        int count;
        std::optional<int> expected;
    } cases[] = {
        { 1, 5, 0 },
        { 5, 5, 4 },
        { 6, 5, std::nullopt },
        { 9, 20, 8 },
        { 10, 20, std::nullopt },
        { 0, 20, std::nullopt },
        { -1, 20, std::nullopt },
        { 1, 0, std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(Engine::indexForNumberShortcut(c.number, c.count), c.expected) << c.number << " of " << c.count;
}

TEST(QuickScope, CyclesThroughThreeScopes)
{
    using enum WindowScopeFilter;
    const std::pair<WindowScopeFilter, WindowScopeFilter> steps[] = {
        { allWindows, activeAppOnly },
        { activeAppOnly, activeScreenOnly },
        { activeScreenOnly, allWindows },
        { includeMinimized, activeAppOnly },
    };
    for (const auto &[from, to] : steps)
        EXPECT_EQ(Engine::nextQuickScope(from), to) << rawValue(from).toStdString();
}

TEST(DockPopoverFrame, PlacesBesideTheIconAndInsideTheScreen)
{
    const QRectF screen(0, 0, 1440, 900);
    const QSizeF size(400, 200);
    const struct
    {
        const char *name;
        QRectF icon;
        DockEdge edge;
        QSizeF size;
        QRectF screen;
        double margin;
        QRectF expected;
    } cases[] = {
        { "bottom: centred above the icon", QRectF(700, 4, 64, 64), DockEdge::bottom, size, screen, 8,
            QRectF(532, 80, 400, 200) },
        { "left: right of the icon, centred", QRectF(4, 400, 64, 64), DockEdge::left, size, screen, 8,
            QRectF(80, 332, 400, 200) },
        { "right: left of the icon, centred", QRectF(1372, 400, 64, 64), DockEdge::right, size, screen, 8,
            QRectF(960, 332, 400, 200) },
        { "bottom near the right edge", QRectF(1400, 4, 64, 64), DockEdge::bottom, size, screen, 8,
            QRectF(1032, 80, 400, 200) },
        { "bottom near the left edge", QRectF(10, 4, 64, 64), DockEdge::bottom, size, screen, 8,
            QRectF(8, 80, 400, 200) },
        { "left near the top", QRectF(4, 860, 64, 64), DockEdge::left, size, screen, 8, QRectF(80, 692, 400, 200) },
        { "right near the bottom", QRectF(1372, 0, 64, 64), DockEdge::right, size, screen, 8,
            QRectF(960, 8, 400, 200) },
        { "larger than the screen", QRectF(700, 4, 64, 64), DockEdge::bottom, QSizeF(2000, 1200), screen, 8,
            QRectF(8, 8, 2000, 1200) },
        { "second screen to the right and above", QRectF(2000, 1084, 64, 64), DockEdge::bottom, size,
            QRectF(1440, 1080, 1920, 1080), 12, QRectF(1832, 1160, 400, 200) },
        { "no margin", QRectF(1400, 4, 64, 64), DockEdge::bottom, size, screen, 0, QRectF(1040, 80, 400, 200) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QRectF frame = Engine::computeDockPopoverFrame({ .iconFrame = c.icon,
            .dockEdge = c.edge,
            .popoverSize = c.size,
            .screenFrame = c.screen,
            .margin = c.margin });
        EXPECT_DOUBLE_EQ(frame.x(), c.expected.x());
        EXPECT_DOUBLE_EQ(frame.y(), c.expected.y());
        EXPECT_DOUBLE_EQ(frame.width(), c.expected.width());
        EXPECT_DOUBLE_EQ(frame.height(), c.expected.height());
    }
}

} // namespace
