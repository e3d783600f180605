/*
 * Tests loading simulated desktops from JSON scenarios. It covers the sample desktop file in the
 * source tree, the built-in copy and the choice made by an environment variable. It also covers
 * staging of permissions, faults and accessibility values, and refusal of malformed input with the
 * path to the bad value and a reason. Each test makes its own ManualScheduler and passes it to
 * SimScenario's load, parse, builtIn or fromEnvironment. Each of these returns a result that holds
 * either a SimDesktop or an error with a path and a problem. The malformed inputs all run through
 * one parameterized test.
 */
#include "backends/sim/SimScenario.h"
#include "platform/Accessibility.h"
#include "platform/AccessibilityNames.h"
#include "platform/WindowServer.h"
#include "testing/ManualScheduler.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace swivra;

using namespace std::chrono_literals;

namespace {

// Built from SWIVRA_SOURCE_DIR at compile time, so the test reads the scenario in the source tree
// rather than a copy beside the test binary.
const QString sampleFile = QStringLiteral(SWIVRA_SOURCE_DIR "/backends/sim/scenarios/desktop.json");

TEST(SimScenarioSample, IsARealisticDesktop)
{
    ManualScheduler clock;
    // The result converts to bool; on failure, error().message() carries the path and the problem
    // and is streamed into the assertion text.
    const SimScenario::Result loaded = SimScenario::load(sampleFile, clock);
    ASSERT_TRUE(loaded) << qPrintable(loaded.error().message());
    SimDesktop &desktop = *loaded.value();

    // Only applications with the regular policy are counted, and their bundle identifiers are kept
    // so that the dock check below can require each of them.
    int regular = 0;
    QStringList running;
    for (const SimApplication &app : desktop.applications()) {
        if (app.activationPolicy == RunningApplication::ActivationPolicy::regular) {
            ++regular;
            running << app.bundleIdentifier;
        }
    }
    // The counts are lower bounds, so adding applications or windows to the sample keeps the test
    // passing.
    EXPECT_GE(regular, 6);
    int ordinaryWindows = 0;
    // An ordinary window is one on layer 0 that is not a desktop element; windows on other layers
    // or desktop elements add 0.
    for (const SimWindow &window : desktop.windows())
        ordinaryWindows += window.layer == 0 && !window.isDesktopElement ? 1 : 0;
    EXPECT_GE(ordinaryWindows, 15);
    EXPECT_EQ(desktop.screens().size(), 2);
    EXPECT_EQ(desktop.frontmostPID(), 501);

    // Dereferences the dock directly, so the sample must declare one.
    const SimDock dock = *desktop.dock();
    EXPECT_EQ(dock.edge, SimDock::Edge::bottom);
    QStringList onDock;
    for (const SimDockItem &item : dock.items)
        onDock << item.bundleIdentifier;
    // Every running regular application must have a dock item, matched by bundle identifier.
    for (const QString &bundle : std::as_const(running))
        EXPECT_TRUE(onDock.contains(bundle)) << qPrintable(bundle);
    // This identifier is on the dock but not running, yet the workspace still resolves a URL for
    // it: a launchable application that is not running.
    EXPECT_TRUE(onDock.contains(QStringLiteral("com.northwind.sketchpad")));
    EXPECT_FALSE(running.contains(QStringLiteral("com.northwind.sketchpad")));
    EXPECT_TRUE(desktop.workspace().urlForApplication(QStringLiteral("com.northwind.sketchpad")));
    // The dock's own pid resolves to a running application, so the dock process is itself listed
    // among the running applications.
    EXPECT_EQ(desktop.workspace().runningApplication(dock.pid)->bundleIdentifier, QStringLiteral("com.apple.dock"));

    // Window 5204 is expected to carry the Unicode replacement character in its title.
    EXPECT_TRUE(desktop.window(5204)->title.contains(QChar(QChar::ReplacementCharacter)));
    EXPECT_FALSE(desktop.isWindowOnScreen(5501)) << "Palette Studio is hidden";
    EXPECT_EQ(desktop.application(506)->accessibilityLatency, 250ms);
    EXPECT_FALSE(desktop.application(507)->answersAccessibility);
    EXPECT_EQ(desktop.application(504)->quitBehaviour, SimApplication::QuitBehaviour::refuses);
    // QList::value returns a default-constructed entry when the index is out of range, so a short
    // stacking order fails the comparison instead of crashing.
    EXPECT_EQ(desktop.stackingOrder().value(2), 5101u);
}

// Compares only window counts, as a cheap sign that the built-in scenario matches the sample file.
TEST(SimScenarioSample, ShipsInsideTheLibraryAndFollowsTheEnvironment)
{
    ManualScheduler clock;
    const auto builtIn = SimScenario::builtIn(clock);
    ASSERT_TRUE(builtIn) << qPrintable(builtIn.error().message());
    EXPECT_EQ(builtIn.value()->windows().size(), SimScenario::load(sampleFile, clock).value()->windows().size());

    // The temporary folder and its file are removed when `folder` goes out of scope at the end of
    // the test.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tiny.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A minimal scenario with only a version and one application holding a pid and a name, so
    // every other key must be optional.
    file.write(R"({"version": 1, "applications": [{"pid": 7, "name": "Only"}]})");
    file.close();

    // Saved so the test leaves the process environment as it found it; qgetenv gives an empty
    // array both for an unset variable and an empty one, and both end up unset.
    const QByteArray saved = qgetenv(SimScenario::environmentVariable);
    qputenv(SimScenario::environmentVariable, path.toLocal8Bit());
    // Reads once with the variable pointing at the tiny file, then again with it unset, which is
    // expected to fall back to the built-in scenario.
    const auto chosen = SimScenario::fromEnvironment(clock);
    qunsetenv(SimScenario::environmentVariable);
    const auto fallback = SimScenario::fromEnvironment(clock);
    if (!saved.isEmpty())
        qputenv(SimScenario::environmentVariable, saved);

    // The assertions come after the variable is restored, because a failing ASSERT returns from
    // the test and would otherwise leave the environment changed.
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen.value()->applications().size(), 1);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback.value()->windows().size(), builtIn.value()->windows().size());
}

TEST(SimScenario, StagesFaultsAndAccessibilityValues)
{
    ManualScheduler clock;
    // parse takes raw JSON bytes and the clock, with no file involved.
    const auto loaded = SimScenario::parse(R"({
        "version": 1,
        "screens": [{"frame": [0, 0, 800, 600]}],
        "permissions": {"screenRecording": false, "eventTapsRefused": true},
        "modifierFlags": 524288,
        "loginItem": {"status": "enabled", "failure": "Operation not permitted"},
        "faults": {"windowServerAvailable": false, "captureLatencyMs": 30},
        "applications": [{
            "pid": 10, "name": "One", "accessibility": {"latencyMs": 20, "failures": {"AXWindows": "cannotComplete"}},
            "windows": [{
                "windowNumber": 77, "title": "t", "frame": [0, 0, 100, 100],
                "omittedServerFields": ["layer", "alpha"],
                "accessibility": {"overrides": {"AXTitle": {"number": 5}, "AXChildren": {"elementList": []}}}
            }]
        }]
    })",
        clock);
    ASSERT_TRUE(loaded) << qPrintable(loaded.error().message());
    SimDesktop &desktop = *loaded.value();
    // Each expectation checks that one staged key reached the matching desktop interface.
    EXPECT_FALSE(desktop.isScreenRecordingGranted());
    EXPECT_EQ(desktop.modifierFlags(), ModifierFlag::option);
    // With windowServerAvailable false, the window-server list call yields a value that tests
    // false.
    EXPECT_FALSE(desktop.windowServer().copyWindowList(WindowServer::ListOption::allWindows));
    EXPECT_EQ(desktop.loginItem().status(), LoginItem::Status::enabled);
    // The staged failure text makes unregistering fail while the reported status stays enabled.
    EXPECT_FALSE(desktop.loginItem().unregisterService().succeeded);
    const SimWindow window = *desktop.window(77);
    // The omitted field names are combined into one flags value.
    EXPECT_EQ(window.omittedServerFields, SimWindow::ServerField::layer | SimWindow::ServerField::alpha);
    // A typed override such as {"number": 5} is stored as the matching AccessibilityValue.
    EXPECT_EQ(window.accessibilityStaging.overrides.value(QStringLiteral("AXTitle")), AccessibilityValue(5));
    EXPECT_EQ(desktop.application(10)->accessibilityStaging.failures.value(QStringLiteral("AXWindows")),
        AccessibilityStatus::cannotComplete);
    // The application's staged failure for AXWindows reaches callers through the accessibility
    // interface, not only the staging data.
    EXPECT_EQ(desktop.accessibility()
                  .copyAttributeValue(desktop.accessibility().applicationElement(10), AccessibilityAttribute::windows)
                  .status(),
        AccessibilityStatus::cannotComplete);
    // The scenario has no "frontmost" key, so the front application is taken from the owner of the
    // front window: pid 10, which owns window 77, the only window.
    EXPECT_EQ(desktop.frontmostPID(), 10) << "without a named one, the owner of the front window";
}

// One refusal case. `label` names the case in test output, `path` must equal the error path
// exactly, and `problem` only needs to appear inside the error's problem text.
struct MalformedCase
{
    const char *label;
    QByteArray json;
    QString path;
    QString problem;
};

// Lets GoogleTest print a case by its label instead of dumping the struct's bytes.
void PrintTo(const MalformedCase &c, std::ostream *os)
{
    *os << c.label;
}

class SimScenarioMalformed : public ::testing::TestWithParam<MalformedCase>
{
};

TEST_P(SimScenarioMalformed, IsRefusedWithThePlaceAndTheReason)
{
    const MalformedCase &c = GetParam();
    ManualScheduler clock;
    const auto loaded = SimScenario::parse(c.json, clock);
    // The expected path and problem pin where the parser stops and why, so reordering its checks
    // can change which error a case reports.
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().path, c.path) << qPrintable(loaded.error().message());
    EXPECT_TRUE(loaded.error().problem.contains(c.problem)) << qPrintable(loaded.error().message());
}

// Wraps application objects in an otherwise valid top level, so the only fault left is in the
// inserted text.
QByteArray withApplication(const QByteArray &application)
{
    return QByteArray(R"({"version": 1, "applications": [)") + application + "]}";
}

// Places the given window objects under one application with pid 1, so window errors are reported
// under applications[0].windows.
QByteArray withWindow(const char *window)
{
    return QByteArray(R"({"version": 1, "applications": [{"pid": 1, "windows": [)") + window + "]}]}";
}

// Each case's label becomes the test name, so labels must stay unique and use only letters, digits
// and underscores. Paths use dots for keys and brackets for indices. A document that fails to
// parse, or a top level that is not an object, has an empty path. A duplicate is reported at its
// second occurrence, as in applications[1].pid.
INSTANTIATE_TEST_SUITE_P(Cases, SimScenarioMalformed,
    ::testing::Values(MalformedCase { "notJson", "{\"version\": 1", {}, "not JSON" },
        MalformedCase { "notAnObject", "[1, 2]", {}, "expected an object at the top" },
        MalformedCase { "noVersion", "{}", "version", "missing" },
        MalformedCase { "laterVersion", R"({"version": 2})", "version", "from 1 to 1" },
        MalformedCase { "misspelledKey", R"({"version": 1, "aplications": []})", "aplications", "unknown key" },
        MalformedCase { "screensNotAList", R"({"version": 1, "screens": {}})", "screens", "expected an array" },
        MalformedCase {
            "frameOfThree", R"({"version": 1, "screens": [{"frame": [0, 0, 10]}]})", "screens[0].frame", "4 numbers" },
        MalformedCase { "coordinateOutOfRange", R"({"version": 1, "screens": [{"frame": [1e300, 0, 10, 10]}]})",
            "screens[0].frame[0]", "expected a number from" },
        MalformedCase { "negativeWidth", R"({"version": 1, "screens": [{"frame": [0, 0, -10, 10]}]})",
            "screens[0].frame[2]", "expected a number from" },
        MalformedCase { "emptyScreen", R"({"version": 1, "screens": [{"frame": [0, 0, 0, 10]}]})", "screens[0].frame",
            "needs a size" },
        MalformedCase {
            "applicationWithoutPid", withApplication(R"({"name": "x"})"), "applications[0].pid", "missing" },
        MalformedCase {
            "pidAsString", withApplication(R"({"pid": "12"})"), "applications[0].pid", "expected a number" },
        MalformedCase { "fractionalPid", withApplication(R"({"pid": 1.5})"), "applications[0].pid", "whole number" },
        MalformedCase { "pidTwice", withApplication(R"({"pid": 3}, {"pid": 3})"), "applications[1].pid", "used twice" },
        MalformedCase { "unknownPolicy", withApplication(R"({"pid": 3, "activationPolicy": "daemon"})"),
            "applications[0].activationPolicy", "regular, accessory, prohibited" },
        MalformedCase { "namedColour", withApplication(R"({"pid": 3, "iconColor": "red"})"),
            "applications[0].iconColor", "#rrggbb" },
        MalformedCase { "nameTooLong",
            withApplication(QByteArray(R"({"pid": 3, "name": ")") + QByteArray(2000, 'n') + R"("})"),
            "applications[0].name", "longer than 1024" },
        MalformedCase { "windowNumberTwice",
            withWindow(R"({"windowNumber": 5, "frame": [0,0,1,1]}, {"windowNumber": 5, "frame": [0,0,1,1]})"),
            "applications[0].windows[1].windowNumber", "used twice" },
        MalformedCase {
            "windowWithoutFrame", withWindow(R"({"windowNumber": 5})"), "applications[0].windows[0].frame", "missing" },
        MalformedCase { "titleNotAString", withWindow(R"({"windowNumber": 5, "frame": [0,0,1,1], "title": 5})"),
            "applications[0].windows[0].title", "expected a string" },
        MalformedCase { "twoTitles",
            withWindow(R"({"windowNumber": 5, "frame": [0,0,1,1], "title": "a", "titleBytesBase64": "YQ=="})"),
            "applications[0].windows[0]", "either title or titleBytesBase64" },
        MalformedCase { "badBase64", withWindow(R"({"windowNumber": 5, "frame": [0,0,1,1], "titleBytesBase64": "*"})"),
            "applications[0].windows[0].titleBytesBase64", "base64" },
        MalformedCase { "alphaAboveOne", withWindow(R"({"windowNumber": 5, "frame": [0,0,1,1], "alpha": 2})"),
            "applications[0].windows[0].alpha", "from 0 to 1" },
        MalformedCase { "unknownServerField",
            withWindow(R"({"windowNumber": 5, "frame": [0,0,1,1], "omittedServerFields": ["nope"]})"),
            "applications[0].windows[0].omittedServerFields[0]", "windowNumber, ownerPID" },
        MalformedCase { "twoTypedValues",
            withWindow(
                R"({"windowNumber": 5, "frame": [0,0,1,1], "accessibility": {"overrides": {"AXTitle": {"number": 1, "string": "x"}}}})"),
            "applications[0].windows[0].accessibility.overrides.AXTitle", "exactly one typed value" },
        MalformedCase { "listWithElements",
            withWindow(
                R"({"windowNumber": 5, "frame": [0,0,1,1], "accessibility": {"overrides": {"AXChildren": {"elementList": [1]}}}})"),
            "applications[0].windows[0].accessibility.overrides.AXChildren.elementList", "more than 0 entries" },
        MalformedCase { "unknownFailure",
            withWindow(
                R"({"windowNumber": 5, "frame": [0,0,1,1], "accessibility": {"failures": {"AXSize": "broken"}}})"),
            "applications[0].windows[0].accessibility.failures.AXSize", "cannotComplete" },
        MalformedCase { "stackingUnknownWindow", R"({"version": 1, "stackingOrder": [42]})", "stackingOrder[0]",
            "names no window" },
        MalformedCase { "frontmostUnknown", R"({"version": 1, "frontmost": 42})", "frontmost", "names no application" },
        MalformedCase { "dockPidTaken", R"({"version": 1, "applications": [{"pid": 3}], "dock": {"pid": 3}})",
            "dock.pid", "used by an application" },
        MalformedCase { "dockItemKind", R"({"version": 1, "dock": {"items": [{"kind": "stack"}]}})",
            "dock.items[0].kind", "application, folder" }),
    [](const auto &info) { return std::string(info.param.label); });

// Checks that entry counts, byte size and file type are all refused before any content is acted
// on.
TEST(SimScenario, CapsEverySizeBeforeActingOnIt)
{
    ManualScheduler clock;
    QJsonArray applications;
    // 501 applications, one more than the cap of 500, each with a distinct pid so that only the
    // count can fail.
    for (int i = 0; i < 501; ++i)
        applications.append(QJsonObject { { QStringLiteral("pid"), i + 1 } });
    const QByteArray many = QJsonDocument(
        QJsonObject { { QStringLiteral("version"), 1 }, { QStringLiteral("applications"), applications } })
                                .toJson();
    const auto tooMany = SimScenario::parse(many, clock);
    ASSERT_FALSE(tooMany);
    // The exact text shows message() joining path and problem as "path: problem".
    EXPECT_EQ(tooMany.error().message(), QStringLiteral("applications: more than 500 entries"));

    // One byte over the limit, made only of spaces: without the size check first, this input would
    // be refused as not JSON instead.
    const auto tooLarge = SimScenario::parse(QByteArray(SimScenario::maximumFileSize + 1, ' '), clock);
    ASSERT_FALSE(tooLarge);
    EXPECT_TRUE(tooLarge.error().problem.startsWith(QStringLiteral("larger than")));

    // A path that does not exist is refused with a problem that begins "cannot read".
    const auto missing = SimScenario::load(QStringLiteral("/no/such/scenario.json"), clock);
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().problem.startsWith(QStringLiteral("cannot read")));
    // A folder stands for anything that is not a regular file (a FIFO would block the read).
    const auto folder = SimScenario::load(QStringLiteral(SWIVRA_SOURCE_DIR), clock);
    ASSERT_FALSE(folder);
    EXPECT_TRUE(folder.error().problem.endsWith(QStringLiteral("not a regular file")));
}

} // namespace
