/*
 * Tests WindowControlService against a simulated desktop with two applications and three windows.
 * The fixture makes Mail frontmost and clears the accessibility request log, so each test sees
 * only its own requests. Tests check the resulting window and application state and the log of
 * requests that changed something. They advance the simulated clock to reach the delayed second
 * raise that focusing schedules, and use parameterised cases for hiding and quitting applications.
 */
#include "core/services/WindowControlService.h"
#include "core/tests/services/LabelledCase.h"
#include "core/tests/services/ServiceDesktop.h"
#include "platform/AccessibilityNames.h"

#include <gtest/gtest.h>

using namespace swivra;

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using Kind = SimAccessibilityRequest::Kind;

namespace {

using LabelledCase::PrintTo;

// Process and window numbers for the simulated desktop; changes() prints the pid, so 501 appears
// in the expected request strings.
constexpr qint32 editorPID = 501;
constexpr qint32 mailPID = 502;
constexpr quint32 mainDocument = 11;
constexpr quint32 notes = 12;
constexpr quint32 inbox = 21;

class ControlFixture : public ::testing::Test
{
protected:
    ControlFixture()
    {
        desktop().addApplication({ .pid = editorPID,
            .localizedName = QStringLiteral("Editor"),
            .bundleIdentifier = QStringLiteral("com.example.editor") });
        desktop().addApplication({ .pid = mailPID,
            .localizedName = QStringLiteral("Mail"),
            .bundleIdentifier = QStringLiteral("com.example.mail") });
        // Inbox has no close button, which the closing test relies on.
        desktop().addWindow({ .windowNumber = inbox,
            .ownerPID = mailPID,
            .title = QStringLiteral("Inbox"),
            .frame = QRectF(200, 120, 800, 600),
            .hasCloseButton = false });
        desktop().addWindow({ .windowNumber = mainDocument,
            .ownerPID = editorPID,
            .title = QStringLiteral("main.cpp"),
            .frame = QRectF(100, 80, 900, 700) });
        desktop().addWindow({ .windowNumber = notes,
            .ownerPID = editorPID,
            .title = QStringLiteral("notes.txt"),
            .frame = QRectF(300, 200, 500, 400) });
        // Mail starts frontmost so that activating Editor can be seen. The request log is cleared
        // so the setup's requests don't show up in the tests.
        desktop().setFrontmostApplication(mailPID);
        desktop().clearAccessibilityRequests();
    }

    SimDesktop &desktop() { return *world.desktop; }

    // The record the enumeration would have made of a window now.
    TabWindowItem record(quint32 number) const
    {
        const SimWindow window = world.desktop->window(number).value();
        return TabWindowItem({ .windowNumber = window.windowNumber,
            .pid = window.ownerPID,
            .title = window.title,
            .bounds = window.frame,
            .isMinimized = window.isMinimized });
    }

    // The requests that changed something, as "name@pid".
    QStringList changes() const
    {
        QStringList names;
        for (const SimAccessibilityRequest &request : world.desktop->accessibilityRequests()) {
            if (request.kind == Kind::setAttribute || request.kind == Kind::performAction)
                names << request.name + u'@' + QString::number(request.pid);
        }
        return names;
    }

    // Walks the stacking order, whose first entry is the front window, and returns the first
    // window owned by pid, or 0 if it owns none.
    quint32 frontWindowOf(qint32 pid) const
    {
        for (quint32 number : world.desktop->stackingOrder()) {
            if (world.desktop->window(number)->ownerPID == pid)
                return number;
        }
        return 0;
    }

    ServiceDesktop world;
    WindowControlService service { desktop().workspace(), desktop().accessibility(), desktop().permissions(),
        world.clock };
};

// Restoring logs AXMinimized, AXMain and AXRaise for Editor. At 79 ms nothing more has happened;
// at 80 ms AXMain and AXRaise are sent again. Here the window was restored from minimized, and the
// later tests see the second raise at 30 ms.
TEST_F(ControlFixture, FocusingAMinimizedWindowRestoresRaisesActivatesAndRaisesAgainLater)
{
    desktop().setWindowMinimized(notes, true);
    const TabWindowItem item = record(notes);
    desktop().clearAccessibilityRequests();

    EXPECT_TRUE(service.focusWindow(item));

    EXPECT_FALSE(desktop().window(notes)->isMinimized);
    EXPECT_EQ(desktop().frontmostPID(), editorPID);
    EXPECT_EQ(desktop().stackingOrder().first(), notes);
    const QStringList first { QStringLiteral("AXMinimized@501"), QStringLiteral("AXMain@501"),
        QStringLiteral("AXRaise@501") };
    EXPECT_EQ(changes(), first);

    world.clock.advance(79ms);
    EXPECT_EQ(changes(), first);
    world.clock.advance(1ms);
    EXPECT_EQ(changes(), first + QStringList({ QStringLiteral("AXMain@501"), QStringLiteral("AXRaise@501") }));
}

// After activation the application brings its main document forward. notes stays behind it until
// 29 ms and is in front again at 30 ms, when the second raise runs.
TEST_F(ControlFixture, TheSecondRaiseComesBackToTheChosenWindow)
{
    EXPECT_TRUE(service.focusWindow(record(notes)));
    EXPECT_EQ(frontWindowOf(editorPID), notes);
    // The application brings its own main window forward once activated.
    desktop().raiseWindow(mainDocument);
    world.clock.advance(29ms);
    EXPECT_EQ(frontWindowOf(editorPID), mainDocument);
    world.clock.advance(1ms);
    EXPECT_EQ(frontWindowOf(editorPID), notes);
}

// Two quick choices in a row: the raise still pending for the first must not bring it back over
// the second (switching twice within the second raise's delay).
TEST_F(ControlFixture, ANewerChoiceDropsTheEarlierSecondRaise)
{
    // The second choice comes at 10 ms, so the first choice's raise would be due at 30 ms and the
    // second's at 40 ms. The loop checks every 5 ms from 15 to 60 ms, past both, and mainDocument
    // must stay in front throughout.
    EXPECT_TRUE(service.focusWindow(record(notes)));
    world.clock.advance(10ms);
    EXPECT_TRUE(service.focusWindow(record(mainDocument)));
    EXPECT_EQ(frontWindowOf(editorPID), mainDocument);
    // The first choice's raise was due 30 ms after it; the second's 30 ms after that one.
    for (int step = 0; step < 10; ++step) {
        world.clock.advance(5ms);
        EXPECT_EQ(frontWindowOf(editorPID), mainDocument) << "at " << 15 + 5 * step << " ms";
    }
}

// Unhides Editor, makes it frontmost and puts the chosen window on screen.
TEST_F(ControlFixture, FocusingAWindowOfAHiddenApplicationUnhidesItFirst)
{
    desktop().hideApplication(editorPID);
    EXPECT_TRUE(service.focusWindow(record(mainDocument)));
    EXPECT_FALSE(desktop().application(editorPID)->isHidden);
    EXPECT_EQ(desktop().frontmostPID(), editorPID);
    EXPECT_TRUE(desktop().isWindowOnScreen(mainDocument));
}

// The record was taken while the process was alive. After it exits, focusing answers false, sends
// no accessibility request, leaves Mail frontmost and schedules nothing.
TEST_F(ControlFixture, FocusingAWindowOfAnExitedProcessAnswersFalseAndDoesNothing)
{
    const TabWindowItem item = record(notes);
    desktop().killApplication(editorPID);
    desktop().clearAccessibilityRequests();
    EXPECT_FALSE(service.focusWindow(item));
    EXPECT_TRUE(desktop().accessibilityRequests().isEmpty());
    EXPECT_EQ(desktop().frontmostPID(), mailPID);
    EXPECT_EQ(world.clock.pendingCount(), 0) << "no second raise is scheduled";
}

// Without accessibility trust, focusing still activates Editor but sends no changing request.
// Close and minimize answer false, and the window remains.
TEST_F(ControlFixture, WithoutTrustFocusingStillActivatesTheApplication)
{
    desktop().setAccessibilityGranted(false);
    EXPECT_TRUE(service.focusWindow(record(notes)));
    EXPECT_EQ(desktop().frontmostPID(), editorPID);
    EXPECT_TRUE(changes().isEmpty());
    EXPECT_FALSE(service.closeWindow(record(notes)));
    EXPECT_FALSE(service.minimizeWindow(record(notes)));
    EXPECT_TRUE(desktop().window(notes).has_value());
}

// mainDocument is Editor's front window, yet the stale record of notes still minimizes notes. So
// the match goes by frame and title, not by front position.
TEST_F(ControlFixture, TheWindowActedOnIsTheOneThatFitsTheRecordBest)
{
    // The record is a little out of date: the window moved a few points and its title grew.
    TabWindowItem stale = record(notes);
    desktop().updateWindow(notes, [](SimWindow &window) {
        window.frame.translate(5, 3);
        window.title = QStringLiteral("notes.txt — edited");
    });
    ASSERT_EQ(frontWindowOf(editorPID), mainDocument);
    EXPECT_TRUE(service.minimizeWindow(stale));
    EXPECT_TRUE(desktop().window(notes)->isMinimized);
    EXPECT_FALSE(desktop().window(mainDocument)->isMinimized);
}

// The first call minimizes without activating. The second call restores the window, activates
// Editor and puts the window in front. When the window refuses the minimize write, the call
// answers false.
TEST_F(ControlFixture, MinimizingTogglesAndRestoringActivates)
{
    EXPECT_TRUE(service.minimizeWindow(record(mainDocument)));
    EXPECT_TRUE(desktop().window(mainDocument)->isMinimized);
    EXPECT_EQ(desktop().frontmostPID(), mailPID) << "minimizing does not activate";

    EXPECT_TRUE(service.minimizeWindow(record(mainDocument)));
    EXPECT_FALSE(desktop().window(mainDocument)->isMinimized);
    EXPECT_EQ(desktop().frontmostPID(), editorPID);
    EXPECT_EQ(desktop().stackingOrder().first(), mainDocument);

    desktop().updateWindow(notes, [](SimWindow &window) { window.canMinimize = false; });
    EXPECT_FALSE(service.minimizeWindow(record(notes))) << "a refused write answers false";
}

// No close button answers false. A press that the window ignores still answers true. A window
// number and pid that don't exist answer false.
TEST_F(ControlFixture, ClosingPressesTheCloseButton)
{
    EXPECT_FALSE(service.closeWindow(record(inbox))) << "no close button";
    EXPECT_TRUE(desktop().window(inbox).has_value());

    EXPECT_TRUE(service.closeWindow(record(notes)));
    EXPECT_FALSE(desktop().window(notes).has_value());

    desktop().updateWindow(
        mainDocument, [](SimWindow &window) { window.closeBehaviour = SimWindow::CloseBehaviour::staysOpen; });
    EXPECT_TRUE(service.closeWindow(record(mainDocument))) << "the press was delivered";
    EXPECT_TRUE(desktop().window(mainDocument).has_value());

    EXPECT_FALSE(service.closeWindow(TabWindowItem({ .windowNumber = 99, .pid = 4242, .title = QStringLiteral("x") })));
}

// killedFirst ends the process before the calls; the last three fields are the expected answers of
// hideApp and quitApp and whether Editor still runs afterwards.
struct AppCase
{
    const char *label;
    SimApplication::QuitBehaviour quitBehaviour;
    bool killedFirst;
    bool hideAnswer;
    bool quitAnswer;
    bool runningAfterQuit;
};

class AppActionTest : public ControlFixture, public ::testing::WithParamInterface<AppCase>
{
};

// Sets how Editor reacts to quitting, optionally kills it first, then calls hide and quit and
// checks whether the application still exists.
TEST_P(AppActionTest, HideAndQuitAnswerWhatTheApplicationSaid)
{
    const AppCase &c = GetParam();
    desktop().updateApplication(editorPID, [&](SimApplication &app) { app.quitBehaviour = c.quitBehaviour; });
    if (c.killedFirst)
        desktop().killApplication(editorPID);
    EXPECT_EQ(service.hideApp(editorPID), c.hideAnswer);
    EXPECT_EQ(service.quitApp(editorPID), c.quitAnswer);
    EXPECT_EQ(desktop().application(editorPID).has_value(), c.runningAfterQuit);
}

// Each test is named after its row's label.
INSTANTIATE_TEST_SUITE_P(Applications, AppActionTest,
    ::testing::Values(AppCase { "quits", SimApplication::QuitBehaviour::quits, false, true, true, false },
        AppCase { "refuses", SimApplication::QuitBehaviour::refuses, false, true, false, true },
        AppCase { "staysOpen", SimApplication::QuitBehaviour::staysOpen, false, true, true, true },
        AppCase { "notRunning", SimApplication::QuitBehaviour::quits, true, false, false, false }),
    [](const auto &info) { return std::string(info.param.label); });

// With Editor not answering accessibility, focusing still activates it. It costs this thread 160
// ms of accessibility time. In the second part, the title read fails with cannotComplete. Closing
// then answers false, leaves the window open and logs just two requests: the window list and the
// stalled read.
TEST_F(ControlFixture, AHungApplicationCostsTheMainThreadOneTimeOut)
{
    desktop().updateApplication(editorPID, [](SimApplication &app) { app.answersAccessibility = false; });
    desktop().resetAccessibilityTime();
    EXPECT_TRUE(service.focusWindow(record(notes))) << "activation does not need the accessibility tree";
    EXPECT_EQ(desktop().frontmostPID(), editorPID);
    EXPECT_EQ(desktop().accessibilityTimeOnThisThread(), 160ms);

    // An application that lists its windows but then stops answering.
    desktop().updateApplication(editorPID, [](SimApplication &app) { app.answersAccessibility = true; });
    for (const quint32 number : { mainDocument, notes }) {
        desktop().updateWindow(number, [](SimWindow &window) {
            window.accessibilityStaging.failures.insert(
                QString(AccessibilityAttribute::title), AccessibilityStatus::cannotComplete);
        });
    }
    desktop().clearAccessibilityRequests();
    EXPECT_FALSE(service.closeWindow(record(notes)));
    EXPECT_TRUE(desktop().window(notes).has_value());
    EXPECT_EQ(desktop().accessibilityRequests().size(), 2) << "the window list and the read that stalled";
}

// The service is destroyed while its second raise is still pending. Running every scheduled task
// on the clock afterwards sends no changing request.
TEST_F(ControlFixture, ASecondRaiseStillPendingIsDroppedWithTheService)
{
    {
        WindowControlService shortLived { desktop().workspace(), desktop().accessibility(), desktop().permissions(),
            world.clock };
        EXPECT_TRUE(shortLived.focusWindow(record(notes)));
    }
    desktop().clearAccessibilityRequests();
    world.runAll();
    EXPECT_TRUE(changes().isEmpty());
}

} // namespace
