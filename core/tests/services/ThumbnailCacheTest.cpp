/*
 * Tests a keyed, size-bounded cache whose entries expire a fixed time after they are stored, on a
 * clock the fixture moves by hand, and then two static helpers of the thumbnail service: the pixel
 * size a window frame is captured at for each quality, and the cache key made from a window and a
 * quality. The cache cases check age counted from the store rather than from reads,
 * least-recently-used eviction, sweeping of expired entries before evicting, replacement on a
 * second store, and the floors applied to limits below them.
 */
#include "core/services/ThumbnailCache.h"

#include "core/services/WindowThumbnailService.h"
#include "core/tests/services/LabelledCase.h"

#include <QString>
#include <gtest/gtest.h>

using namespace swivra;

using namespace std::chrono_literals;
using std::chrono::milliseconds;

namespace {

using LabelledCase::PrintTo;

// A cache on a clock the test moves by hand.
class ThumbnailCacheFixture : public ::testing::Test
{
protected:
    ThumbnailCache<int> makeCache(int maxEntries, double ttlSeconds)
    {
        // The clock lambda captures this and reads now on every call, so adding to now ages every
        // entry at once; the cache must not outlive the fixture it reads from.
        return ThumbnailCache<int>(maxEntries, ttlSeconds, [this] { return now; });
    }

    // Tests add steps to this start and compare against 100'000 ms plus their sum.
    milliseconds now { 100'000 };
};

TEST_F(ThumbnailCacheFixture, AgeCountsFromTheStoreNotFromReads)
{
    auto cache = makeCache(40, 4);
    cache.set(7, QStringLiteral("4711-balanced"));
    // Thirty-nine reads 100 ms apart end at +3.9 s, inside the 4 s life; if a read restarted the
    // age, the read at +4.1 s would still hit.
    for (int i = 0; i < 39; ++i) {
        now += 100ms;
        ASSERT_EQ(cache.get(QStringLiteral("4711-balanced")), 7) << "read at +" << (i + 1) * 100 << " ms";
    }
    EXPECT_EQ(now, milliseconds(100'000 + 3900));
    now += 200ms;
    EXPECT_EQ(cache.get(QStringLiteral("4711-balanced")), std::nullopt) << "stored 4.1 s ago";
    EXPECT_EQ(cache.count(), 0) << "an expired entry found by a read is removed";
}

TEST_F(ThumbnailCacheFixture, StoringBeyondTheLimitDropsTheLeastRecentlyUsed)
{
    auto cache = makeCache(40, 4);
    for (int i = 0; i < 40; ++i)
        cache.set(i, QString::number(i));
    // Reading 0 makes 1 the one used longest ago.
    ASSERT_EQ(cache.get(QStringLiteral("0")), 0);

    // With 40 entries at the limit of 40 this store evicts one, and since "0" was just read the
    // one used longest ago is "1".
    cache.set(40, QStringLiteral("40"));

    EXPECT_EQ(cache.count(), 40);
    EXPECT_EQ(cache.get(QStringLiteral("1")), std::nullopt);
    EXPECT_EQ(cache.get(QStringLiteral("0")), 0);
    EXPECT_EQ(cache.get(QStringLiteral("40")), 40);
}

TEST_F(ThumbnailCacheFixture, StoringAgainReplacesTheValueAndRestartsItsLife)
{
    auto cache = makeCache(2, 4);
    cache.set(1, QStringLiteral("a"));
    now += 3s;
    // Storing under "a" again replaces 1 by 2 and restarts its age: at +6 s the entry is 3 s old,
    // within 4 s, and the count stays 1.
    cache.set(2, QStringLiteral("a"));
    now += 3s;
    EXPECT_EQ(cache.get(QStringLiteral("a")), 2);
    EXPECT_EQ(cache.count(), 1);
}

TEST_F(ThumbnailCacheFixture, StoringSweepsExpiredEntriesBeforeEvicting)
{
    auto cache = makeCache(2, 4);
    cache.set(1, QStringLiteral("old"));
    now += 1s;
    cache.set(2, QStringLiteral("recent"));
    // Here "old" is 4.5 s past its store and "recent" 3.5 s, so only the first is past the 4 s
    // life.
    now += 3500ms;
    // "old" has expired and goes; "recent" must survive although the cache was full.
    cache.set(3, QStringLiteral("new"));
    EXPECT_EQ(cache.count(), 2);
    EXPECT_EQ(cache.get(QStringLiteral("recent")), 2);
    EXPECT_EQ(cache.get(QStringLiteral("new")), 3);
}

TEST_F(ThumbnailCacheFixture, PurgeAndRemoveAll)
{
    auto cache = makeCache(10, 1);
    cache.set(1, QStringLiteral("a"));
    now += 600ms;
    cache.set(2, QStringLiteral("b"));
    // With a 1 s life "a" is now 1.2 s old and expired, "b" 0.6 s old and alive, so the purge
    // leaves one entry.
    now += 600ms;
    cache.purgeExpired();
    EXPECT_EQ(cache.count(), 1);
    EXPECT_EQ(cache.get(QStringLiteral("b")), 2);
    cache.removeAll();
    EXPECT_EQ(cache.count(), 0);
    cache.set(3, QStringLiteral("c"));
    EXPECT_EQ(cache.get(QStringLiteral("c")), 3) << "the cache keeps working after being emptied";
}

TEST_F(ThumbnailCacheFixture, LimitsBelowTheFloorsAreRaised)
{
    // A limit of 0 entries is raised to 1 and a life of 0 s to 0.05 s; a NaN life is raised to the
    // same floor.
    auto cache = makeCache(0, 0);
    EXPECT_EQ(cache.maxEntries(), 1);
    EXPECT_DOUBLE_EQ(cache.ttlSeconds(), 0.05);
    EXPECT_DOUBLE_EQ(makeCache(-5, std::nan("")).ttlSeconds(), 0.05);

    cache.set(1, QStringLiteral("a"));
    cache.set(2, QStringLiteral("b"));
    // With a single slot, storing "b" evicts "a".
    EXPECT_EQ(cache.count(), 1);
    // At exactly 50 ms the entry still serves and at 51 ms it does not, so an entry lives while
    // its age does not exceed the life.
    now += 50ms;
    EXPECT_EQ(cache.get(QStringLiteral("b")), 2);
    now += 1ms;
    EXPECT_EQ(cache.get(QStringLiteral("b")), std::nullopt);
}

struct CaptureSizeCase
{
    const char *label;
    QSizeF frame;
    ThumbnailQuality quality;
    // nullopt where the service refuses to give any capture size.
    std::optional<QSize> expected;
};

class CaptureSizeTest : public ::testing::TestWithParam<CaptureSizeCase>
{
};

TEST_P(CaptureSizeTest, ScalesDownToTheQualityWidthWithinTheFloors)
{
    const CaptureSizeCase &c = GetParam();
    EXPECT_EQ(WindowThumbnailService::captureSize(c.frame, c.quality), c.expected);
}

// 2000 by 1000 scales by 560 / 2000 to 560 by 280 at balanced, and likewise to widths 840 and 360
// at crisp and performance; a frame already narrower than the quality's width keeps scale one, and
// a NaN, infinite or absurdly tall frame gets no size.
INSTANTIATE_TEST_SUITE_P(Sizes, CaptureSizeTest,
    ::testing::Values(CaptureSizeCase { "wideAtBalanced", { 2000, 1000 }, ThumbnailQuality::balanced, QSize(560, 280) },
        CaptureSizeCase { "wideAtCrisp", { 2000, 1000 }, ThumbnailQuality::crisp, QSize(840, 420) },
        CaptureSizeCase { "wideAtPerformance", { 2000, 1000 }, ThumbnailQuality::performance, QSize(360, 180) },
        CaptureSizeCase { "smallIsFlooredNotEnlarged", { 100, 50 }, ThumbnailQuality::balanced, QSize(160, 100) },
        CaptureSizeCase { "narrowerThanQualityKeepsScaleOne", { 500, 300 }, ThumbnailQuality::crisp, QSize(500, 300) },
        // 560 / 3000 × 150 = 28 rounds to 28, then the image floor of 80 applies.
        CaptureSizeCase { "veryWideFloorsTheHeight", { 3000, 150 }, ThumbnailQuality::balanced, QSize(560, 80) },
        // 560 / 1120 × 701 = 350.5 rounds half away from zero.
        CaptureSizeCase { "halvesRoundUp", { 1120, 701 }, ThumbnailQuality::balanced, QSize(560, 351) },
        CaptureSizeCase { "zeroFrame", { 0, 0 }, ThumbnailQuality::performance, QSize(160, 100) },
        CaptureSizeCase { "absurdlyTallIsRefused", { 800, 1e9 }, ThumbnailQuality::crisp, std::nullopt },
        CaptureSizeCase { "notANumberIsRefused", { std::nan(""), 300 }, ThumbnailQuality::crisp, std::nullopt },
        CaptureSizeCase { "infiniteIsRefused", { 300, std::numeric_limits<double>::infinity() },
            ThumbnailQuality::crisp, std::nullopt }),
    [](const auto &info) { return std::string(info.param.label); });

// The key joins the window number and the quality name with a hyphen; an item without a window
// number gets no key.
TEST(ThumbnailCacheKey, WindowNumberAndQuality)
{
    EXPECT_EQ(WindowThumbnailService::cacheKey(TabWindowItem({ .windowNumber = 4711 }), ThumbnailQuality::balanced),
        QStringLiteral("4711-balanced"));
    EXPECT_EQ(WindowThumbnailService::cacheKey(TabWindowItem({ .windowNumber = 4711 }), ThumbnailQuality::crisp),
        QStringLiteral("4711-crisp"));
    EXPECT_EQ(WindowThumbnailService::cacheKey(
                  TabWindowItem({ .pid = 300, .title = QStringLiteral("Notes") }), ThumbnailQuality::balanced),
        std::nullopt)
        << "a window known only to the accessibility tree has no key";
}

} // namespace
