/*
 * Gives each test a fresh simulated desktop driven by a manual clock, plus the gtest print hooks
 * that the table-driven suites rely on. The constructor stages screens, running applications,
 * windows, an application that is only installed, and a Dock, in a fixed order. Tests refer to
 * these objects through the constants below and can predict the stacking and listing order that
 * this staging produces. The PrintTo overloads and byLabel turn status values and table cases into
 * readable failure output and test names.
 */
#pragma once

// A small desktop for the tests: two screens (a second one left of the primary), three regular
// applications with a few windows, an accessory application and a Dock at the bottom.

#include "backends/sim/SimDesktop.h"
#include "testing/ManualScheduler.h"

#include <memory>
#include <ostream>
#include <string>

using namespace swivra;

inline void PrintTo(AccessibilityStatus status, std::ostream *os)
{
    // The status is used as an index, so the names must stay in the enumerators' declaration
    // order, one per enumerator.
    static const char *const names[]
        = { "success", "noValue", "unsupported", "cannotComplete", "invalidElement", "failure" };
    *os << names[int(status)];
}

struct SimTestWorld
{
    // Fixed process identifiers and window numbers, passed explicitly to addApplication and
    // addWindow so tests can refer to exactly the objects the constructor creates.
    static constexpr qint32 editorPID = 501;
    static constexpr qint32 browserPID = 502;
    static constexpr qint32 mailPID = 503;
    static constexpr qint32 agentPID = 504;
    static constexpr qint32 dockPID = 510;
    static constexpr quint32 editorMain = 1001;
    static constexpr quint32 editorSecond = 1002;
    static constexpr quint32 browserMain = 2001;
    static constexpr quint32 mailMain = 3001;
    static constexpr quint32 mailMinimized = 3002;
    static constexpr quint32 agentPanel = 4001;

    // Declared before desktop, so it is constructed first and destroyed after it;
    // SimDesktop::create receives it during member initialisation.
    ManualScheduler clock { std::chrono::milliseconds(1000) };
    std::shared_ptr<SimDesktop> desktop = SimDesktop::create(clock);

    SimTestWorld()
    {
        // The first screen added is the primary one; the second lies entirely at negative x, so
        // the Browser window placed at x = -1800 lands on it.
        desktop->addScreen(QRectF(0, 0, 1440, 900));
        desktop->addScreen(QRectF(-1920, 0, 1920, 1080));
        desktop->addApplication({ .pid = editorPID,
            .localizedName = QStringLiteral("Editor"),
            .bundleIdentifier = QStringLiteral("com.example.editor") });
        desktop->addApplication({ .pid = browserPID,
            .localizedName = QStringLiteral("Browser"),
            .bundleIdentifier = QStringLiteral("com.example.browser") });
        desktop->addApplication({ .pid = mailPID,
            .localizedName = QStringLiteral("Mail"),
            .bundleIdentifier = QStringLiteral("com.example.mail") });
        desktop->addApplication({ .pid = agentPID,
            .localizedName = QStringLiteral("Agent"),
            .bundleIdentifier = QStringLiteral("com.example.agent"),
            .activationPolicy = RunningApplication::ActivationPolicy::accessory });
        // The workspace tests expect the layer-0 windows to stack in the order they are added
        // here, with Browser's window between Editor's two.
        desktop->addWindow({ .windowNumber = editorMain,
            .ownerPID = editorPID,
            .title = QStringLiteral("main.cpp"),
            .frame = QRectF(100, 80, 900, 700) });
        desktop->addWindow({ .windowNumber = browserMain,
            .ownerPID = browserPID,
            .title = QStringLiteral("Über uns — Café"),
            .frame = QRectF(-1800, 100, 1200, 800) });
        desktop->addWindow({ .windowNumber = editorSecond,
            .ownerPID = editorPID,
            .title = QStringLiteral("notes.txt"),
            .frame = QRectF(300, 200, 500, 400) });
        // Mail's main window has no close button and its Draft starts minimized; the close and
        // minimize cases depend on both.
        desktop->addWindow({ .windowNumber = mailMain,
            .ownerPID = mailPID,
            .title = QStringLiteral("Inbox"),
            .frame = QRectF(200, 120, 800, 600),
            .hasCloseButton = false });
        desktop->addWindow({ .windowNumber = mailMinimized,
            .ownerPID = mailPID,
            .title = QStringLiteral("Draft"),
            .frame = QRectF(220, 140, 600, 500),
            .isMinimized = true });
        // Layer 3 puts this panel ahead of every layer-0 window in the window server's list, even
        // though Agent is an accessory application and not frontmost.
        desktop->addWindow({ .windowNumber = agentPanel,
            .ownerPID = agentPID,
            .title = QStringLiteral("Status"),
            .frame = QRectF(1200, 30, 200, 100),
            .layer = 3,
            .subrole = QStringLiteral("AXSystemDialog") });
        // Editor starts frontmost; every case that expects no change in focus checks against it.
        desktop->setFrontmostApplication(editorPID);
        // Installed but not launched: it has a bundle URL and a Dock item but no running process.
        desktop->installApplication(
            { .bundleIdentifier = QStringLiteral("com.example.music"), .name = QStringLiteral("Music") });
        // The Dock's strip window ends up first in the stacking order, and its thickness is taken
        // off the primary screen's visible frame.
        desktop->setDock({ .pid = dockPID,
            .items = { { .bundleIdentifier = QStringLiteral("com.example.editor") },
                { .bundleIdentifier = QStringLiteral("com.example.browser") },
                { .bundleIdentifier = QStringLiteral("com.example.mail"), .badge = QStringLiteral("3") },
                { .bundleIdentifier = QStringLiteral("com.example.music") }, { .kind = SimDockItem::Kind::separator },
                { .kind = SimDockItem::Kind::trash, .title = QStringLiteral("Trash") } } });
    }
};

namespace {

// Table cases carry a `label`: it names the parameterised test and is what a failure prints.
template<typename Case>
requires requires(const Case &c)
{
    c.label;
}
// Only types with a label member match, so this overload does not compete with other PrintTo
// lookups; it sits in the same unnamed namespace as each test file's case structs, so
// argument-dependent lookup finds it for them.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.label;
}

// Used as the name generator of INSTANTIATE_TEST_SUITE_P, so labels must be unique within a suite
// and use only letters, digits and underscores, as gtest requires of parameter names.
const auto byLabel = [](const auto &info) { return std::string(info.param.label); };

} // namespace
