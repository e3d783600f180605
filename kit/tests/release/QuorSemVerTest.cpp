/*
 * Checks QuorSemVer through its public API: parsing text into three non-negative qint64 parts,
 * ordering and formatting, bumping by a QuorVersionBumpKind, validating a release transition, and
 * JSON round trips. Each test is driven by a table. A Case array pairs an input with the expected
 * optional result, and a loop checks every row. Parsing is checked through both the
 * optional-returning and the result-returning entry points, so the two must agree. Error rows
 * compare both the QuorSemVerError value and its localized message, so the message wording is part
 * of the tested contract.
 */
#include "kit/release/QuorSemVer.h"

#include <QJsonDocument>
#include <gtest/gtest.h>
#include <limits>

using namespace swivra;

namespace {

TEST(QuorSemVer, Parsing)
{
    // Each row pairs raw UTF-8 input with the expected value; nullopt means both parsers must
    // refuse it.
    struct Case
    {
        const char *text;
        std::optional<QuorSemVer> expected;
    };
    // The rows fix the accepted grammar. It allows one optional leading v or V, trims surrounding
    // whitespace, accepts leading zeros, and needs exactly three dot-separated groups of ASCII
    // digits. Signs, inner spaces, suffixes and non-ASCII digits are refused. The qint64 maximum
    // parses while the next number up is refused, so overflow must be detected rather than
    // wrapped.
    const Case cases[] = {
        { "1.2.3", QuorSemVer { 1, 2, 3 } },
        { "v1.2.3", QuorSemVer { 1, 2, 3 } },
        { "V0.0.0", QuorSemVer { 0, 0, 0 } },
        { " 1.2.3 \n", QuorSemVer { 1, 2, 3 } },
        { "01.002.3", QuorSemVer { 1, 2, 3 } },
        { "9223372036854775807.0.1", QuorSemVer { std::numeric_limits<qint64>::max(), 0, 1 } },
        { "9223372036854775808.0.1", std::nullopt },
        { "1.2", std::nullopt },
        { "1.2.3.4", std::nullopt },
        { "1..3", std::nullopt },
        { "1.2.x", std::nullopt },
        { "1.-2.3", std::nullopt },
        { "1.+2.3", std::nullopt },
        { "vv1.2.3", std::nullopt },
        { "1.2.3-beta", std::nullopt },
        { "1. 2.3", std::nullopt },
        { "١.٢.٣", std::nullopt },
        { "", std::nullopt },
        { "v", std::nullopt },
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // parsing and parse must accept exactly the same inputs; for parse only hasValue is
        // compared, plus the error on refusal.
        EXPECT_EQ(QuorSemVer::parsing(text), c.expected) << c.text;
        const auto parsed = QuorSemVer::parse(text);
        EXPECT_EQ(parsed.hasValue(), c.expected.has_value()) << c.text;
        if (!parsed) {
            // Every refusal yields invalidFormatOf with the text as given, whatever part of the
            // grammar failed.
            EXPECT_EQ(parsed.error(), QuorSemVerError::invalidFormatOf(text));
            EXPECT_EQ(parsed.error().localizedDescription(),
                u"Invalid SemVer 2.0.0 string: '" + text + u"' (expected MAJOR.MINOR.PATCH).");
        }
    }
}

TEST(QuorSemVer, OrderingAndDescription)
{
    // Ordering compares major, then minor, then patch, so 1.2.9 sorts before 1.3.0 even though 9
    // is larger than 0.
    EXPECT_LT((QuorSemVer { 1, 2, 3 }), (QuorSemVer { 1, 2, 4 }));
    EXPECT_LT((QuorSemVer { 1, 2, 9 }), (QuorSemVer { 1, 3, 0 }));
    EXPECT_LT((QuorSemVer { 1, 9, 9 }), (QuorSemVer { 2, 0, 0 }));
    // description prints the three parts in plain decimal with no prefix or padding.
    EXPECT_EQ((QuorSemVer { 10, 0, 2 }).description(), u"10.0.2");
}

TEST(QuorSemVer, Bumped)
{
    using K = QuorVersionBumpKind;
    // Marks a part at its qint64 limit, where incrementing it would overflow.
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    struct Case
    {
        QuorSemVer from;
        K kind;
        std::optional<QuorSemVer> expected; // absent: the bump cannot be made
    };
    // A build bump leaves the version unchanged, a patch bump increments patch, a minor bump
    // increments minor and zeroes patch, and a major bump increments major and zeroes both. Only
    // the incremented part is checked against the limit, so 1.2.largest can still take a minor
    // bump to 1.3.0, and largest.4.5 a patch bump.
    const Case cases[] = {
        { { 1, 2, 3 }, K::build, QuorSemVer { 1, 2, 3 } },
        { { 1, 2, 3 }, K::patch, QuorSemVer { 1, 2, 4 } },
        { { 1, 2, 3 }, K::minor, QuorSemVer { 1, 3, 0 } },
        { { 1, 2, 3 }, K::major, QuorSemVer { 2, 0, 0 } },
        { { 1, 2, largest }, K::build, QuorSemVer { 1, 2, largest } },
        { { 1, 2, largest }, K::patch, std::nullopt },
        { { 1, 2, largest }, K::minor, QuorSemVer { 1, 3, 0 } },
        { { 1, largest, 7 }, K::minor, std::nullopt },
        { { largest, 4, 5 }, K::major, std::nullopt },
        { { largest, 4, 5 }, K::patch, QuorSemVer { largest, 4, 6 } },
    };
    for (const Case &c : cases) {
        // On failure the label reports the starting version and the raw kind, for example "1.2.3
        // patch".
        const std::string label = c.from.description().toStdString() + " " + rawValue(c.kind).toStdString();
        const auto bumped = c.from.bumped(c.kind);
        // ASSERT ends the whole test on a mismatch, so *bumped or error() is never read from the
        // wrong state below.
        ASSERT_EQ(bumped.hasValue(), c.expected.has_value()) << label;
        if (c.expected) {
            EXPECT_EQ(*bumped, *c.expected) << label;
        } else {
            // A refused bump carries the requested kind and the starting version's description.
            EXPECT_EQ(bumped.error(), QuorSemVerError::outOfRange(c.kind, c.from.description())) << label;
        }
    }
    // The message quotes the raw kind value and repeats the version text exactly as passed in.
    EXPECT_EQ(QuorSemVerError::outOfRange(K::patch, "1.2.9223372036854775807").localizedDescription(),
        u"Version 1.2.9223372036854775807 cannot take a 'patch' bump: the number is at its largest.");
}

TEST(QuorSemVer, ReleasePolicy)
{
    using K = QuorVersionBumpKind;
    // Each row holds the from and to texts, the requested kind, and the expected error case, with
    // nullopt for an accepted transition. nullptr in text skips the message check.
    struct Case
    {
        const char *from;
        const char *to;
        K kind;
        std::optional<QuorSemVerError::Case> error;
        const char *text;
    };
    // The rows fix which error wins. A downgrade is reported first, even at the limit. Next comes
    // a refused bump at the limit, ahead of the kind mismatch that an unchanged version would
    // otherwise give. A rise of more than one in the matching part is multiStepJumpBlocked. A
    // change in the wrong part, or a lower part left unreset as in 2.0.1, is unexpectedBumpKind.
    const Case cases[] = {
        { "1.2.3", "1.2.4", K::patch, std::nullopt, "" },
        { "1.2.3", "1.3.0", K::minor, std::nullopt, "" },
        { "1.2.3", "2.0.0", K::major, std::nullopt, "" },
        { "1.2.3", "1.2.3", K::build, std::nullopt, "" },
        { "1.2.3", "1.2.5", K::patch, QuorSemVerError::multiStepJumpBlocked,
            "Multi-step version jump blocked by Calderra policy: 1.2.3 -> 1.2.5. Only +1 increments are permitted." },
        { "1.2.3", "3.0.0", K::major, QuorSemVerError::multiStepJumpBlocked, nullptr },
        { "1.2.3", "1.4.0", K::minor, QuorSemVerError::multiStepJumpBlocked, nullptr },
        { "1.2.3", "1.3.0", K::patch, QuorSemVerError::unexpectedBumpKind,
            "Transition 1.2.3 -> 1.3.0 does not match requested 'patch' bump." },
        { "1.2.3", "2.0.1", K::major, QuorSemVerError::unexpectedBumpKind,
            "Transition 1.2.3 -> 2.0.1 does not match requested 'major' bump." },
        { "1.2.3", "1.2.4", K::build, QuorSemVerError::unexpectedBumpKind, nullptr },
        { "1.2.3", "1.2.3", K::patch, QuorSemVerError::unexpectedBumpKind, nullptr },
        { "1.2.3", "1.2.2", K::patch, QuorSemVerError::downgradeNotAllowed,
            "Version downgrade blocked: 1.2.3 -> 1.2.2." },
        { "2.0.0", "1.9.9", K::major, QuorSemVerError::downgradeNotAllowed, nullptr },
        // At the largest number a bump cannot be made: refused, never answered as done.
        { "1.2.9223372036854775807", "1.2.9223372036854775807", K::patch, QuorSemVerError::bumpOutOfRange,
            "Version 1.2.9223372036854775807 cannot take a 'patch' bump: the number is at its largest." },
        { "1.9223372036854775807.0", "1.9223372036854775807.0", K::minor, QuorSemVerError::bumpOutOfRange, nullptr },
        { "9223372036854775807.0.0", "9223372036854775807.0.0", K::major, QuorSemVerError::bumpOutOfRange, nullptr },
        { "1.2.9223372036854775807", "1.3.0", K::minor, std::nullopt, "" },
        { "1.2.9223372036854775807", "1.2.9223372036854775807", K::build, std::nullopt, "" },
        { "1.2.9223372036854775807", "1.2.3", K::patch, QuorSemVerError::downgradeNotAllowed, nullptr },
    };
    for (const Case &c : cases) {
        // Every row's texts must parse, since an empty optional would be dereferenced here.
        const auto from = *QuorSemVer::parsing(c.from);
        const auto to = *QuorSemVer::parsing(c.to);
        const auto result = QuorSemVer::validateTransition(from, to, c.kind);
        const std::string label = std::string(c.from) + " -> " + c.to + " " + rawValue(c.kind).toStdString();
        // ASSERT is needed because result.error() is read below only when an error is expected.
        ASSERT_EQ(result.hasValue(), !c.error.has_value()) << label;
        if (!c.error)
            continue;
        EXPECT_EQ(result.error().kind, *c.error) << label;
        // The error keeps the from and to versions as text, equal to the table's strings as
        // written.
        EXPECT_EQ(result.error().from, QString::fromLatin1(c.from));
        EXPECT_EQ(result.error().to, QString::fromLatin1(c.to));
        if (c.text) {
            EXPECT_EQ(result.error().localizedDescription(), QString::fromUtf8(c.text)) << label;
        }
    }
}

TEST(QuorSemVer, JsonKeysAndRefusals)
{
    const QuorSemVer version { 1, 20, 3 };
    // QJsonObject keeps its keys sorted, so the compact text is stable: major, minor, patch as
    // plain numbers.
    EXPECT_EQ(QJsonDocument(version.toJson()).toJson(QJsonDocument::Compact), R"({"major":1,"minor":20,"patch":3})");
    EXPECT_EQ(QuorSemVer::fromJson(version.toJson()), version);
    // fromJson refuses a missing key, a negative value, a fractional number, and a number sent as
    // a string.
    for (const char *text : { R"({"major":1,"minor":2})", R"({"major":1,"minor":2,"patch":-1})",
             R"({"major":1,"minor":2,"patch":1.5})", R"({"major":"1","minor":2,"patch":3})" }) {
        EXPECT_EQ(QuorSemVer::fromJson(QJsonDocument::fromJson(text).object()), std::nullopt) << text;
    }
}

TEST(QuorVersionBumpKind, RawValuesRoundTrip)
{
    // Raw values are the lowercase kind names.
    EXPECT_EQ(rawValue(QuorVersionBumpKind::minor), u"minor");
    // Every listed kind must survive rawValue followed by quorVersionBumpKindFromRawValue; the
    // match is case-sensitive, as "Major" below shows.
    for (QuorVersionBumpKind kind : quorVersionBumpKindAllCases)
        EXPECT_EQ(quorVersionBumpKindFromRawValue(rawValue(kind)), kind);
    EXPECT_EQ(quorVersionBumpKindFromRawValue(u"Major"), std::nullopt);
}

} // namespace
