/*
 * Tests for WindowCatalogEngine, which turns raw window sightings into what a window switcher
 * shows. deduplicate and merge fold several sightings of one window into one record. filterWindows
 * and the stateful WindowFilter apply visibility, scope and exclusion rules and then rank the
 * windows by fuzzy score. applyMRUOrder sorts windows by recent focus, and groupByApp groups them
 * by process. Further functions do selection arithmetic, cycle the quick scopes and place the dock
 * popover. Several tests compare a fast path with a slow reference, rankedOneByOne or a scan using
 * findMatchingIndex and merge, over many generated inputs. The RankedFilter fixture pins the
 * default locale to English and restores it afterwards, because case folding depends on the
 * locale.
 */
#include "core/model/WindowCatalogEngine.h"

#include <QLocale>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <utility>
#include <vector>

using namespace swivra;

namespace {

namespace Engine = WindowCatalogEngine;

// Builds a window from designated initializers, so each test sets only the fields it cares about.
TabWindowItem window(TabWindowItemFields fields)
{
    return TabWindowItem(std::move(fields));
}

// Reduces windows to their ids; join turns the list into one string so that a failure shows the
// whole order.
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

// Five windows that each trip one filtering rule, plus an ordinary one; all titled alike, so that
// a query for the title ranks them in input order.
QList<TabWindowItem> ruleWindows()
{
    QList<TabWindowItem> windows = {
        window({ .id = QStringLiteral("plain"),
            .pid = 1,
            .bundleID = QStringLiteral("com.example.editor"),
            .screenIndex = 0 }),
        window({ .id = QStringLiteral("excluded"),
            .pid = 2,
            .bundleID = QStringLiteral("com.Example.Mail"),
            .screenIndex = 0 }),
        window({ .id = QStringLiteral("minimized"),
            .pid = 1,
            .bundleID = QStringLiteral("com.example.editor"),
            .isMinimized = true,
            .screenIndex = 1 }),
        window({ .id = QStringLiteral("hidden"),
            .pid = 3,
            .bundleID = QStringLiteral("com.example.notes"),
            .isHidden = true,
            .screenIndex = 1 }),
        window({ .id = QStringLiteral("hiddenMinimized"),
            .pid = 3,
            .bundleID = QStringLiteral("com.example.notes"),
            .isMinimized = true,
            .isHidden = true,
            .screenIndex = 0 }),
        window({ .id = QStringLiteral("other"), .pid = 4, .bundleID = QString(), .screenIndex = 1 }),
    };
    for (TabWindowItem &window : windows)
        window.title = QStringLiteral("Window");
    return windows;
}

// The expectations encode these rules: by default minimized and hidden windows are dropped.
// showMinimized, or the includeMinimized scope, brings back minimized windows even when their app
// is hidden. minimizedOnly keeps only minimized windows, after exclusions. The bundle exclusion
// set and the bundle filter ignore case. The activeAppOnly and activeScreenOnly scopes keep every
// window when the active pid or screen is left unset.
TEST(FilterWindows, AppliesEveryRule)
{
    const QSet<QString> excluded { QStringLiteral("COM.EXAMPLE.MAIL") };
    const struct
    {
        const char *name;
        Engine::FilterOptions options;
        QStringList expected;
    } cases[] = {
        { "defaults drop minimized and hidden", {},
            { QStringLiteral("plain"), QStringLiteral("excluded"), QStringLiteral("other") } },
        { "exclusion ignores case", { .excludedBundleIDs = excluded },
            { QStringLiteral("plain"), QStringLiteral("other") } },
        { "an empty identifier is never excluded", { .excludedBundleIDs = { QString() } },
            { QStringLiteral("plain"), QStringLiteral("excluded"), QStringLiteral("other") } },
        { "show minimized keeps minimized windows of hidden apps", { .showMinimized = true },
            { QStringLiteral("plain"), QStringLiteral("excluded"), QStringLiteral("minimized"),
                QStringLiteral("hiddenMinimized"), QStringLiteral("other") } },
        { "includeMinimized scope", { .scope = WindowScopeFilter::includeMinimized },
            { QStringLiteral("plain"), QStringLiteral("excluded"), QStringLiteral("minimized"),
                QStringLiteral("hiddenMinimized"), QStringLiteral("other") } },
        { "show hidden", { .showHidden = true },
            { QStringLiteral("plain"), QStringLiteral("excluded"), QStringLiteral("hidden"),
                QStringLiteral("other") } },
        { "minimized only", { .minimizedOnly = true },
            { QStringLiteral("minimized"), QStringLiteral("hiddenMinimized") } },
        { "exclusion applies before minimized only",
            { .minimizedOnly = true, .excludedBundleIDs = { QStringLiteral("com.example.notes") } },
            { QStringLiteral("minimized") } },
        { "bundle filter ignores case",
            { .showMinimized = true, .appBundleFilter = QStringLiteral("COM.example.EDITOR") },
            { QStringLiteral("plain"), QStringLiteral("minimized") } },
        { "empty bundle filter is no filter", { .appBundleFilter = QString() },
            { QStringLiteral("plain"), QStringLiteral("excluded"), QStringLiteral("other") } },
        { "active app", { .scope = WindowScopeFilter::activeAppOnly, .activePID = 1, .showMinimized = true },
            { QStringLiteral("plain"), QStringLiteral("minimized") } },
        { "active app unknown", { .scope = WindowScopeFilter::activeAppOnly },
            { QStringLiteral("plain"), QStringLiteral("excluded"), QStringLiteral("other") } },
        { "active pid ignored in another scope", { .activePID = 1 },
            { QStringLiteral("plain"), QStringLiteral("excluded"), QStringLiteral("other") } },
        { "active screen", { .scope = WindowScopeFilter::activeScreenOnly, .activeScreenIndex = 1, .showHidden = true },
            { QStringLiteral("hidden"), QStringLiteral("other") } },
        { "active screen unknown", { .scope = WindowScopeFilter::activeScreenOnly },
            { QStringLiteral("plain"), QStringLiteral("excluded"), QStringLiteral("other") } },
        { "blank query keeps input order", { .query = QStringLiteral(" \n ") },
            { QStringLiteral("plain"), QStringLiteral("excluded"), QStringLiteral("other") } },
    };
    const QList<TabWindowItem> windows = ruleWindows();
    // One filter serves every case, so anything it remembers from an earlier case must not leak
    // into a later one.
    Engine::WindowFilter filter;
    for (const auto &c : cases) {
        EXPECT_EQ(join(ids(Engine::filterWindows(windows, c.options))), join(c.expected)) << c.name;
        // The same rules when every window matches a query.
        Engine::FilterOptions searching = c.options;
        // Every title is "Window", so every window matches this query with equal scores and ties
        // keep input order; the rule results must therefore match the unsearched run exactly.
        searching.query = QStringLiteral("window");
        EXPECT_EQ(join(ids(filter.filter(windows, searching))), join(c.expected)) << c.name << ", searching";
    }

    // The same texts in a new list, where one window was minimized since.
    QList<TabWindowItem> later = windows;
    // The titles and the query are unchanged, so only the minimized flag differs; the filter must
    // re-check the flags instead of reusing the earlier result.
    later[0].isMinimized = true;
    EXPECT_EQ(join(ids(filter.filter(later, { .query = QStringLiteral("window") }))), "excluded, other");
}

class RankedFilter : public ::testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English)); }
    // previous is default-constructed when the fixture is built, before SetUp runs, so it holds
    // the locale that was in force before the test.
    void TearDown() override { QLocale::setDefault(previous); }

    QStringList ranked(const QList<TabWindowItem> &windows, const QString &query)
    {
        // showMinimized is set so that only the query decides which windows are left out.
        return ids(Engine::filterWindows(windows, { .query = query, .showMinimized = true }));
    }

    const QLocale previous;
};

TEST_F(RankedFilter, RanksByBestFieldAndKeepsOrderOnTies)
{
    const QList<TabWindowItem> windows = {
        // matches only through its bundle identifier: 770 − 36 − 25
        window({ .id = QStringLiteral("bundle"),
            .pid = 1,
            .appName = QStringLiteral("Post"),
            .bundleID = QStringLiteral("com.example.mail"),
            .title = QStringLiteral("Inbox") }),
        // title prefix: 860 − 6
        window({ .id = QStringLiteral("title"),
            .pid = 2,
            .appName = QStringLiteral("Writer"),
            .title = QStringLiteral("Mail merge") }),
        // nothing matches
        window({ .id = QStringLiteral("none"),
            .pid = 3,
            .appName = QStringLiteral("Terminal"),
            .title = QStringLiteral("htop") }),
        // app name equal: 1000
        window({ .id = QStringLiteral("app"),
            .pid = 4,
            .appName = QStringLiteral("Mail"),
            .title = QStringLiteral("Drafts") }),
        // same score as "title", later in the input
        window({ .id = QStringLiteral("titleTie"),
            .pid = 5,
            .appName = QStringLiteral("Writer"),
            .title = QStringLiteral("Mail merge") }),
        // minimized windows are ranked like any other
        window({ .id = QStringLiteral("minimized"), .pid = 6, .appName = QStringLiteral("Mail"), .isMinimized = true }),
    };
    // The surrounding blanks of the query are ignored. app and minimized tie at 1000 and keep
    // input order, as do title and titleTie. bundle ranks last, because its only match is the
    // bundle score less 25, and none is dropped.
    EXPECT_EQ(join(ranked(windows, QStringLiteral("  mail "))), "app, minimized, title, titleTie, bundle");
}

TEST_F(RankedFilter, ScoresApplicationAndTitleTogether)
{
    const QList<TabWindowItem> windows = {
        // "terminal htop notes" as title: prefix, 860 − 6
        window({ .id = QStringLiteral("titleOnly"),
            .pid = 1,
            .appName = QStringLiteral("Notes"),
            .title = QStringLiteral("terminal htop notes") }),
        // "Terminal" + " " + "htop" is the query itself
        window({ .id = QStringLiteral("joined"),
            .pid = 2,
            .appName = QStringLiteral("Terminal"),
            .title = QStringLiteral("htop") }),
        // decomposing path for the joined text
        window({ .id = QStringLiteral("accented"),
            .pid = 3,
            .appName = QStringLiteral("Términal"),
            .title = QStringLiteral("htop") }),
    };
    // The app name and title joined by a space equal the query exactly, so joined outranks a mere
    // title prefix; the accented app name still matches after decomposition but ranks below the
    // plain one.
    EXPECT_EQ(join(ranked(windows, QStringLiteral("terminal htop"))), "joined, accented, titleOnly");
}

TEST_F(RankedFilter, DropsWindowsWithoutAnyMatch)
{
    const QList<TabWindowItem> windows = {
        window({ .id = QStringLiteral("a"),
            .pid = 1,
            .appName = QStringLiteral("Files"),
            .bundleID = QStringLiteral("org.example.files"),
            .title = QStringLiteral("Home") }),
        window({ .id = QStringLiteral("b"),
            .pid = 2,
            .appName = QStringLiteral("Résumé"),
            .title = QStringLiteral("cv.pdf") }),
    };
    EXPECT_EQ(join(ranked(windows, QStringLiteral("zzz"))), "");
    EXPECT_EQ(join(ranked(windows, QStringLiteral("resume"))), "b");
    // "resume" finds "Résumé" because accents are folded away; a query of only a combining accent
    // folds to nothing and keeps every window in input order.
    EXPECT_EQ(join(ranked(windows, QStringLiteral("\u0301"))), "a, b") << "a query that folds away matches everything";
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
        window({ .id = QStringLiteral("a"),
            .pid = 1,
            .appName = QStringLiteral("Writer"),
            .title = QStringLiteral("Report") }),
        window({ .id = QStringLiteral("b"),
            .pid = 2,
            .appName = QStringLiteral("Writer"),
            .title = QStringLiteral("Budget") }),
        window({ .id = QStringLiteral("c"),
            .pid = 3,
            .appName = QStringLiteral("Notes"),
            .title = QStringLiteral("ILIK") }),
    };
    EXPECT_EQ(rankedBy(first, QStringLiteral("report")), "a");

    // the same windows with new titles, and in another order
    const QList<TabWindowItem> second = {
        window({ .id = QStringLiteral("c"),
            .pid = 3,
            .appName = QStringLiteral("Notes"),
            .title = QStringLiteral("report") }),
        window({ .id = QStringLiteral("a"),
            .pid = 1,
            .appName = QStringLiteral("Writer"),
            .title = QStringLiteral("Invoice") }),
        window({ .id = QStringLiteral("b"),
            .pid = 2,
            .appName = QStringLiteral("Writer"),
            .title = QStringLiteral("Report draft") }),
    };
    // The ids are reused with new titles and positions, so remembered texts must follow the new
    // list: c now matches exactly and b by prefix, while a no longer matches.
    EXPECT_EQ(rankedBy(second, QStringLiteral("report")), "c, b");
    EXPECT_EQ(rankedBy(second, QStringLiteral("invoice")), "a");
    // a window whose application was renamed
    QList<TabWindowItem> third = second;
    third[1] = window({ .id = QStringLiteral("a"),
        .pid = 1,
        .appName = QStringLiteral("Report Tool"),
        .title = QStringLiteral("Invoice") });
    // Only the app name of a changed, and it now matches through that name, so the app-name part
    // of any remembered score must be refreshed too.
    EXPECT_EQ(rankedBy(third, QStringLiteral("report")), "c, a, b");

    // typing on, one key at a time: a window left out stays out only while it cannot come back
    const QList<TabWindowItem> german = {
        window({ .id = QStringLiteral("maß"),
            .pid = 1,
            .appName = QStringLiteral("Notes"),
            .title = QStringLiteral("Maß") }),
        window({ .id = QStringLiteral("masse"),
            .pid = 2,
            .appName = QStringLiteral("Notes"),
            .title = QStringLiteral("Masse") }),
    };
    // maß drops out at "mas" and comes back at "mass", and the sequence then deletes back to "mas"
    // and types on again. A filter that only narrowed its previous matches as the query grows
    // would lose maß for good.
    const char *const typing[][2] = { { "m", "maß, masse" }, { "ma", "maß, masse" }, { "mas", "masse" },
        { "mass", "maß, masse" }, { "masse", "masse" }, { "mas", "masse" }, { "mass", "maß, masse" } };
    for (const auto &[typed, expected] : typing)
        EXPECT_EQ(rankedBy(german, QString::fromLatin1(typed)), expected) << typed;

    // Under English casing the dotless ı in the query does not match "ILIK".
    EXPECT_EQ(rankedBy(first, QStringLiteral("ılık")), "");
    QLocale::setDefault(QLocale(QLocale::Turkish));
    EXPECT_EQ(rankedBy(first, QStringLiteral("ılık")), "c");
}

// Positions instead of copies: what a caller showing a few of many matches asks for. Windows of one
// application share its name, which the filter folds and scores once for all of them, also after
// the list changes.
TEST_F(RankedFilter, MatchIndicesArePositionsInRankOrder)
{
    QList<TabWindowItem> windows = {
        window({ .id = QStringLiteral("inbox"),
            .pid = 1,
            .appName = QStringLiteral("Mail"),
            .title = QStringLiteral("Inbox") }),
        window({ .id = QStringLiteral("merge"),
            .pid = 2,
            .appName = QStringLiteral("Writer"),
            .title = QStringLiteral("Mail merge") }),
        window({ .id = QStringLiteral("htop"),
            .pid = 3,
            .appName = QStringLiteral("Terminal"),
            .title = QStringLiteral("htop"),
            .isMinimized = true }),
        window({ .id = QStringLiteral("drafts"),
            .pid = 1,
            .appName = QStringLiteral("Mail"),
            .title = QStringLiteral("Drafts") }),
        window({ .id = QStringLiteral("cv"),
            .pid = 4,
            .appName = QStringLiteral("Notes"),
            .title = QStringLiteral("Résumé") }),
    };
    Engine::WindowFilter filter;
    const struct
    {
        Engine::FilterOptions options;
        QList<qsizetype> expected;
    } cases[] = {
        { { .query = QStringLiteral("mail") }, { 0, 3, 1 } },
        { { .query = QStringLiteral("htop") }, {} },
        { { .query = QStringLiteral("htop"), .showMinimized = true }, { 2 } },
        { { .query = QStringLiteral("RESUME") }, { 4 } },
        { { .query = QStringLiteral(" ") }, { 0, 1, 3, 4 } },
        { { .query = QStringLiteral("zzz"), .showMinimized = true }, {} },
    };
    for (const auto &c : cases) {
        // matchIndices and filter must agree: filter returns the windows at exactly those
        // positions, in the same order.
        EXPECT_EQ(filter.matchIndices(windows, c.options), c.expected) << c.options.query.toStdString();
        QStringList expectedIDs;
        for (const qsizetype index : c.expected)
            expectedIDs.append(windows[index].id);
        EXPECT_EQ(join(ids(filter.filter(windows, c.options))), join(expectedIDs)) << c.options.query.toStdString();
    }

    // merge now belongs to the Mail app, so all three Mail windows tie on the name and come back
    // in input order, 0, 1, 3.
    windows[1] = window({ .id = QStringLiteral("merge"),
        .pid = 1,
        .appName = QStringLiteral("Mail"),
        .title = QStringLiteral("Mail merge") });
    windows[3] = window({ .id = QStringLiteral("drafts"),
        .pid = 1,
        .appName = QStringLiteral("Mail"),
        .title = QStringLiteral("Outbox") });
    EXPECT_EQ(filter.matchIndices(windows, { .query = QStringLiteral("mail") }), QList<qsizetype>({ 0, 1, 3 }));
    EXPECT_EQ(filter.matchIndices(windows, { .query = QStringLiteral("box") }), QList<qsizetype>({ 0, 3 }));
    // drafts was retitled Outbox, so a title score remembered alongside the shared app name must
    // not survive the change.
    EXPECT_EQ(filter.matchIndices(windows, { .query = QStringLiteral("drafts") }), QList<qsizetype>());
}

TEST_F(RankedFilter, ManyMatchesKeepInputOrderWithinEachScore)
{
    QList<TabWindowItem> windows;
    QStringList exact, prefix, substring;
    // Every third window gets an exact title, a prefix title or a substring title in turn, giving
    // 100 windows at each of three scores.
    for (int i = 0; i < 300; ++i) {
        const QString id = QString::number(i);
        const QString title = i % 3 == 0 ? QStringLiteral("ab")
            : i % 3 == 1                 ? QStringLiteral("abc")
                                         : QStringLiteral("x ab");
        windows.append(window({ .id = id, .pid = i, .appName = QStringLiteral("App"), .title = title }));
        (i % 3 == 0 ? exact : i % 3 == 1 ? prefix : substring).append(id);
    }
    // The expected order is all exact matches in input order, then all prefixes, then all
    // substrings, so ties must stay stable even at this size.
    EXPECT_EQ(join(ranked(windows, QStringLiteral("ab"))), join(exact + prefix + substring));
}

// What filtering means, worked out the slow way: each text of each window scored on its own, the
// best kept, best first and ties in input order.
QList<qsizetype> rankedOneByOne(const QList<TabWindowItem> &windows, const QString &query)
{
    // Pairs of best score and input position.
    std::vector<std::pair<int, qsizetype>> scored;
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const TabWindowItem &w = windows[i];
        std::optional<int> best;
        const auto consider = [&best](std::optional<int> score) {
            // Keeps the highest score seen, ignoring fields that did not match.
            if (score && (!best || *score > *best))
                best = score;
        };
        consider(Engine::fuzzyScore(query, w.appName));
        consider(Engine::fuzzyScore(query, w.title));
        // The joined app-and-title text is scored as a field of its own, so a query spanning both
        // names can match.
        consider(Engine::fuzzyScore(query, QString(w.appName + u' ' + w.title)));
        if (const std::optional<int> score = Engine::fuzzyScore(query, w.bundleID))
            consider(std::max(*score - 25, 1));
        if (best)
            scored.emplace_back(*best, i);
    }
    // Sorting by score alone, highest first, with stable_sort keeps tied windows in input order.
    std::stable_sort(scored.begin(), scored.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<qsizetype> result;
    for (const auto &entry : scored)
        result.append(entry.second);
    return result;
}

// A filter kept while the user types and deletes must rank exactly as scoring every text anew
// would, whatever it remembers or skips between keystrokes. The texts mix plain ASCII with
// characters that fold to several units or to none, characters that join the space before them
// into one character, short application names (whose joined text can outscore a long title's
// prefix) and texts past the length bound.
TEST_F(RankedFilter, TypingRanksAsScoringEachTextAnew)
{
    const QStringList apps = { QStringLiteral("A"), QStringLiteral("Qt"), QStringLiteral("Terminal"),
        QStringLiteral("Kate"), QString(), QStringLiteral("  Pad  "), QStringLiteral("Straße"),
        QStringLiteral("Cal\u0600"), QStringLiteral("Réport"), QStringLiteral("Notes") };
    const QStringList titles = { QStringLiteral("re") + QString(120, u'x'), QStringLiteral("re") + QString(99, u'x'),
        QStringLiteral("report draft.odt"), QStringLiteral("Re: budget review"), QStringLiteral("Maß und Masse"),
        QStringLiteral("\u0301report"), QStringLiteral("\u200Dreport"), QStringLiteral("\u093Ereport"),
        QStringLiteral("résumé – draft"), QStringLiteral("x-report_y"), QStringLiteral("ﬁle report"),
        QStringLiteral("İstanbul raporu"), QString(300, u'r') + QStringLiteral("eport"), QString() };
    const QStringList bundles
        = { QStringLiteral("org.example.report"), QString(), QStringLiteral("com.example.notes") };
    QList<TabWindowItem> windows;
    // 10 apps × 14 titles gives 140 windows; the bundle cycles through the three entries by
    // position, so one app's windows get differing bundles.
    for (const QString &app : apps) {
        for (const QString &title : titles) {
            windows.append(window({ .id = QString::number(windows.size()),
                .pid = qint32(windows.size()),
                .appName = app,
                .bundleID = bundles[windows.size() % bundles.size()],
                .title = title }));
        }
    }

    const QStringList typed = { QStringLiteral("report draft"), QStringLiteral("resume"), QStringLiteral("strasse"),
        QStringLiteral("a re"), QStringLiteral("file"), QStringLiteral("istanbul"), QStringLiteral("rrrr"),
        QStringLiteral("notes report"), QStringLiteral("pad"), QStringLiteral("x-r"), QStringLiteral("cal\u0600 r"),
        QStringLiteral("qt re"), QStringLiteral("draft report") };
    Engine::WindowFilter filter;
    for (const QString &text : typed) {
        // Type it key by key, then delete it again.
        QStringList keystrokes;
        // For "pad" the queries are p, pa, pad, pa, p, so both growing and shrinking queries are
        // tried against the same filter.
        for (qsizetype length = 1; length <= text.size(); ++length)
            keystrokes.append(text.left(length));
        for (qsizetype length = text.size() - 1; length >= 1; --length)
            keystrokes.append(text.left(length));
        for (const QString &query : keystrokes) {
            // ASSERT stops at the first disagreement, so one failure does not flood the output
            // with every later keystroke.
            ASSERT_EQ(filter.matchIndices(windows, { .query = query }), rankedOneByOne(windows, query))
                << query.toStdString();
        }
    }
}

TEST(ApplyMRUOrder, FallsBackThroughEachRule)
{
    // Without ranks, as the first case shows, windows of the active app come first, then windows
    // that are not minimized, then lower earlier lastFocusedOrder values, then input order. w4
    // follows w3 because it is minimized, despite its lower order, and w2 comes before w5 on a tie
    // of 3 because it is earlier in the input.
    const QList<TabWindowItem> windows = {
        window({ .id = QStringLiteral("w0"), .pid = 10, .lastFocusedOrder = 5 }),
        window({ .id = QStringLiteral("w1"), .pid = 20, .isMinimized = true, .lastFocusedOrder = 0 }),
        window({ .id = QStringLiteral("w2"), .pid = 20, .lastFocusedOrder = 3 }),
        window({ .id = QStringLiteral("w3"), .pid = 30, .isActiveApp = true, .lastFocusedOrder = 9 }),
        window(
            { .id = QStringLiteral("w4"), .pid = 30, .isMinimized = true, .isActiveApp = true, .lastFocusedOrder = 1 }),
        window({ .id = QStringLiteral("w5"), .pid = 10, .lastFocusedOrder = 3 }),
    };
    const struct
    {
        const char *name;
        QStringList windowIDs;
        QList<qint32> pids;
        const char *expected;
    } cases[] = {
        { "no ranks: active app, not minimized, previous order, input order", {}, {}, "w3, w4, w2, w5, w0, w1" },
        { "window ranks first", { QStringLiteral("w1"), QStringLiteral("w0") }, {}, "w1, w0, w3, w4, w2, w5" },
        { "then pid ranks", { QStringLiteral("w5") }, { 20, 10 }, "w5, w2, w1, w0, w3, w4" },
        { "first occurrence of a repeated id",
            { QStringLiteral("w2"), QStringLiteral("w0"), QStringLiteral("w2"), QStringLiteral("w2") }, {},
            "w2, w0, w3, w4, w5, w1" },
        { "first occurrence of a repeated pid", {}, { 10, 20, 10 }, "w5, w0, w2, w1, w3, w4" },
        { "unknown ids rank last", { QStringLiteral("gone"), QStringLiteral("w4") }, { 99 }, "w4, w3, w2, w5, w0, w1" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<TabWindowItem> ordered = Engine::applyMRUOrder(windows, c.windowIDs, c.pids);
        EXPECT_EQ(join(ids(ordered)), c.expected);
        // The result's lastFocusedOrder is renumbered to each window's new position, from 0
        // upwards.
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
    // Forty windows identical in every sort key must come back in input order, which a sort that
    // is not stable could break.
    EXPECT_EQ(ids(Engine::applyMRUOrder(windows, {}, {})), expected);
}

TEST(Deduplicate, FoldsSightingsOfTheSameWindowNumber)
{
    const QList<TabWindowItem> windows = {
        window({ .windowNumber = 42,
            .pid = 7,
            .appName = QStringLiteral("Editor"),
            .title = QStringLiteral(" notes "),
            .bounds = QRectF(0, 0, 100, 100),
            .screenIndex = 2,
            .lastFocusedOrder = 4 }),
        window({ .windowNumber = 43, .pid = 7, .title = QStringLiteral("other"), .bounds = QRectF(0, 0, 100, 100) }),
        window({ .windowNumber = 42,
            .pid = 9,
            .bundleID = QStringLiteral("com.example.editor"),
            .title = QStringLiteral("  notes.txt — Editor\n"),
            .bounds = QRectF(5, 5, 200, 120),
            .isMinimized = true,
            .screenIndex = 1,
            .lastFocusedOrder = 2,
            .axWindowIndex = 0 }),
    };
    // The two sightings of number 42 fold into the first's position. The expected record shows a
    // trimmed longer title, the lower lastFocusedOrder, empty fields filled from the other
    // sighting, and the minimized flag set. Number 43 survives alone with the id cg-43.
    const QList<TabWindowItem> result = Engine::deduplicate(windows);
    ASSERT_EQ(result.size(), 2);
    const TabWindowItem expected({ .windowNumber = 42,
        .pid = 7,
        .appName = QStringLiteral("Editor"),
        .bundleID = QStringLiteral("com.example.editor"),
        .title = QStringLiteral("notes.txt — Editor"),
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
        { "same title ignoring case and blanks, frames agree",
            { .pid = 5, .title = QStringLiteral("Report"), .bounds = frame },
            { .pid = 5, .title = QStringLiteral(" report\n"), .bounds = frame, .axWindowIndex = 1 }, true },
        { "different titles, frames agree", { .pid = 5, .title = QStringLiteral("Report"), .bounds = frame },
            { .pid = 5, .title = QStringLiteral("Budget"), .bounds = frame, .axWindowIndex = 1 }, false },
        { "one title empty, frames agree", { .pid = 5, .title = QStringLiteral("Report"), .bounds = frame },
            { .pid = 5, .bounds = frame, .axWindowIndex = 1 }, true },
        { "same title, frames far apart", { .pid = 5, .title = QStringLiteral("Report"), .bounds = frame },
            { .pid = 5, .title = QStringLiteral("Report"), .bounds = QRectF(900, 0, 300, 300), .axWindowIndex = 1 },
            false },
        { "same title, minimized without a frame", { .pid = 5, .title = QStringLiteral("Report"), .bounds = frame },
            { .pid = 5, .title = QStringLiteral("Report"), .isMinimized = true, .axWindowIndex = 1 }, true },
        { "empty frames never agree", { .pid = 5 }, { .pid = 5, .axWindowIndex = 1 }, false },
        { "different pids", { .pid = 5, .title = QStringLiteral("Report"), .bounds = frame },
            { .pid = 6, .title = QStringLiteral("Report"), .bounds = frame }, false },
        { "two different window numbers",
            { .windowNumber = 1, .pid = 5, .title = QStringLiteral("Report"), .bounds = frame },
            { .windowNumber = 2, .pid = 5, .title = QStringLiteral("Report"), .bounds = frame }, false },
        { "window number against an accessibility sighting",
            { .pid = 5, .title = QStringLiteral("Report"), .bounds = frame, .axWindowIndex = 3 },
            { .windowNumber = 2, .pid = 5, .title = QStringLiteral("Report"), .bounds = frame }, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TabWindowItem first(c.first);
        const TabWindowItem second(c.second);
        const QList<TabWindowItem> result = Engine::deduplicate({ first, second });
        EXPECT_EQ(result.size(), c.merged ? 1 : 2);
        // findMatchingIndex must agree with deduplicate on every row, since deduplicate is
        // expected to fold exactly as that lookup dictates.
        EXPECT_EQ(Engine::findMatchingIndex(second, { first }), c.merged ? std::optional<qsizetype>(0) : std::nullopt);
    }
}

TEST(Deduplicate, KeepsFirstSightingPositionAndMatchesFirstEntry)
{
    const QRectF frame(0, 0, 500, 400);
    const TabWindowItem a({ .windowNumber = 1, .pid = 5, .title = QStringLiteral("A"), .bounds = frame });
    const TabWindowItem b({ .windowNumber = 2, .pid = 6, .title = QStringLiteral("B"), .bounds = frame });
    const TabWindowItem axA(
        { .pid = 5, .title = QStringLiteral("a"), .bounds = frame.translated(3, 3), .axWindowIndex = 0 });
    const TabWindowItem axB({ .pid = 6, .title = QStringLiteral("B"), .bounds = frame, .axWindowIndex = 0 });
    // axA comes first, so the merged record stays at position 0, takes cg-1 from the numbered
    // sighting and keeps axA's index and bounds. axB folds into b.
    const QList<TabWindowItem> result = Engine::deduplicate({ axA, b, a, axB });
    ASSERT_EQ(result.size(), 2);
    EXPECT_EQ(result[0].id, u"cg-1") << "the merged record takes the window number's id";
    EXPECT_EQ(result[0].axWindowIndex, 0);
    EXPECT_EQ(result[0].bounds, frame.translated(3, 3));
    EXPECT_EQ(result[1].id, u"cg-2");

    // The first of several candidates wins.
    const TabWindowItem probe({ .pid = 5, .bounds = frame, .axWindowIndex = 9 });
    // probe has pid 5 and no title, so both a (index 1) and axA (index 2) could match; the earlier
    // one wins.
    EXPECT_EQ(Engine::findMatchingIndex(probe, { b, a, axA }), 1);
}

// Deduplication looks a window up by number and by process instead of scanning everything kept
// so far; it must still fold exactly as the scan does (findMatchingIndex over the result, first
// match wins). Random lists with few processes, shared titles and frames, windows seen with and
// without numbers, some minimized.
TEST(Deduplicate, FoldsAsAScanOfEverythingKeptSoFar)
{
    // A fixed seed makes every round reproducible, and the round number in the failure message
    // finds the input again.
    std::mt19937 random(20261213);
    // Returns a value in [0, n); the modulo bias does not matter here.
    const auto below = [&](int n) { return int(random() % unsigned(n)); };
    for (int round = 0; round < 200; ++round) {
        QList<TabWindowItem> windows;
        const int count = 1 + below(60);
        for (int i = 0; i < count; ++i) {
            windows.append(TabWindowItem({
                .windowNumber = below(3) == 0 ? 0u : quint32(1 + below(25)),
                .pid = 100 + below(3),
                .title = below(4) == 0 ? QString() : QStringLiteral("Window %1").arg(below(6)),
                .bounds = QRectF(20 * below(3), 20 * below(3), 400 + below(2), 300),
                .isMinimized = below(5) == 0,
                .axWindowIndex = below(2) == 0 ? std::nullopt : std::optional<int>(below(4)),
            }));
        }
        QList<TabWindowItem> scanned;
        for (const TabWindowItem &window : std::as_const(windows)) {
            // The reference folds each window into the first matching record kept so far,
            // otherwise appends it, which is the behaviour deduplicate's lookups must reproduce.
            if (const auto match = Engine::findMatchingIndex(window, scanned))
                scanned[*match] = Engine::merge(scanned[*match], window);
            else
                scanned.append(window);
        }
        ASSERT_EQ(Engine::deduplicate(windows), scanned) << "round " << round;
    }
}

TEST(Merge, PrefersExistingValuesAndFillsGaps)
{
    const TabWindowItem existing({ .id = QStringLiteral("ax-custom"),
        .pid = 5,
        .appName = QString(),
        .bundleID = QStringLiteral("com.example.a"),
        .title = QStringLiteral("Longer title"),
        .bounds = QRectF(0, 0, 0, 0),
        .isHidden = true,
        .screenIndex = 3,
        .lastFocusedOrder = 1 });
    const TabWindowItem incoming({ .pid = 6,
        .appName = QStringLiteral("App"),
        .bundleID = QStringLiteral("com.example.b"),
        .title = QStringLiteral("Short"),
        .bounds = QRectF(10, 10, 300, 200),
        .isActiveApp = true,
        .screenIndex = 1,
        .lastFocusedOrder = 8,
        .axWindowIndex = 4 });
    // The expected record keeps existing's id, pid, bundle, longer title, hidden flag and
    // lastFocusedOrder. It fills the empty app name and the zero-size bounds from incoming, sets
    // isActiveApp, and takes screenIndex and axWindowIndex from incoming.
    const TabWindowItem merged = Engine::merge(existing, incoming);
    const TabWindowItem expected({ .id = QStringLiteral("ax-custom"),
        .pid = 5,
        .appName = QStringLiteral("App"),
        .bundleID = QStringLiteral("com.example.a"),
        .title = QStringLiteral("Longer title"),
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
    const TabWindowItem existing({ .pid = 1, .title = QStringLiteral("Paris") });
    const TabWindowItem incoming({ .pid = 1, .title = QStringLiteral("🇫🇷🇩🇪🇹🇷🇯🇵") });
    // The flags string has more UTF-16 units than "Paris" but fewer characters, so the existing
    // title is kept.
    EXPECT_EQ(Engine::merge(existing, incoming).title, u"Paris");
    const TabWindowItem equalLength({ .pid = 1, .title = QStringLiteral("  Lyon ") });
    // "Nice" and the trimmed "Lyon" are both four characters long; on a tie the existing title
    // stays.
    EXPECT_EQ(Engine::merge(TabWindowItem({ .pid = 1, .title = QStringLiteral("Nice") }), equalLength).title, u"Nice");
    // A blank existing title trims to empty and loses; the winning title is stored trimmed.
    EXPECT_EQ(Engine::merge(TabWindowItem({ .pid = 1, .title = QStringLiteral("  ") }), equalLength).title, u"Lyon");
}

TEST(GroupByApp, GroupsByPidInOrderOfFirstAppearance)
{
    const QList<TabWindowItem> windows = {
        window({ .id = QStringLiteral("a1"),
            .pid = 2,
            .appName = QStringLiteral("Alpha"),
            .bundleID = QStringLiteral("com.example.alpha") }),
        window({ .id = QStringLiteral("b1"),
            .pid = 1,
            .appName = QStringLiteral("Beta"),
            .bundleID = QStringLiteral("com.example.beta") }),
        window({ .id = QStringLiteral("a2"),
            .pid = 2,
            .appName = QStringLiteral("Alpha renamed"),
            .bundleID = QStringLiteral("other") }),
        window({ .id = QStringLiteral("c1"), .pid = 3, .appName = QStringLiteral("Gamma") }),
        window({ .id = QStringLiteral("b2"),
            .pid = 1,
            .appName = QStringLiteral("Beta"),
            .bundleID = QStringLiteral("com.example.beta") }),
    };
    // Groups follow each pid's first appearance. A group's name and bundle come from its first
    // window, which is why a2's other values are ignored. The group id is bundle, dash, pid, so an
    // empty bundle gives "-3".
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
    // The cycle is allWindows → activeAppOnly → activeScreenOnly → allWindows, and
    // includeMinimized, which is outside the cycle, steps into activeAppOnly.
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
        // Each coordinate is compared with EXPECT_DOUBLE_EQ, which allows a few ulps of rounding
        // where a plain QRectF comparison would demand exact equality.
        EXPECT_DOUBLE_EQ(frame.x(), c.expected.x());
        EXPECT_DOUBLE_EQ(frame.y(), c.expected.y());
        EXPECT_DOUBLE_EQ(frame.width(), c.expected.width());
        EXPECT_DOUBLE_EQ(frame.height(), c.expected.height());
    }
}

} // namespace
