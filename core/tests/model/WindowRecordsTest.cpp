/*
 * Tests pin down the window record value types: how a TabWindowItem forms its id, the display
 * values derived from its fields, equality and hashing, and JSON encoding and strict decoding.
 * They also cover AppWindowGroup identity, the WindowScopeFilter and DockEdge helpers, and
 * DockHoverTarget. Most tests start from sampleWindow and change one thing, or walk a table of
 * cases labelled with SCOPED_TRACE. Equality compares geometry exactly while hashing rounds it, so
 * several tests check that two unequal records still share a hash.
 */
#include "core/model/AppWindowGroup.h"
#include "core/model/DockHoverTarget.h"
#include "core/model/TabWindowItem.h"
#include "core/model/WindowScopeFilter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace swivra;

namespace {

// Sets every field but id, with fractional and negative bounds, so the constructor forms the id
// from windowNumber (the "cg-4711" checked below).
TabWindowItem sampleWindow()
{
    return TabWindowItem({
        .windowNumber = 4711,
        .pid = 300,
        .appName = QStringLiteral("Editor"),
        .bundleID = QStringLiteral("com.example.editor"),
        .title = QStringLiteral("notes.txt"),
        .bounds = QRectF(10.25, -20.5, 1440, 900),
        .isMinimized = true,
        .isHidden = false,
        .isActiveApp = true,
        .screenIndex = 1,
        .lastFocusedOrder = 7,
        .axWindowIndex = 2,
    });
}

TEST(TabWindowItemIdentity, FormsIDFromWhatIsKnown)
{
    const QString title = QStringLiteral("Quarterly report");
    // Expected tail of an "ax-" id: the title's qHash widened to qint64 and printed in decimal.
    const QString titleHash = QString::number(static_cast<qint64>(qHash(title)));
    struct Case
    {
        const char *name;
        TabWindowItemFields fields;
        QString expected;
    };
    // The cases fix the precedence. A given id is kept. Otherwise a window number yields
    // "cg-<number>". Without one, the id is "ax-<pid>-<axWindowIndex, or 0 when absent>-<title
    // hash>", so pid -4 gives "ax--4-0-…". The largest 32-bit number prints unsigned.
    const Case cases[] = {
        { "given id kept", { .id = QStringLiteral("custom"), .windowNumber = 4711 }, QStringLiteral("custom") },
        { "window number", { .windowNumber = 4711, .pid = 300, .title = title }, QStringLiteral("cg-4711") },
        { "largest window number", { .windowNumber = 4294967295u }, QStringLiteral("cg-4294967295") },
        { "accessibility only, no index", { .pid = 300, .title = title }, QStringLiteral("ax-300-0-") + titleHash },
        { "accessibility index", { .pid = 300, .title = title, .axWindowIndex = 3 },
            QStringLiteral("ax-300-3-") + titleHash },
        { "negative pid", { .pid = -4, .title = title }, QStringLiteral("ax--4-0-") + titleHash },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TabWindowItem(c.fields).id, c.expected);
    }
}

TEST(TabWindowItemIdentity, WithFocusOrderChangesOnlyTheOrder)
{
    const TabWindowItem original = sampleWindow();
    const TabWindowItem reordered = original.withFocusOrder(42);
    EXPECT_EQ(reordered.lastFocusedOrder, 42);
    TabWindowItem expected = original;
    expected.lastFocusedOrder = 42;
    EXPECT_EQ(reordered, expected);

    // A record whose id was cleared gets one again.
    TabWindowItem cleared = original;
    // Clearing the id shows that withFocusOrder forms the id again from the remaining fields
    // instead of copying the empty one.
    cleared.id.clear();
    EXPECT_EQ(cleared.withFocusOrder(1).id, u"cg-4711");
}

TEST(TabWindowItemDerived, DisplayTitle)
{
    // displayTitle trims Unicode whitespace too (no-break space U+00A0, em space U+2003). When
    // nothing is left it falls back to appName, which is "Editor" in sampleWindow.
    const struct
    {
        QString title;
        QString expected;
    } cases[] = {
        { QStringLiteral("  notes.txt \n"), QStringLiteral("notes.txt") },
        { QStringLiteral(" \n\t \r\n"), QStringLiteral("Editor") },
        { QString(), QStringLiteral("Editor") },
        { QStringLiteral("\u00a0Draft\u2003"), QStringLiteral("Draft") },
    };
    for (const auto &c : cases) {
        TabWindowItem window = sampleWindow();
        window.title = c.title;
        EXPECT_EQ(window.displayTitle(), c.expected) << c.title.toStdString();
    }
}

TEST(TabWindowItemDerived, SizeSummaryAndAspectRatio)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // sizeSummary rounds each side to the nearest integer (1439.6×899.5 gives "1440×900", 0.5
    // gives 1) and shows "—" when a rounded side is 0 or a side is negative, NaN or infinite.
    // aspectRatio falls back to 1.6 for small or invalid sizes (10×10 falls back, 10.5×10.5 gives
    // 1.0). Otherwise it clamps into [0.75, 2.4]: 3000/500 = 6 gives 2.4, 300/1000 = 0.3 gives
    // 0.75, and an infinite width gives 2.4.
    const struct
    {
        double width;
        double height;
        const char16_t *summary;
        double ratio;
    } cases[] = {
        { 0.4, 500, u"—", 1.6 },
        { 1439.6, 899.5, u"1440×900", 1439.6 / 899.5 },
        { 0.5, 10, u"1×10", 1.6 },
        { 3000, 500, u"3000×500", 2.4 },
        { 300, 1000, u"300×1000", 0.75 },
        { 8, 600, u"8×600", 1.6 },
        { 10, 10, u"10×10", 1.6 },
        { 10.5, 10.5, u"11×11", 1.0 },
        { -800, 600, u"—", 1.6 },
        { 0, 0, u"—", 1.6 },
        { nan, 600, u"—", 1.6 },
        { infinity, 600, u"—", 2.4 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        TabWindowItem window = sampleWindow();
        window.bounds = QRectF(0, 0, c.width, c.height);
        EXPECT_EQ(window.sizeSummary(), QStringView(c.summary));
        EXPECT_DOUBLE_EQ(window.aspectRatio(), c.ratio);
    }
}

TEST(TabWindowItemEquality, ComparesBoundsExactlyAndHashesThemRounded)
{
    const TabWindowItem a = sampleWindow();
    TabWindowItem nudged = a;
    // x moves from 10.25 to 10.45. The records are unequal, yet both round to 10, so the hashes
    // match.
    nudged.bounds.moveLeft(a.bounds.x() + 0.2);
    EXPECT_NE(a, nudged);
    EXPECT_EQ(qHash(a), qHash(nudged)) << "components are rounded before hashing";

    // Far below what QRectF's fuzzy comparison notices.
    TabWindowItem tiny = a;
    tiny.bounds.setWidth(a.bounds.width() * (1 + 1e-14));
    EXPECT_NE(a, tiny);

    TabWindowItem moved = a;
    // 10.25 + 1 = 11.25 rounds to 11, so this hash must differ.
    moved.bounds.moveLeft(a.bounds.x() + 1);
    EXPECT_NE(qHash(a), qHash(moved));

    EXPECT_EQ(a, TabWindowItem(a));
    // Copies must agree under an explicit seed as well as the default one.
    EXPECT_EQ(qHash(a, 7), qHash(TabWindowItem(a), 7));
}

TEST(TabWindowItemEquality, EveryFieldTakesPart)
{
    const TabWindowItem base = sampleWindow();
    // Each lambda changes exactly one field of sampleWindow. The loop then requires that the
    // change shows up in both operator== and qHash.
    const std::function<void(TabWindowItem &)> changes[] = {
        [](TabWindowItem &w) { w.id = QStringLiteral("other"); },
        [](TabWindowItem &w) { w.windowNumber = 1; },
        [](TabWindowItem &w) { w.pid = 1; },
        [](TabWindowItem &w) { w.appName = QStringLiteral("Other"); },
        [](TabWindowItem &w) { w.bundleID = QStringLiteral("other"); },
        [](TabWindowItem &w) { w.title = QStringLiteral("other"); },
        [](TabWindowItem &w) { w.bounds.setHeight(901); },
        [](TabWindowItem &w) { w.isMinimized = !w.isMinimized; },
        [](TabWindowItem &w) { w.isHidden = !w.isHidden; },
        [](TabWindowItem &w) { w.isActiveApp = !w.isActiveApp; },
        [](TabWindowItem &w) { w.screenIndex = 0; },
        [](TabWindowItem &w) { w.lastFocusedOrder = 0; },
        [](TabWindowItem &w) { w.axWindowIndex.reset(); },
    };
    int field = 0;
    for (const auto &change : changes) {
        // The trace number is the index of the lambda that failed.
        SCOPED_TRACE(field++);
        TabWindowItem changed = base;
        change(changed);
        EXPECT_NE(base, changed);
        EXPECT_NE(qHash(base), qHash(changed));
    }
}

TEST(TabWindowItemEquality, AbsentAccessibilityIndexHashesApartFromZero)
{
    TabWindowItem absent = sampleWindow();
    absent.axWindowIndex.reset();
    TabWindowItem zero = absent;
    zero.axWindowIndex = 0;
    EXPECT_NE(absent, zero);
    EXPECT_NE(qHash(absent), qHash(zero));
    // With absent listed twice, a set size of 2 shows the duplicate collapses while absent and
    // zero stay distinct keys.
    EXPECT_EQ(QSet<TabWindowItem>({ absent, zero, absent }).size(), 2);
}

TEST(TabWindowItemJson, EncodesFieldNamesAndNestedBounds)
{
    const QJsonObject json = toJson(sampleWindow());
    const QStringList expectedKeys { "appName", "axWindowIndex", "bounds", "bundleID", "id", "isActiveApp", "isHidden",
        "isMinimized", "lastFocusedOrder", "pid", "screenIndex", "title", "windowNumber" };
    // QJsonObject::keys returns keys sorted, hence the alphabetical list of all 13 fields.
    EXPECT_EQ(json.keys(), expectedKeys);
    // Bounds nest as [[x, y], [width, height]].
    EXPECT_EQ(json.value("bounds").toArray(), (QJsonArray { QJsonArray { 10.25, -20.5 }, QJsonArray { 1440, 900 } }));
    EXPECT_EQ(json.value("windowNumber").toInteger(), 4711);
    EXPECT_EQ(json.value("axWindowIndex").toInt(), 2);

    TabWindowItem withoutIndex = sampleWindow();
    withoutIndex.axWindowIndex.reset();
    // An absent index is left out of the object rather than written as null.
    EXPECT_FALSE(toJson(withoutIndex).contains("axWindowIndex"));
}

TEST(TabWindowItemJson, RoundTripsThroughText)
{
    TabWindowItem withoutIndex = sampleWindow();
    withoutIndex.axWindowIndex.reset();
    // Extreme values: the largest 32-bit window number, the smallest qint32 pid, non-ASCII text
    // with quotes and a newline, very large and very small doubles, a negative screenIndex and the
    // largest int. The round trip through compact text must restore each one exactly.
    TabWindowItem extreme({ .windowNumber = 4294967295u,
        .pid = std::numeric_limits<qint32>::min(),
        .title = QStringLiteral("Ünïcødé 🎉 \"quoted\"\n"),
        .bounds = QRectF(-1e9, 0.1, 0.3, 1e-7),
        .screenIndex = -1,
        .lastFocusedOrder = std::numeric_limits<int>::max() });
    for (const TabWindowItem &original : { sampleWindow(), withoutIndex, extreme }) {
        SCOPED_TRACE(original.id.toStdString());
        const QByteArray text = QJsonDocument(toJson(original)).toJson(QJsonDocument::Compact);
        const auto decoded = tabWindowItemFromJson(QJsonDocument::fromJson(text).object());
        ASSERT_TRUE(decoded.has_value()) << text.toStdString();
        EXPECT_EQ(*decoded, original);
    }
}

TEST(TabWindowItemJson, AcceptsNullIndexAndWholeNumbersWrittenAsDecimals)
{
    QJsonObject json = toJson(sampleWindow());
    // Null must decode as an absent index, and 300.0 must count as a whole number for an integer
    // field.
    json.insert("axWindowIndex", QJsonValue::Null);
    json.insert("pid", 300.0);
    const auto decoded = tabWindowItemFromJson(json);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_FALSE(decoded->axWindowIndex.has_value());
    EXPECT_EQ(decoded->pid, 300);
}

TEST(TabWindowItemJson, RejectsMissingKeysAndWrongTypes)
{
    const QJsonObject valid = toJson(sampleWindow());
    ASSERT_TRUE(tabWindowItemFromJson(valid).has_value());

    // Every key except axWindowIndex is required, so removing any one of them must make decoding
    // fail.
    for (const QString &key : valid.keys()) {
        if (key == u"axWindowIndex")
            continue;
        QJsonObject missing = valid;
        missing.remove(key);
        EXPECT_FALSE(tabWindowItemFromJson(missing).has_value()) << "without " << key.toStdString();
    }

    const struct
    {
        const char *key;
        QJsonValue value;
    } wrong[] = {
        { "id", QJsonValue::Null },
        { "id", 4711 },
        { "windowNumber", -1 },
        { "windowNumber", 1.5 },
        { "windowNumber", 4294967296.0 },
        { "windowNumber", "4711" },
        { "pid", 2147483648.0 },
        { "pid", true },
        { "appName", QJsonArray {} },
        { "bundleID", QJsonValue::Null },
        { "title", 0 },
        { "bounds", QJsonArray { 1, 2, 3, 4 } },
        { "bounds", QJsonArray { QJsonArray { 1, 2 } } },
        { "bounds", QJsonArray { QJsonArray { 1, 2 }, QJsonArray { 3 } } },
        { "bounds", QJsonArray { QJsonArray { 1, 2 }, QJsonArray { 3, "4" } } },
        { "bounds", QJsonArray { QJsonArray { 1, 2, 0 }, QJsonArray { 3, 4 } } },
        { "bounds", QJsonObject { { "x", 1 } } },
        { "isMinimized", 0 },
        { "isHidden", "false" },
        { "isActiveApp", QJsonValue::Null },
        { "screenIndex", 0.5 },
        { "lastFocusedOrder", 1e12 },
        { "axWindowIndex", "1" },
        { "axWindowIndex", 2.5 },
    };
    for (const auto &c : wrong) {
        QJsonObject document = valid;
        document.insert(c.key, c.value);
        EXPECT_FALSE(tabWindowItemFromJson(document).has_value())
            << c.key << " = " << QJsonDocument(QJsonArray { c.value }).toJson(QJsonDocument::Compact).toStdString();
    }

    // Input that is not an object, such as an array or a bare string, is refused outright.
    EXPECT_FALSE(tabWindowItemFromJson(QJsonArray { valid }).has_value());
    EXPECT_FALSE(tabWindowItemFromJson(QJsonValue("cg-1")).has_value());
}

TEST(AppWindowGroupRecord, IdentityAndEquality)
{
    const AppWindowGroup group { .bundleID = QStringLiteral("com.example.app"),
        .appName = QStringLiteral("App"),
        .pid = 77,
        .windows = { sampleWindow() } };
    // The id is bundleID, a hyphen, then pid. With no bundleID that leaves "-5".
    EXPECT_EQ(group.id(), u"com.example.app-77");
    EXPECT_EQ((AppWindowGroup { .pid = 5 }).id(), u"-5");

    AppWindowGroup other = group;
    EXPECT_EQ(group, other);
    EXPECT_EQ(qHash(group), qHash(other));
    // Equality reaches into the contained windows, not just the group's own fields.
    other.windows.front().title = QStringLiteral("changed");
    EXPECT_NE(group, other);
    other = group;
    other.appName = QStringLiteral("Renamed");
    EXPECT_NE(group, other);
}

TEST(WindowScopeFilterCases, DataInBothLanguages)
{
    const struct
    {
        WindowScopeFilter scope;
        const char16_t *raw;
        const char16_t *symbol;
        const char16_t *english;
        const char16_t *turkish;
    } cases[] = {
        { WindowScopeFilter::allWindows, u"allWindows", u"rectangle.stack.fill", u"All Windows", u"Tüm Pencereler" },
        { WindowScopeFilter::activeAppOnly, u"activeAppOnly", u"app.badge.checkmark", u"Active App",
            u"Aktif Uygulama" },
        { WindowScopeFilter::activeScreenOnly, u"activeScreenOnly", u"display", u"Active Screen", u"Aktif Ekran" },
        { WindowScopeFilter::includeMinimized, u"includeMinimized", u"arrow.down.right.and.arrow.up.left",
            u"With Minimized", u"Küçültülenler Dahil" },
    };
    // allWindowScopeFilters must list the filters in table order, which the indexed check below
    // relies on.
    ASSERT_EQ(allWindowScopeFilters().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(QString::fromUtf16(c.raw).toStdString());
        EXPECT_EQ(allWindowScopeFilters()[i], c.scope);
        EXPECT_EQ(rawValue(c.scope), QStringView(c.raw));
        EXPECT_EQ(symbolName(c.scope), QStringView(c.symbol));
        EXPECT_EQ(title(c.scope, QuorLanguage::en), QStringView(c.english));
        EXPECT_EQ(title(c.scope, QuorLanguage::tr), QStringView(c.turkish));
        EXPECT_EQ(windowScopeFilterFromRawValue(c.raw), c.scope);
        EXPECT_EQ(toJson(c.scope), QJsonValue(QString::fromUtf16(c.raw)));
        EXPECT_EQ(windowScopeFilterFromJson(toJson(c.scope)), c.scope);
    }
    // Parsing is case-sensitive and rejects the empty string. JSON that is not a string is
    // rejected too.
    EXPECT_FALSE(windowScopeFilterFromRawValue(u"AllWindows").has_value());
    EXPECT_FALSE(windowScopeFilterFromRawValue(u"").has_value());
    EXPECT_FALSE(windowScopeFilterFromJson(QJsonValue(0)).has_value());
}

TEST(DockEdgeCases, RawValuesAndHashing)
{
    const struct
    {
        DockEdge edge;
        const char16_t *raw;
    } cases[] = { { DockEdge::bottom, u"bottom" }, { DockEdge::left, u"left" }, { DockEdge::right, u"right" } };
    ASSERT_EQ(allDockEdges().size(), std::size(cases));
    for (const auto &c : cases) {
        EXPECT_EQ(rawValue(c.edge), QStringView(c.raw));
        EXPECT_EQ(dockEdgeFromRawValue(c.raw), c.edge);
        EXPECT_EQ(dockEdgeFromJson(toJson(c.edge)), c.edge);
        // An edge hashes exactly as its raw string does under the same seed.
        EXPECT_EQ(qHash(c.edge, 3), qHash(QString::fromUtf16(c.raw), 3));
    }
    EXPECT_FALSE(dockEdgeFromRawValue(u"top").has_value());
    EXPECT_FALSE(dockEdgeFromJson(QJsonValue(true)).has_value());
}

TEST(DockHoverTargetRecord, ComparesFrameExactlyAndHashesItRounded)
{
    const DockHoverTarget target { QStringLiteral("Mail"), QStringLiteral("com.example.mail"), 412,
        QRectF(100, 4, 64, 64), DockEdge::bottom };
    DockHoverTarget nudged = target;
    // A top of 4.3 still rounds to 4, so the hashes stay equal while the frames compare unequal.
    nudged.iconFrame.moveTop(4.3);
    EXPECT_NE(target, nudged);
    EXPECT_EQ(qHash(target), qHash(nudged));

    DockHoverTarget otherEdge = target;
    otherEdge.dockEdge = DockEdge::left;
    EXPECT_NE(target, otherEdge);
    EXPECT_NE(qHash(target), qHash(otherEdge));

    // The copy collapses into the original and the other edge stays separate, giving 2.
    EXPECT_EQ(QSet<DockHoverTarget>({ target, DockHoverTarget(target), otherEdge }).size(), 2);
}

} // namespace
