/*
 * Checks SwivraConfig's defaults, its clamping of the hover delay and column count, its
 * field-by-field equality, and JSON decoding and encoding through swivraConfigFromJson and toJson.
 * Memberwise construction and clampToLimits clamp; plain assignment does not. Decoding clamps
 * numbers, but a wrong type or an unknown enumeration case rejects the whole document.
 * singleFieldChanges supplies one change per field and is shared by the equality and round-trip
 * tests, so a new field needs a new row there.
 */
#include "core/config/SwivraConfig.h"

#include "core/tests/config/ConfigPrinters.h"

#include <QJsonDocument>
#include <functional>
#include <gtest/gtest.h>

using namespace swivra;

namespace {

TEST(SwivraConfig, DefaultsAreTheDocumentedValues)
{
    const SwivraConfig config = SwivraConfig::defaultConfig();
    EXPECT_TRUE(config.enableAltTabCapture);
    EXPECT_TRUE(config.enableDockHoverPreview);
    EXPECT_EQ(config.dockHoverDelayMs, 260);
    EXPECT_EQ(config.appearanceStyle, SwitcherAppearanceStyle::titleStrip);
    EXPECT_TRUE(config.showMinimizedWindows);
    EXPECT_TRUE(config.showHiddenApps);
    EXPECT_TRUE(config.excludedBundleIDs.isEmpty());
    EXPECT_EQ(config.thumbnailQuality, ThumbnailQuality::balanced);
    EXPECT_EQ(config.maxThumbnailsPerRow, 4);
    EXPECT_TRUE(config.showNumberShortcuts);
    // Default construction equals defaultConfig, so the tests below use SwivraConfig() as the
    // defaults.
    EXPECT_EQ(config, SwivraConfig());
}

TEST(SwivraConfig, MemberwiseConstructionClampsButAssignmentDoesNot)
{
    struct Case
    {
        int delay;
        int columns;
        int clampedDelay;
        int clampedColumns;
    };
    // These rows set the limits at 80 to 1200 ms for the delay and 2 to 6 for the columns. Values
    // outside clamp to the nearest bound, so 1201 becomes 1200 and 0 becomes 2. The int extremes
    // must clamp the same way.
    const Case cases[] = {
        { 20, 1, 80, 2 },
        { 79, 0, 80, 2 },
        { 80, 2, 80, 2 },
        { 81, 3, 81, 3 },
        { 1200, 6, 1200, 6 },
        { 1201, 7, 1200, 6 },
        { 5000, 9, 1200, 6 },
        { -2147483647 - 1, -5, 80, 2 },
        { 2147483647, 2147483647, 1200, 6 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.delay << " ms, " << c.columns << " columns");
        // Construction from named fields clamps on the way in.
        const SwivraConfig constructed({ .dockHoverDelayMs = c.delay, .maxThumbnailsPerRow = c.columns });
        EXPECT_EQ(constructed.dockHoverDelayMs, c.clampedDelay);
        EXPECT_EQ(constructed.maxThumbnailsPerRow, c.clampedColumns);

        SwivraConfig assigned;
        assigned.dockHoverDelayMs = c.delay;
        assigned.maxThumbnailsPerRow = c.columns;
        EXPECT_EQ(assigned.dockHoverDelayMs, c.delay);
        EXPECT_EQ(assigned.maxThumbnailsPerRow, c.columns);
        // clampToLimits must bring an assigned config to exactly the state that memberwise
        // construction reaches.
        assigned.clampToLimits();
        EXPECT_EQ(assigned, constructed);
    }
}

TEST(SwivraConfig, MemberwiseConstructionKeepsEveryOtherField)
{
    const SwivraConfig config({
        .enableAltTabCapture = false,
        .enableDockHoverPreview = false,
        .dockHoverDelayMs = 500,
        .appearanceStyle = SwitcherAppearanceStyle::compactList,
        .showMinimizedWindows = false,
        .showHiddenApps = false,
        .excludedBundleIDs = { QStringLiteral("com.example.a") },
        .thumbnailQuality = ThumbnailQuality::crisp,
        .maxThumbnailsPerRow = 5,
        .showNumberShortcuts = false,
    });
    EXPECT_FALSE(config.enableAltTabCapture);
    EXPECT_FALSE(config.enableDockHoverPreview);
    EXPECT_EQ(config.dockHoverDelayMs, 500);
    EXPECT_EQ(config.appearanceStyle, SwitcherAppearanceStyle::compactList);
    EXPECT_FALSE(config.showMinimizedWindows);
    EXPECT_FALSE(config.showHiddenApps);
    EXPECT_EQ(config.excludedBundleIDs, QStringList { QStringLiteral("com.example.a") });
    EXPECT_EQ(config.thumbnailQuality, ThumbnailQuality::crisp);
    EXPECT_EQ(config.maxThumbnailsPerRow, 5);
    EXPECT_FALSE(config.showNumberShortcuts);
}

// One change to each field, so that equality is seen to look at all ten.
const std::vector<std::pair<const char *, std::function<void(SwivraConfig &)>>> &singleFieldChanges()
{
    // The vector is static, so it is built once and the returned reference stays valid. The
    // numeric changes (261 ms, 5 columns) lie inside the limits, so the round-trip test gets them
    // back unclamped.
    static const std::vector<std::pair<const char *, std::function<void(SwivraConfig &)>>> changes {
        { "enableAltTabCapture", [](SwivraConfig &c) { c.enableAltTabCapture = false; } },
        { "enableDockHoverPreview", [](SwivraConfig &c) { c.enableDockHoverPreview = false; } },
        { "dockHoverDelayMs", [](SwivraConfig &c) { c.dockHoverDelayMs = 261; } },
        { "appearanceStyle", [](SwivraConfig &c) { c.appearanceStyle = SwitcherAppearanceStyle::iconDock; } },
        { "showMinimizedWindows", [](SwivraConfig &c) { c.showMinimizedWindows = false; } },
        { "showHiddenApps", [](SwivraConfig &c) { c.showHiddenApps = false; } },
        { "excludedBundleIDs", [](SwivraConfig &c) { c.excludedBundleIDs = { QStringLiteral("com.example.x") }; } },
        { "thumbnailQuality", [](SwivraConfig &c) { c.thumbnailQuality = ThumbnailQuality::performance; } },
        { "maxThumbnailsPerRow", [](SwivraConfig &c) { c.maxThumbnailsPerRow = 5; } },
        { "showNumberShortcuts", [](SwivraConfig &c) { c.showNumberShortcuts = false; } },
    };
    return changes;
}

TEST(SwivraConfig, EqualityComparesEveryField)
{
    for (const auto &[field, change] : singleFieldChanges()) {
        SCOPED_TRACE(field);
        SwivraConfig changed;
        // A change to one field must make the config unequal to the defaults. The same change on
        // both sides must leave two configs equal.
        change(changed);
        EXPECT_NE(changed, SwivraConfig());
        SwivraConfig same;
        change(same);
        EXPECT_EQ(changed, same);
    }
}

// EXPECT is used rather than ASSERT because gtest's ASSERT cannot sit in a function that returns a
// value. An unparsable literal is reported, and its null document's empty object is still decoded.
std::optional<SwivraConfig> decode(const QByteArray &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    EXPECT_FALSE(document.isNull()) << json.constData();
    return swivraConfigFromJson(document.object());
}

// The defaults with one change applied, for building expected values.
SwivraConfig withChange(const std::function<void(SwivraConfig &)> &change)
{
    SwivraConfig config;
    change(config);
    return config;
}

TEST(SwivraConfigJson, MissingKeysTakeTheirDefaultsAndNumbersAreClamped)
{
    struct Case
    {
        const char *json;
        SwivraConfig expected;
    };
    // All three numeric forms below are accepted: the two big literals lie outside int yet must
    // clamp to the bounds, and 300.0 is whole, so it reads as 300. For example, 4294967298 is 2^32
    // + 2, which would become 2 if cut to 32 bits; it must give 6 instead.
    const Case cases[] = {
        { "{}", SwivraConfig() },
        { R"({"dockHoverDelayMs": 20})", withChange([](auto &c) { c.dockHoverDelayMs = 80; }) },
        { R"({"dockHoverDelayMs": 81})", withChange([](auto &c) { c.dockHoverDelayMs = 81; }) },
        { R"({"dockHoverDelayMs": 5000})", withChange([](auto &c) { c.dockHoverDelayMs = 1200; }) },
        { R"({"dockHoverDelayMs": -9223372036854775808})", withChange([](auto &c) { c.dockHoverDelayMs = 80; }) },
        { R"({"dockHoverDelayMs": 9007199254740993})", withChange([](auto &c) { c.dockHoverDelayMs = 1200; }) },
        { R"({"dockHoverDelayMs": 300.0})", withChange([](auto &c) { c.dockHoverDelayMs = 300; }) },
        { R"({"maxThumbnailsPerRow": 1})", withChange([](auto &c) { c.maxThumbnailsPerRow = 2; }) },
        { R"({"maxThumbnailsPerRow": 9})", withChange([](auto &c) { c.maxThumbnailsPerRow = 6; }) },
        { R"({"maxThumbnailsPerRow": 4294967298})", withChange([](auto &c) { c.maxThumbnailsPerRow = 6; }) },
        { R"({"appearanceStyle": "thumbnailGrid"})",
            withChange([](auto &c) { c.appearanceStyle = SwitcherAppearanceStyle::thumbnailGrid; }) },
        { R"({"thumbnailQuality": "crisp"})",
            withChange([](auto &c) { c.thumbnailQuality = ThumbnailQuality::crisp; }) },
        { R"({"excludedBundleIDs": ["com.Example.A", "", "com.example.a"]})", withChange([](auto &c) {
             // The list is kept exactly as written: letter case, an empty entry and
             // near-duplicates are neither folded nor removed.
             c.excludedBundleIDs = { QStringLiteral("com.Example.A"), QString(), QStringLiteral("com.example.a") };
         }) },
        { R"({"showHiddenApps": false, "futureSetting": {"nested": [1, 2]}, "": 0})",
            withChange([](auto &c) { c.showHiddenApps = false; }) },
        // An explicit null reads as an absent key.
        { R"({"showNumberShortcuts": null, "excludedBundleIDs": null, "dockHoverDelayMs": null})", SwivraConfig() },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(decode(c.json), c.expected);
    }
}

// 260.5 and 3.25 are rejected where 300.0 above loaded, so a fractional part counts as a bad value
// rather than something to round.
TEST(SwivraConfigJson, AWrongTypeOrUnknownCaseRejectsTheWholeDocument)
{
    // Every document also carries a valid non-default field, which must not survive.
    const char *const badFields[] = {
        R"("enableAltTabCapture": "false")",
        R"("enableDockHoverPreview": 0)",
        R"("showMinimizedWindows": [])",
        R"("showHiddenApps": {})",
        R"("showNumberShortcuts": "yes")",
        R"("dockHoverDelayMs": "260")",
        R"("dockHoverDelayMs": 260.5)",
        R"("dockHoverDelayMs": 1e30)",
        R"("dockHoverDelayMs": true)",
        R"("maxThumbnailsPerRow": [4])",
        R"("maxThumbnailsPerRow": 3.25)",
        R"("appearanceStyle": "neonCarousel")",
        R"("appearanceStyle": "TitleStrip")",
        R"("appearanceStyle": " titleStrip")",
        R"("appearanceStyle": 1)",
        R"("thumbnailQuality": "ultra")",
        R"("thumbnailQuality": "")",
        R"("thumbnailQuality": false)",
        R"("excludedBundleIDs": "com.example.a")",
        R"("excludedBundleIDs": ["com.example.a", 7])",
        R"("excludedBundleIDs": ["com.example.a", null])",
        R"("excludedBundleIDs": [["com.example.a"]])",
    };
    for (const char *field : badFields) {
        // The prefix ends in a comma and a space, so appending a field and the closing brace gives
        // one JSON object per row.
        const QByteArray json = QByteArray(R"({"maxThumbnailsPerRow": 5, )") + field + '}';
        SCOPED_TRACE(json.constData());
        EXPECT_EQ(decode(json), std::nullopt);
    }
    // A value that is not an object is rejected, even a string holding JSON text, and so is a null
    // value.
    EXPECT_EQ(swivraConfigFromJson(QJsonValue(QStringLiteral("{}"))), std::nullopt);
    EXPECT_EQ(swivraConfigFromJson(QJsonValue()), std::nullopt);
}

TEST(SwivraConfigJson, RoundTripsEveryField)
{
    for (const auto &[field, change] : singleFieldChanges()) {
        SCOPED_TRACE(field);
        const SwivraConfig config = withChange(change);
        EXPECT_EQ(swivraConfigFromJson(toJson(config)), config);
    }
    // Positional construction follows the field order of the named form above. 1111 and 2 lie
    // within the limits, so clamping leaves them as given.
    const SwivraConfig everything({ false, false, 1111, SwitcherAppearanceStyle::iconDock, false, false,
        { QStringLiteral("com.example.b"), QStringLiteral("org.example.ç") }, ThumbnailQuality::performance, 2,
        false });
    EXPECT_EQ(swivraConfigFromJson(toJson(everything)), everything);
}

} // namespace
