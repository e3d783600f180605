/*
 * Checks how QuorAppVersion is read from a QuorBundle's info values and how QuorBundle finds
 * resources. Table-driven cases build a bundle from a QVariantMap and pass it to
 * QuorAppVersion::current together with fallback strings. Other tests check the texts derived from
 * a version and compare the running build against the version declared in the project's
 * CMakeLists.txt. The last test checks that an installed resource folder is searched before the
 * compiled-in ":/bundle" root.
 */
#include "kit/logging/QuorAppVersion.h"

#include "kit/foundation/QuorBundle.h"
#include "kit/release/QuorSemVer.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace swivra;

namespace {

TEST(QuorAppVersion, CurrentReadsTrimmedBundleValuesElseFallbacks)
{
    struct Case
    {
        const char *name;
        QVariantMap info;
        QuorAppVersion expected;
    };
    // Each key falls back on its own. A blank or non-string version gives "9.9.9" while a valid
    // build number is kept, and a missing build gives "999" while a valid version is kept.
    const Case cases[] = {
        { "trimmed values", { { "CFBundleShortVersionString", " 2.1.0 " }, { "CFBundleVersion", "\n57\t" } },
            { "2.1.0", "57" } },
        { "empty version", { { "CFBundleShortVersionString", "" }, { "CFBundleVersion", "57" } }, { "9.9.9", "57" } },
        { "blank version", { { "CFBundleShortVersionString", " \n " }, { "CFBundleVersion", "57" } },
            { "9.9.9", "57" } },
        { "missing build", { { "CFBundleShortVersionString", "2.1.0" } }, { "2.1.0", "999" } },
        { "not strings", { { "CFBundleShortVersionString", 2 }, { "CFBundleVersion", QStringList { "57" } } },
            { "9.9.9", "999" } },
        { "empty bundle", {}, { "9.9.9", "999" } },
    };
    for (const Case &c : cases) {
        const QuorBundle bundle(c.info);
        EXPECT_EQ(QuorAppVersion::current(bundle, "9.9.9", "999"), c.expected) << c.name;
    }
}

TEST(QuorAppVersion, DerivedTexts)
{
    const QuorAppVersion version { "1.4.2", "57" };
    EXPECT_EQ(version.tag(), u"v1.4.2");
    EXPECT_EQ(version.detailedDisplay(), u"v1.4.2 (57)");
    EXPECT_EQ(version.semVer(), (QuorSemVer { 1, 4, 2 }));
    // A two-part version such as "1.4" has no semVer() value.
    EXPECT_EQ((QuorAppVersion { "1.4", "57" }).semVer(), std::nullopt);
}

// The version the project file declares.
QString projectVersion()
{
    QFile file(QStringLiteral(SWIVRA_SOURCE_DIR "/CMakeLists.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Captures the first run of digits and dots after "project(Swivra VERSION". When there is no
    // match, or the file cannot be opened, the result is an empty string.
    const auto match
        = QRegularExpression(R"(project\(Swivra\s+VERSION\s+([0-9.]+))").match(QString::fromUtf8(file.readAll()));
    return match.captured(1);
}

TEST(QuorAppVersion, RunningApplicationComesFromTheBuild)
{
    const QuorAppVersion version = QuorAppVersion::current();
    // Asserted first so that an unreadable or changed project file fails here, rather than in a
    // comparison against an empty string.
    ASSERT_FALSE(projectVersion().isEmpty());
    EXPECT_EQ(version.shortVersion, projectVersion());
    EXPECT_TRUE(version.semVer().has_value());
    EXPECT_FALSE(version.buildNumber.isEmpty());

    const QuorBundle &main = QuorBundle::main();
    EXPECT_EQ(main.trimmedString("CFBundleIdentifier"), u"com.calderra.swivra");
    EXPECT_EQ(main.trimmedString("CFBundleDisplayName"), u"Swivra");
    EXPECT_EQ(main.trimmedString("CFBundleName"), u"Swivra");
    EXPECT_EQ(main.objectForInfoDictionaryKey("NoSuchKey"), std::nullopt);
}

TEST(QuorBundle, FindsOnlyResourcesThatExist)
{
    const QuorBundle main = QuorBundle::main();
    EXPECT_TRUE(main.pathForResource("release-log", "jsonl").has_value());
    EXPECT_EQ(main.pathForResource("release-log", "json"), std::nullopt);
    // A bundle built from empty arguments has nowhere to look, so even a name that exists in the
    // main bundle is not found.
    EXPECT_EQ(QuorBundle({}, {}).pathForResource("release-log", "jsonl"), std::nullopt);
}

// An installation's copy on disk wins over the compiled-in one; without it the compiled-in one serves.
TEST(QuorBundle, InstalledResourcesComeFirst)
{
    QTemporaryDir installed;
    QFile copy(installed.filePath(QStringLiteral("release-log.jsonl")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.close();
    // The empty file only has to exist. The third argument names the installation folder, which is
    // searched before the compiled-in root.
    const QuorBundle withCopy({}, QStringLiteral(":/bundle"), installed.path());
    EXPECT_EQ(withCopy.pathForResource("release-log", "jsonl"), copy.fileName());
    const QuorBundle withoutCopy({}, QStringLiteral(":/bundle"), installed.filePath(QStringLiteral("missing")));
    EXPECT_EQ(withoutCopy.pathForResource("release-log", "jsonl"), QStringLiteral(":/bundle/release-log.jsonl"));
}

} // namespace
