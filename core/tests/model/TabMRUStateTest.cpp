/*
 * Tests for TabMRUState, which holds two most-recent-first lists: window ids and application pids.
 * The record tests check that a focus moves the id and pid to the front and removes every earlier
 * copy of them, and that the lists are capped at 120 ids and 60 pids. The other tests check that
 * limited keeps the front entries, that equality compares both lists in order, and that JSON
 * decoding accepts only an object whose two arrays have the right element types. PrintTo and the
 * small list builders let whole states be compared and printed readably when an expectation fails.
 */
#include "core/model/TabMRUState.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace swivra;

// Readable failure messages (found by argument-dependent lookup, hence outside the namespace).
void PrintTo(const TabMRUState &state, std::ostream *os)
{
    *os << '[' << state.windowIDs.join(u',').toStdString() << "] pids";
    // For ids cg-1, cg-2 and pids 10, 20 this prints "[cg-1,cg-2] pids 10 20".
    for (qint32 pid : state.appPIDs)
        *os << ' ' << pid;
}

namespace {

// Converts Latin-1 literals so that the test tables can spell id lists compactly.
QStringList ids(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *name : names)
        list.append(QString::fromLatin1(name));
    return list;
}

// Yields cg-0 … cg-(count−1), so index 0 sits at the front, the most recent end; with 120 entries
// the last one is cg-119.
QStringList numberedIDs(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(QStringLiteral("cg-%1").arg(i));
    return list;
}

// Yields 1000 … 1000+count−1; with 60 entries the back is 1059.
QList<qint32> numberedPIDs(int count)
{
    QList<qint32> list;
    for (int i = 0; i < count; ++i)
        list.append(1000 + i);
    return list;
}

// Each case copies a starting state, records one focus and compares the whole result, so any stray
// change to either list fails the case.
TEST(TabMRUStateRecord, MovesWindowAndApplicationToTheFront)
{
    struct Case
    {
        const char *name;
        TabMRUState before;
        std::optional<QString> windowID;
        qint32 pid;
        TabMRUState after;
    };
    // In "every duplicate removed", recording cg-2 removes both copies of cg-2 and leaves the two
    // unrelated cg-1 copies in place, giving cg-2, cg-1, cg-1. Pid 10 appears twice before and
    // once after. A missing or empty window id leaves the id list alone but still moves the pid to
    // the front.
    const Case cases[] = {
        { "into the empty state", {}, QStringLiteral("cg-1"), 10, { ids({ "cg-1" }), { 10 } } },
        { "already at the front", { ids({ "cg-1", "cg-2" }), { 10, 20 } }, QStringLiteral("cg-1"), 10,
            { ids({ "cg-1", "cg-2" }), { 10, 20 } } },
        { "from the middle", { ids({ "cg-1", "cg-2", "cg-3" }), { 10, 20, 30 } }, QStringLiteral("cg-2"), 30,
            { ids({ "cg-2", "cg-1", "cg-3" }), { 30, 10, 20 } } },
        { "every duplicate removed", { ids({ "cg-1", "cg-2", "cg-1", "cg-2" }), { 10, 20, 10 } },
            QStringLiteral("cg-2"), 10, { ids({ "cg-2", "cg-1", "cg-1" }), { 10, 20 } } },
        { "no window id", { ids({ "cg-1" }), { 10 } }, std::nullopt, 20, { ids({ "cg-1" }), { 20, 10 } } },
        { "empty window id", { ids({ "cg-1" }), { 10 } }, QString(), 20, { ids({ "cg-1" }), { 20, 10 } } },
        { "negative pid", { {}, { 10 } }, QStringLiteral("ax-5-0-9"), -1, { ids({ "ax-5-0-9" }), { -1, 10 } } },
    };
    for (const Case &c : cases) {
        // Labels failures with the case name, because the loop body is shared by every case.
        SCOPED_TRACE(c.name);
        TabMRUState state = c.before;
        state.record(c.windowID, c.pid);
        EXPECT_EQ(state, c.after);
    }
}

// Worked numbers: the ids are cg-0…cg-119 and the pids 1000…1059. Recording cg-new and pid 7
// pushes cg-119 and 1059 off the back, so the backs become cg-118 and 1058.
TEST(TabMRUStateRecord, KeepsTheCaps)
{
    TabMRUState full { numberedIDs(120), numberedPIDs(60) };
    full.record(QStringLiteral("cg-new"), 7);
    ASSERT_EQ(full.windowIDs.size(), 120);
    ASSERT_EQ(full.appPIDs.size(), 60);
    EXPECT_EQ(full.windowIDs.front(), u"cg-new");
    EXPECT_EQ(full.windowIDs.back(), u"cg-118") << "the oldest id is dropped";
    EXPECT_EQ(full.appPIDs.front(), 7);
    EXPECT_EQ(full.appPIDs.back(), 1058) << "the oldest pid is dropped";

    // Recording an id that is already listed frees no room and drops nothing else.
    TabMRUState again { numberedIDs(120), numberedPIDs(60) };
    // cg-119 moves from the back to the front, so the size stays at 120 and cg-118 becomes the
    // last id.
    again.record(QStringLiteral("cg-119"), 1059);
    EXPECT_EQ(again.windowIDs.size(), 120);
    EXPECT_EQ(again.windowIDs.back(), u"cg-118");
    EXPECT_EQ(again.appPIDs.back(), 1058);

    // A state that came from a file with more entries than the caps is cut back by the next focus.
    TabMRUState oversized { numberedIDs(150), numberedPIDs(70) };
    // Recording only a pid still trims the pid list from 70 to 60, while the 150 ids stay until a
    // later call records an id.
    oversized.record(std::nullopt, 1);
    EXPECT_EQ(oversized.windowIDs.size(), 150) << "no window id recorded, ids untouched";
    EXPECT_EQ(oversized.appPIDs.size(), 60);
    oversized.record(QStringLiteral("cg-0"), 1);
    EXPECT_EQ(oversized.windowIDs.size(), 120);
}

// The caps cut from the back, so the 120 most recent ids and the 60 most recent pids survive; a
// state already under the caps comes back equal.
TEST(TabMRUStateRecord, LimitedKeepsTheFirstEntries)
{
    const TabMRUState state { numberedIDs(150), numberedPIDs(70) };
    const TabMRUState limited = state.limited();
    EXPECT_EQ(limited.windowIDs, numberedIDs(120));
    EXPECT_EQ(limited.appPIDs, numberedPIDs(60));
    const TabMRUState small { ids({ "cg-1" }), { 1 } };
    EXPECT_EQ(small.limited(), small);
}

TEST(TabMRUStateEquality, ComparesBothListsInOrder)
{
    const TabMRUState base { ids({ "cg-1", "cg-2" }), { 1, 2 } };
    EXPECT_EQ(base, (TabMRUState { ids({ "cg-1", "cg-2" }), { 1, 2 } }));
    EXPECT_NE(base, (TabMRUState { ids({ "cg-2", "cg-1" }), { 1, 2 } }));
    EXPECT_NE(base, (TabMRUState { ids({ "cg-1", "cg-2" }), { 2, 1 } }));
    EXPECT_NE(base, (TabMRUState { ids({ "cg-1" }), { 1, 2 } }));
    // A default-constructed state compares equal to one built from two empty lists.
    EXPECT_EQ(TabMRUState(), (TabMRUState { {}, {} }));
}

// A parse error fails the calling test but decoding still runs. Both objects and arrays are passed
// through, so that a top-level array reaches tabMRUStateFromJson and can be shown to be rejected.
std::optional<TabMRUState> decode(const char *json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return tabMRUStateFromJson(document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array()));
}

TEST(TabMRUStateJson, DecodesBothRequiredKeys)
{
    struct Case
    {
        const char *json;
        std::optional<TabMRUState> expected;
    };
    // Extra keys and key order are ignored. 42.0 is accepted because it is integral. 1.5, values
    // outside the qint32 range (2147483648, -2147483649, 1e300), strings and booleans each reject
    // the whole document rather than being skipped.
    const Case cases[] = {
        { R"({"windowIDs":[],"appPIDs":[]})", TabMRUState() },
        { R"({"windowIDs":["cg-1","ax-2-0-7"],"appPIDs":[2,1]})",
            TabMRUState { ids({ "cg-1", "ax-2-0-7" }), { 2, 1 } } },
        // Duplicates are kept as stored; the ranking takes the first occurrence.
        { R"({"windowIDs":["cg-1","cg-1"],"appPIDs":[3,3]})", TabMRUState { ids({ "cg-1", "cg-1" }), { 3, 3 } } },
        { R"({"appPIDs":[-1, 2147483647, -2147483648],"windowIDs":[""],"extra":true})",
            TabMRUState { ids({ "" }), { -1, 2147483647, -2147483648 } } },
        { R"({"windowIDs":[],"appPIDs":[42.0]})", TabMRUState { {}, { 42 } } },
        // Either key missing, null or of the wrong type rejects the whole document.
        { R"({"windowIDs":["cg-1"]})", std::nullopt },
        { R"({"appPIDs":[1]})", std::nullopt },
        { R"({})", std::nullopt },
        { R"({"windowIDs":null,"appPIDs":[]})", std::nullopt },
        { R"({"windowIDs":"cg-1","appPIDs":[]})", std::nullopt },
        { R"({"windowIDs":[],"appPIDs":{}})", std::nullopt },
        { R"({"windowIDs":[1],"appPIDs":[]})", std::nullopt },
        { R"({"windowIDs":["cg-1",null],"appPIDs":[]})", std::nullopt },
        { R"({"windowIDs":[],"appPIDs":["1"]})", std::nullopt },
        { R"({"windowIDs":[],"appPIDs":[1.5]})", std::nullopt },
        { R"({"windowIDs":[],"appPIDs":[2147483648]})", std::nullopt },
        { R"({"windowIDs":[],"appPIDs":[-2147483649]})", std::nullopt },
        { R"({"windowIDs":[],"appPIDs":[1e300]})", std::nullopt },
        { R"({"windowIDs":[],"appPIDs":[true]})", std::nullopt },
        { R"([["cg-1"],[1]])", std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(decode(c.json), c.expected);
    }
}

TEST(TabMRUStateJson, RoundTrips)
{
    const TabMRUState state { ids({ "cg-9", "ax-300-0--42", "cg-9", "ünïcödé" }), { 300, -5, 300 } };
    const QJsonObject json = toJson(state);
    // QJsonObject::keys is sorted, which is why appPIDs comes first; the check also shows that
    // toJson writes exactly these two keys.
    EXPECT_EQ(json.keys(), ids({ "appPIDs", "windowIDs" }));
    // Duplicates, negative pids and non-ASCII ids all survive the round trip unchanged.
    EXPECT_EQ(tabMRUStateFromJson(json), state);
}

} // namespace
