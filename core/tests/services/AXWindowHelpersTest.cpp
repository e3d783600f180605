/*
 * Tests the helpers that read one typed value out of an accessibility reply and the score that
 * ranks how well a window reading matches a recorded window. Each read helper returns nullopt for
 * a failed reply or a value of the wrong kind. Only booleans and URLs accept a second kind. The
 * score rows are arranged so that each one differs from another in a single input, which makes
 * each input's share of the total visible.
 */
#include "core/services/AXWindowHelpers.h"

#include "core/tests/services/LabelledCase.h"

#include <gtest/gtest.h>

using namespace swivra;

namespace {

using LabelledCase::PrintTo;

// Wraps a value in a success reply, so every read test starts from a valid reply.
AccessibilityReply ok(AccessibilityValue value)
{
    return AccessibilityReply::success(std::move(value));
}

// A cannotComplete failure shared by the read tests, to show that a failed reply reads as absent.
const AccessibilityReply timedOut = AccessibilityReply::failure(AccessibilityStatus::cannotComplete);

TEST(AXWindowHelpersReads, ValuesOfAnotherTypeReadAsAbsent)
{
    EXPECT_EQ(AXWindowHelpers::stringFrom(ok(QStringLiteral("AXWindow"))), QStringLiteral("AXWindow"));
    EXPECT_EQ(AXWindowHelpers::stringFrom(ok(3.0)), std::nullopt);
    EXPECT_EQ(AXWindowHelpers::stringFrom(ok(QUrl(QStringLiteral("file:///Applications/Notes.app")))), std::nullopt);
    EXPECT_EQ(AXWindowHelpers::stringFrom(timedOut), std::nullopt);

    EXPECT_EQ(AXWindowHelpers::pointFrom(ok(QPointF(3, 4))), QPointF(3, 4));
    EXPECT_EQ(AXWindowHelpers::pointFrom(ok(QSizeF(3, 4))), std::nullopt);
    EXPECT_EQ(AXWindowHelpers::pointFrom(ok(QRectF(3, 4, 5, 6))), std::nullopt);
    EXPECT_EQ(AXWindowHelpers::sizeFrom(ok(QSizeF(3, 4))), QSizeF(3, 4));
    EXPECT_EQ(AXWindowHelpers::sizeFrom(ok(QPointF(3, 4))), std::nullopt);

    EXPECT_EQ(AXWindowHelpers::elementFrom(ok(QStringLiteral("button"))), std::nullopt);
    // A reply that succeeds but holds a null handle still reads as no element.
    EXPECT_EQ(AXWindowHelpers::elementFrom(ok(AccessibilityElement())), std::nullopt) << "a null handle is no element";
}

// Numbers count as booleans by whether they are nonzero, so -0.5 reads as true. Strings never
// count.
TEST(AXWindowHelpersReads, BooleansAcceptNumbersByTheirTruth)
{
    EXPECT_EQ(AXWindowHelpers::boolFrom(ok(true)), true);
    EXPECT_EQ(AXWindowHelpers::boolFrom(ok(false)), false);
    EXPECT_EQ(AXWindowHelpers::boolFrom(ok(1.0)), true);
    EXPECT_EQ(AXWindowHelpers::boolFrom(ok(0.0)), false);
    EXPECT_EQ(AXWindowHelpers::boolFrom(ok(-0.5)), true);
    EXPECT_EQ(AXWindowHelpers::boolFrom(ok(QStringLiteral("true"))), std::nullopt);
    EXPECT_EQ(AXWindowHelpers::boolFrom(timedOut), std::nullopt);
}

TEST(AXWindowHelpersReads, URLsFromURLsOrStrings)
{
    const QUrl notes(QStringLiteral("file:///Applications/Notes.app/"));
    EXPECT_EQ(AXWindowHelpers::urlFrom(ok(notes)), notes);
    EXPECT_EQ(AXWindowHelpers::urlFrom(ok(QStringLiteral("file:///Applications/Notes.app/"))), notes);
    // The space makes this string an invalid URL, so it reads as nullopt instead of being passed
    // on.
    EXPECT_EQ(AXWindowHelpers::urlFrom(ok(QStringLiteral("http://exa mple.com/"))), std::nullopt);
    // Both an empty string and an empty QUrl read as absent.
    EXPECT_EQ(AXWindowHelpers::urlFrom(ok(QString())), std::nullopt);
    EXPECT_EQ(AXWindowHelpers::urlFrom(ok(QUrl())), std::nullopt);
    EXPECT_EQ(AXWindowHelpers::urlFrom(ok(true)), std::nullopt);
}

// One row: a recorded window, a fresh reading of title, minimized flag and frame, the window's
// index, and the expected total.
struct ScoreCase
{
    const char *label;
    TabWindowItemFields record;
    AXWindowHelpers::WindowReading reading;
    int index;
    int expected;
};

class MatchScoreTest : public ::testing::TestWithParam<ScoreCase>
{
};

TEST_P(MatchScoreTest, Scores)
{
    const ScoreCase &c = GetParam();
    EXPECT_EQ(AXWindowHelpers::matchScore(TabWindowItem(c.record), c.reading, c.index), c.expected);
}

// The recorded bounds shared by the frame rows.
const QRectF frame(100, 80, 800, 600);

// The rows show each input's share. An exact title turns 90 into 590 (+500), a contained title
// gives 310 (+220) and a minimized mismatch drops 590 to 500. A frame offset of 16 or 50 gives 270
// (+180), offsets of 1 to 4 give 510 over an unrelated title (+420), and 120 or a zero width adds
// nothing. A matching index lifts 1010 to 1190 (+180). The index counts only when the record holds
// one.
INSTANTIATE_TEST_SUITE_P(Scores, MatchScoreTest,
    ::testing::Values(ScoreCase { "exactTitleFarFrame", { .title = QStringLiteral("Report.txt"), .bounds = frame },
                          { QStringLiteral("Report.txt"), false, QRectF(900, 700, 300, 200) }, 0, 590 },
        ScoreCase { "unrelatedTitleNearFrame", { .title = QStringLiteral("Report.txt"), .bounds = frame },
            { QStringLiteral("Inbox"), false, QRectF(102, 84, 801, 600) }, 0, 510 },
        ScoreCase { "exactTitleNearFrame", { .title = QStringLiteral("Report.txt"), .bounds = frame },
            { QStringLiteral("Report.txt"), false, QRectF(102, 84, 801, 600) }, 1, 1010 },
        ScoreCase { "exactTitleNearFrameAndIndex",
            { .title = QStringLiteral("Report.txt"), .bounds = frame, .axWindowIndex = 1 },
            { QStringLiteral("Report.txt"), false, QRectF(102, 84, 801, 600) }, 1, 1190 },
        ScoreCase { "titlesTrimmedBeforeComparing", { .title = QStringLiteral("  Report.txt\n") },
            { QStringLiteral("Report.txt "), false, {} }, 0, 590 },
        ScoreCase { "containedTitleIgnoringCase", { .title = QStringLiteral("report") },
            { QStringLiteral("Quarterly REPORT — Draft"), false, {} }, 0, 310 },
        ScoreCase { "recordTitleContainsElementTitle", { .title = QStringLiteral("Quarterly report — Draft") },
            { QStringLiteral("Report"), false, {} }, 0, 310 },
        ScoreCase { "emptyElementTitleIsNoContainment", { .title = QStringLiteral("Report") }, { QString(), false, {} },
            0, 90 },
        ScoreCase { "emptyRecordTitle", { .title = QString() }, { QStringLiteral("Anything"), false, {} }, 0, 90 },
        ScoreCase { "minimizedStateDiffers", { .title = QStringLiteral("Report"), .isMinimized = true },
            { QStringLiteral("Report"), false, {} }, 0, 500 },
        ScoreCase { "frameWithin120", { .bounds = frame }, { QString(), false, QRectF(150, 80, 800, 600) }, 0, 270 },
        ScoreCase { "frameAt120IsFar", { .bounds = frame }, { QString(), false, QRectF(220, 80, 800, 600) }, 0, 90 },
        ScoreCase {
            "frameAt16IsOnlyNear", { .bounds = frame }, { QString(), false, QRectF(116, 80, 800, 600) }, 0, 270 },
        ScoreCase {
            "zeroWidthFrameIsNotCompared", { .bounds = frame }, { QString(), false, QRectF(100, 80, 0, 600) }, 0, 90 }),
    [](const auto &info) { return std::string(info.param.label); });

} // namespace
