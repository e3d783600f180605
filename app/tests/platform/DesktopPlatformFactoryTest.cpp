/*
 * Tests how the desktop platform factory builds a platform from a clock and a process environment.
 * The fixture writes a two-application scenario into a temporary folder. Table-driven cases check
 * two things. Unset, empty, simulated-name or unreachable-display environments each yield a
 * SimDesktop with the standard facts, running either the sample applications or the scenario's
 * two. An unknown platform, an X11 request without a usable display, or a missing scenario file is
 * refused with an error that names the cause.
 */
#include "app/platform/DesktopPlatformFactory.h"

#include "backends/sim/SimDesktop.h"
#include "platform/DesktopPlatform.h"
#include "platform/Workspace.h"
#include "testing/ManualScheduler.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace swivra;

namespace {

// Starts from an empty QProcessEnvironment, so each case sees only the variables it lists and
// nothing from the test process's own environment.
QProcessEnvironment environmentWith(std::initializer_list<std::pair<const char *, QString>> variables)
{
    QProcessEnvironment environment;
    for (const auto &[name, value] : variables)
        environment.insert(QString::fromLatin1(name), value);
    return environment;
}

class FactoryFixture : public ::testing::Test
{
protected:
    // Writing the scenario in the constructor gives every test the file; the QFile closes when it
    // leaves scope, so the data is flushed before any case reads it.
    FactoryFixture()
    {
        QFile file(folder.filePath(QStringLiteral("two-apps.json")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"version": 1, "applications": [
            {"pid": 501, "name": "Editor", "bundleIdentifier": "com.example.editor"},
            {"pid": 502, "name": "Mail", "bundleIdentifier": "com.example.mail"}]})");
    }

    QString scenario() const { return folder.filePath(QStringLiteral("two-apps.json")); }

    QTemporaryDir folder;
    ManualScheduler clock;
};

TEST_F(FactoryFixture, TheSimulatedDesktopIsTheDefaultAndRunsTheSampleOrTheNamedScenario)
{
    struct Case
    {
        const char *label;
        QProcessEnvironment environment;
        // Absent: the sample desktop.
        std::optional<QList<qint32>> pids;
    };
    // " SIM " shows the name is matched after trimming and without regard to case;
    // "unreachableDisplay" shows that a DISPLAY alone does not select X11.
    const Case cases[] = {
        { "unset", QProcessEnvironment(), std::nullopt },
        { "empty", environmentWith({ { "SWIVRA_PLATFORM", QString() } }), std::nullopt },
        { "unreachableDisplay", environmentWith({ { "DISPLAY", QStringLiteral(":9999") } }), std::nullopt },
        { "named", environmentWith({ { "SWIVRA_PLATFORM", QStringLiteral("sim") } }), std::nullopt },
        { "namedInOtherCase", environmentWith({ { "SWIVRA_PLATFORM", QStringLiteral(" SIM ") } }), std::nullopt },
        { "scenario", environmentWith({ { "SWIVRA_SIM_SCENARIO", scenario() } }), QList<qint32> { 501, 502 } },
        { "namedWithScenario",
            environmentWith({ { "SWIVRA_PLATFORM", QStringLiteral("sim") }, { "SWIVRA_SIM_SCENARIO", scenario() } }),
            QList<qint32> { 501, 502 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const DesktopPlatformFactory::Result result = DesktopPlatformFactory::create(clock, c.environment);
        ASSERT_TRUE(result.hasValue()) << result.error().toStdString();
        DesktopPlatform &platform = **result;
        // The cast proves the concrete type: any other DesktopPlatform would give nullptr here.
        ASSERT_NE(dynamic_cast<SimDesktop *>(&platform), nullptr);
        EXPECT_EQ(platform.facts(), SimDesktop::standardFacts());
        QList<qint32> pids;
        for (const RunningApplication &app : platform.workspace().runningApplications())
            pids << app.pid;
        // With a scenario, the pids must be exactly 501 then 502 in file order; the sample desktop
        // only has to list more than two applications.
        if (c.pids)
            EXPECT_EQ(pids, *c.pids);
        else
            EXPECT_GT(pids.size(), 2) << "the sample desktop has a few applications";
    }
}

TEST_F(FactoryFixture, AnUnknownPlatformOrABadScenarioIsRefusedWithTheReason)
{
    struct Case
    {
        const char *label;
        QProcessEnvironment environment;
        const char *mentions;
    };
    // "X11" in upper case shows case-insensitive naming holds for x11 too; without DISPLAY the
    // error names the variable, and with an unanswered display it names the address.
    const Case cases[] = {
        { "unknownPlatform", environmentWith({ { "SWIVRA_PLATFORM", QStringLiteral("wayland") } }), "wayland" },
        { "x11WithoutServer",
            environmentWith({ { "SWIVRA_PLATFORM", QStringLiteral("x11") }, { "DISPLAY", QStringLiteral(":9999") } }),
            ":9999" },
        { "x11WithoutDisplay", environmentWith({ { "SWIVRA_PLATFORM", QStringLiteral("X11") } }), "DISPLAY" },
        { "missingScenario",
            environmentWith({ { "SWIVRA_SIM_SCENARIO", folder.filePath(QStringLiteral("absent.json")) } }),
            "absent.json" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const DesktopPlatformFactory::Result result = DesktopPlatformFactory::create(clock, c.environment);
        ASSERT_FALSE(result.hasValue());
        // Only the presence of the mentioned text is checked, not the full wording of the error.
        EXPECT_TRUE(result.error().contains(QLatin1StringView(c.mentions))) << result.error().toStdString();
    }
}

} // namespace
