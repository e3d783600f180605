/*
 * Tests the Option-Tab event tap service and the shared switcher key table. A fake tap host keeps
 * the callback the service installs, and tests play key events through it. Each test checks two
 * things: the swallow or pass answer the callback returns, and the actions that reach the handler
 * once the manual scheduler runs its pending work. One parameterised table plays single keys
 * against the kind of session set up beforehand. A second table asks SwitcherKeyTable::actingKey
 * directly for both routes. The fixed tests cover delivery order, how sessions end, updates from
 * other threads, start and stop, permission and creation failures, re-enabling a disabled tap, and
 * teardown.
 */
#include "core/services/AltTabEventTapService.h"
#include "core/services/SwitcherKeyTable.h"
#include "core/tests/services/GrantedPermissions.h"
#include "core/tests/services/LabelledCase.h"
#include "core/tests/services/TapActionPrinter.h"
#include "platform/EventTap.h"
#include "platform/EventTapHost.h"
#include "testing/ManualScheduler.h"

#include <QList>
#include <gtest/gtest.h>
#include <ostream>
#include <thread>

using namespace swivra;

using Case = AltTabTapAction::Case;

namespace {

using LabelledCase::PrintTo;

// Imitates the platform's tap facility: hands the callback to the test, which plays the events.
class FakeTapHost final : public EventTapHost
{
public:
    // Counts itself in host.liveTaps for as long as it exists, so tests can tell whether the
    // service still holds a tap.
    class Tap final : public EventTap
    {
    public:
        explicit Tap(FakeTapHost &host)
            : host(host)
        {
            ++host.liveTaps;
        }
        // Clearing the host's callback means events played after the tap is gone get pass from
        // play() instead of calling into a destroyed service.
        ~Tap() override
        {
            --host.liveTaps;
            host.callback = nullptr;
        }
        // Each call is counted in host.enableCalls, whether it switches the tap on or off.
        void setEnabled(bool enabled) override
        {
            isOn = enabled;
            ++host.enableCalls;
        }
        bool isEnabled() const override { return isOn; }

        FakeTapHost &host;
        // Starts on, like a freshly created tap; tests set it to false to imitate the platform
        // switching the tap off.
        bool isOn = true;
    };

    // Every call is counted, refused ones too. When refuse is set it returns null and keeps no
    // callback, which the service reports as eventTapCreationFailed. Otherwise the service owns
    // the returned tap, and the host keeps only a non-owning pointer to the latest one.
    std::unique_ptr<EventTap> createSessionKeyTap(Callback tapCallback) override
    {
        ++createCalls;
        if (refuse)
            return nullptr;
        callback = std::move(tapCallback);
        auto created = std::make_unique<Tap>(*this);
        tap = created.get();
        return created;
    }

    // With no callback, either before start or after the tap is destroyed, every event passes, the
    // same as a key no tap looks at.
    KeyEventDisposition play(KeyEvent event) { return callback ? callback(event) : KeyEventDisposition::pass; }

    bool refuse = false;
    int createCalls = 0;
    int liveTaps = 0;
    int enableCalls = 0;
    Tap *tap = nullptr;
    Callback callback;
};

// Builds a key-down event; with no flags given it is a bare key with no modifiers held.
KeyEvent keyDown(KeyCode code, ModifierFlags flags = 0)
{
    return KeyEvent { KeyEventType::keyDown, code, flags };
}

// Defaults the key code to Option, so flagsChanged(0) reads as Option released with no modifiers
// left.
KeyEvent flagsChanged(ModifierFlags flags, KeyCode code = KeyCodes::option)
{
    return KeyEvent { KeyEventType::flagsChanged, code, flags };
}

// Short names so table rows can combine modifiers, as in option | shift.
constexpr ModifierFlags option = ModifierFlag::option;
constexpr ModifierFlags shift = ModifierFlag::shift;
constexpr ModifierFlags command = ModifierFlag::command;
constexpr ModifierFlags control = ModifierFlag::control;

class TapFixture : public ::testing::Test
{
protected:
    // The handler only appends the action to received. It runs when the scheduler runs pending
    // work, not inside the tap callback.
    void SetUp() override
    {
        service.setActionHandler([this](AltTabTapAction action) { received << action; });
    }

    // Runs the queued work first so that actions scheduled by the callback land in received. It
    // then empties received, so each call returns only the actions delivered since the previous
    // call.
    QList<AltTabTapAction> deliveredActions()
    {
        scheduler.runPending();
        return std::exchange(received, {});
    }

    GrantedPermissions permissions;
    ManualScheduler scheduler;
    FakeTapHost host;
    // Declared after host, permissions and scheduler. Members are built in order and destroyed in
    // reverse, so those three exist before the service and outlive it.
    AltTabEventTapService service { host, permissions, scheduler };
    QList<AltTabTapAction> received;
};

// How a session was opened before the event is played.
enum class Session { none, optionHeld, otherRoute };

// One row of the key table: how the session is set up, the event played, the answer the tap must
// give and the actions that must arrive.
struct KeyCase
{
    const char *label;
    Session session;
    KeyEvent event;
    KeyEventDisposition disposition;
    // Compared after the setup's own stepForward has been drained, so it lists only what the
    // played event caused.
    QList<AltTabTapAction> actions;
};

class TapKeyTableTest : public TapFixture, public ::testing::WithParamInterface<KeyCase>
{
};

// For optionHeld, the session is opened by Option-Tab through the tap, and its stepForward is
// drained before the event under test. For otherRoute, the session is opened by
// updateSwitcherState(true, false) without any key.
TEST_P(TapKeyTableTest, DecidesAndSends)
{
    const KeyCase &c = GetParam();
    ASSERT_TRUE(service.start());
    if (c.session == Session::optionHeld) {
        ASSERT_EQ(host.play(keyDown(KeyCodes::tab, option)), KeyEventDisposition::swallow);
        ASSERT_EQ(deliveredActions(), QList<AltTabTapAction> { Case::stepForward });
    } else if (c.session == Session::otherRoute) {
        service.updateSwitcherState(true, false);
    }

    EXPECT_EQ(host.play(c.event), c.disposition);
    EXPECT_EQ(deliveredActions(), c.actions);
}

// Empty action list, used by the rows where the event causes nothing.
const QList<AltTabTapAction> none;

// Each test is named after its row's label.
INSTANTIATE_TEST_SUITE_P(Keys, TapKeyTableTest,
    ::testing::Values(
        // Opening, from anywhere.
        KeyCase { "optionTabOpens", Session::none, keyDown(KeyCodes::tab, option), KeyEventDisposition::swallow,
            { Case::stepForward } },
        KeyCase { "optionShiftTabStepsBack", Session::none, keyDown(KeyCodes::tab, option | shift),
            KeyEventDisposition::swallow, { Case::stepBackward } },
        KeyCase { "optionTabWithCapsLockStillOpens", Session::none,
            keyDown(KeyCodes::tab, option | ModifierFlag::capsLock), KeyEventDisposition::swallow,
            { Case::stepForward } },
        KeyCase { "controlOptionTabPasses", Session::none, keyDown(KeyCodes::tab, option | control),
            KeyEventDisposition::pass, none },
        KeyCase { "commandOptionTabPasses", Session::none, keyDown(KeyCodes::tab, option | command),
            KeyEventDisposition::pass, none },
        KeyCase { "commandOptionTabPassesInASession", Session::optionHeld, keyDown(KeyCodes::tab, option | command),
            KeyEventDisposition::pass, none },
        KeyCase { "plainTabPasses", Session::none, keyDown(KeyCodes::tab), KeyEventDisposition::pass, none },
        KeyCase {
            "plainTabPassesInASession", Session::otherRoute, keyDown(KeyCodes::tab), KeyEventDisposition::pass, none },
        // Without a session every key passes.
        KeyCase { "digitWithoutSessionPasses", Session::none, keyDown(KeyCodes::digit1, option),
            KeyEventDisposition::pass, none },
        KeyCase {
            "escapeWithoutSessionPasses", Session::none, keyDown(KeyCodes::escape), KeyEventDisposition::pass, none },
        KeyCase {
            "arrowWithoutSessionPasses", Session::none, keyDown(KeyCodes::leftArrow), KeyEventDisposition::pass, none },
        // Gated keys: free in an Option-held session, else only with Command and without Control.
        KeyCase { "digitInOptionSession", Session::optionHeld, keyDown(KeyCodes::digit3, option),
            KeyEventDisposition::swallow, { AltTabTapAction::selectNumber(3) } },
        KeyCase { "digitNineInOptionSession", Session::optionHeld, keyDown(KeyCodes::digit9, option),
            KeyEventDisposition::swallow, { AltTabTapAction::selectNumber(9) } },
        KeyCase { "digitFiveHasItsOwnCode", Session::optionHeld, keyDown(23, option), KeyEventDisposition::swallow,
            { AltTabTapAction::selectNumber(5) } },
        KeyCase { "digitInOtherSessionPasses", Session::otherRoute, keyDown(KeyCodes::digit3),
            KeyEventDisposition::pass, none },
        KeyCase { "commandDigitInOtherSession", Session::otherRoute, keyDown(KeyCodes::digit3, command),
            KeyEventDisposition::swallow, { AltTabTapAction::selectNumber(3) } },
        KeyCase { "commandControlDigitInOtherSessionPasses", Session::otherRoute,
            keyDown(KeyCodes::digit3, command | control), KeyEventDisposition::pass, none },
        KeyCase { "wInOptionSession", Session::optionHeld, keyDown(KeyCodes::w, option), KeyEventDisposition::swallow,
            { Case::closeSelected } },
        KeyCase { "mInOptionSession", Session::optionHeld, keyDown(KeyCodes::m, option), KeyEventDisposition::swallow,
            { Case::minimizeSelected } },
        KeyCase { "qInOptionSession", Session::optionHeld, keyDown(KeyCodes::q, option), KeyEventDisposition::swallow,
            { Case::quitSelectedApp } },
        KeyCase { "wInOtherSessionPasses", Session::otherRoute, keyDown(KeyCodes::w), KeyEventDisposition::pass, none },
        KeyCase { "commandWInOtherSession", Session::otherRoute, keyDown(KeyCodes::w, command),
            KeyEventDisposition::swallow, { Case::closeSelected } },
        KeyCase { "commandQInOtherSession", Session::otherRoute, keyDown(KeyCodes::q, command),
            KeyEventDisposition::swallow, { Case::quitSelectedApp } },
        // Option-Command-W is the HUD's own toggle: it goes on to its hot key and closes no window.
        KeyCase { "toggleShortcutPassesInOtherSession", Session::otherRoute, keyDown(KeyCodes::w, option | command),
            KeyEventDisposition::pass, none },
        KeyCase { "toggleShortcutPassesInOptionSession", Session::optionHeld, keyDown(KeyCodes::w, option | command),
            KeyEventDisposition::pass, none },
        KeyCase { "shiftOptionCommandWIsNoToggleAndCloses", Session::otherRoute,
            keyDown(KeyCodes::w, shift | option | command), KeyEventDisposition::swallow, { Case::closeSelected } },
        KeyCase { "optionCommandQStillQuits", Session::otherRoute, keyDown(KeyCodes::q, option | command),
            KeyEventDisposition::swallow, { Case::quitSelectedApp } },
        // Keys that end the session.
        KeyCase { "returnConfirms", Session::otherRoute, keyDown(KeyCodes::returnKey), KeyEventDisposition::swallow,
            { Case::confirmSelection } },
        KeyCase { "keypadEnterConfirms", Session::optionHeld, keyDown(KeyCodes::keypadEnter, option),
            KeyEventDisposition::swallow, { Case::confirmSelection } },
        KeyCase { "escapeCancels", Session::optionHeld, keyDown(KeyCodes::escape, option), KeyEventDisposition::swallow,
            { Case::cancel } },
        // Scope cycling only while Option is held.
        KeyCase { "graveInOptionSession", Session::optionHeld, keyDown(KeyCodes::grave, option),
            KeyEventDisposition::swallow, { Case::toggleActiveAppScope } },
        KeyCase { "graveInOtherSessionPasses", Session::otherRoute, keyDown(KeyCodes::grave, command),
            KeyEventDisposition::pass, none },
        // Arrows in any session.
        KeyCase { "leftArrow", Session::otherRoute, keyDown(KeyCodes::leftArrow), KeyEventDisposition::swallow,
            { Case::moveLeft } },
        KeyCase { "rightArrow", Session::optionHeld, keyDown(KeyCodes::rightArrow, option),
            KeyEventDisposition::swallow, { Case::moveRight } },
        KeyCase { "downArrow", Session::otherRoute, keyDown(KeyCodes::downArrow), KeyEventDisposition::swallow,
            { Case::moveDown } },
        KeyCase { "upArrow", Session::otherRoute, keyDown(KeyCodes::upArrow), KeyEventDisposition::swallow,
            { Case::moveUp } },
        KeyCase { "otherKeyInSessionPasses", Session::optionHeld, keyDown(KeyCodes::a, option),
            KeyEventDisposition::pass, none },
        // Releasing Option.
        KeyCase { "optionReleasedCommits", Session::optionHeld, flagsChanged(0), KeyEventDisposition::pass,
            { Case::commitSelection } },
        KeyCase { "shiftPressedWhileOptionHeldKeepsTheSession", Session::optionHeld,
            flagsChanged(option | shift, KeyCodes::shift), KeyEventDisposition::pass, none },
        KeyCase { "optionReleasedInOtherSessionSendsNothing", Session::otherRoute, flagsChanged(0),
            KeyEventDisposition::pass, none },
        KeyCase { "optionReleasedWithoutSession", Session::none, flagsChanged(0), KeyEventDisposition::pass, none },
        // Events the tap does not interpret.
        KeyCase { "unknownEventTypePasses", Session::optionHeld,
            KeyEvent { KeyEventType::other, KeyCodes::escape, option }, KeyEventDisposition::pass, none }),
    [](const auto &info) { return std::string(info.param.label); });

// The one key table as each route reads it: the tap frees gated keys in a browsing session only
// with Command held without Control, the switcher's own key monitor with that or with Option.
struct RouteCase
{
    // One key checked against both routes of the table with the same session state.
    const char *label;
    bool optionHeldSession;
    KeyEvent event;
    // An empty optional means the route lets the key through.
    std::optional<AltTabTapAction> byTap;
    std::optional<AltTabTapAction> byMonitor;
};

class SwitcherKeyRoutes : public ::testing::TestWithParam<RouteCase>
{
};

// The action lambda asks actingKey for the route's entry and returns its action, or nothing when
// no entry acts. Example: browsingOptionW gives nothing on the tap route and closeSelected on the
// monitor route.
TEST_P(SwitcherKeyRoutes, GateEachKeyByTheRulesOfItsRoute)
{
    const RouteCase &c = GetParam();
    const auto action = [&c](SwitcherKeyTable::Route route) -> std::optional<AltTabTapAction> {
        if (const std::optional<SwitcherKeyTable::Entry> key
            = SwitcherKeyTable::actingKey(c.event, c.optionHeldSession, route))
            return key->action;
        return std::nullopt;
    };
    EXPECT_EQ(action(SwitcherKeyTable::Route::eventTap), c.byTap);
    EXPECT_EQ(action(SwitcherKeyTable::Route::localMonitor), c.byMonitor);
}

// Empty optional, meaning no entry acts for that route.
const std::optional<AltTabTapAction> passes;

// Each test is named after its row's label.
INSTANTIATE_TEST_SUITE_P(Table, SwitcherKeyRoutes,
    ::testing::Values(
        RouteCase { "heldPlainW", true, keyDown(KeyCodes::w, option), Case::closeSelected, Case::closeSelected },
        RouteCase { "browsingPlainW", false, keyDown(KeyCodes::w), passes, passes },
        RouteCase {
            "browsingCommandW", false, keyDown(KeyCodes::w, command), Case::closeSelected, Case::closeSelected },
        RouteCase { "browsingOptionW", false, keyDown(KeyCodes::w, option), passes, Case::closeSelected },
        RouteCase { "browsingControlCommandM", false, keyDown(KeyCodes::m, control | command), passes, passes },
        RouteCase {
            "browsingControlOptionM", false, keyDown(KeyCodes::m, control | option), passes, Case::minimizeSelected },
        RouteCase { "browsingToggleShortcut", false, keyDown(KeyCodes::w, option | command), passes, passes },
        RouteCase { "heldToggleShortcut", true, keyDown(KeyCodes::w, option | command), passes, passes },
        RouteCase { "browsingOptionDigitSeven", false, keyDown(KeyCodes::digit7, option), passes,
            AltTabTapAction::selectNumber(7) },
        RouteCase { "browsingCommandDigitFive", false, keyDown(23, command), AltTabTapAction::selectNumber(5),
            AltTabTapAction::selectNumber(5) },
        RouteCase {
            "browsingOptionGrave", false, keyDown(KeyCodes::grave, option), passes, Case::toggleActiveAppScope },
        RouteCase { "browsingCommandGrave", false, keyDown(KeyCodes::grave, command), passes, passes },
        RouteCase { "heldGrave", true, keyDown(KeyCodes::grave, option), Case::toggleActiveAppScope,
            Case::toggleActiveAppScope },
        RouteCase {
            "browsingEnter", false, keyDown(KeyCodes::keypadEnter), Case::confirmSelection, Case::confirmSelection },
        RouteCase { "browsingDownArrow", false, keyDown(KeyCodes::downArrow), Case::moveDown, Case::moveDown },
        RouteCase { "heldTab", true, keyDown(KeyCodes::tab, option), passes, passes },
        RouteCase { "digitZeroIsNoKey", true, keyDown(KeyCodes::digit0, option), passes, passes },
        RouteCase { "flagsChangedIsNoKey", true, flagsChanged(option, KeyCodes::w), passes, passes }),
    [](const auto &info) { return std::string(info.param.label); });

// Four events are played before the scheduler runs. An empty received list shows the callback only
// schedules. After runPending, the actions come out in the order the keys were played, with Shift
// giving the one stepBackward.
TEST_F(TapFixture, ActionsArriveOnTheMainThreadAfterTheCallbackInKeyOrder)
{
    ASSERT_TRUE(service.start());
    host.play(keyDown(KeyCodes::tab, option));
    host.play(keyDown(KeyCodes::tab, option));
    host.play(keyDown(KeyCodes::tab, option | shift));
    host.play(keyDown(KeyCodes::tab, option));
    EXPECT_TRUE(received.isEmpty()) << "the handler never runs inside the tap's callback";

    EXPECT_EQ(deliveredActions(),
        (QList<AltTabTapAction> { Case::stepForward, Case::stepForward, Case::stepBackward, Case::stepForward }));
}

// Four endings. First, Escape cancels, so the Option release that follows adds nothing and W then
// passes. Second, a release commits once and a repeated release adds nothing. Third, with a
// session set by updateSwitcherState, Return confirms and the release afterwards commits nothing.
// Fourth, a session set up and then cleared through updateSwitcherState lets Escape pass.
TEST_F(TapFixture, ASessionEndsOnceWhicheverWayItEnds)
{
    ASSERT_TRUE(service.start());
    host.play(keyDown(KeyCodes::tab, option));
    host.play(keyDown(KeyCodes::escape, option));
    EXPECT_EQ(host.play(flagsChanged(0)), KeyEventDisposition::pass);
    EXPECT_EQ(deliveredActions(), (QList<AltTabTapAction> { Case::stepForward, Case::cancel }))
        << "after Escape, releasing Option sends nothing";
    EXPECT_EQ(host.play(keyDown(KeyCodes::w, option)), KeyEventDisposition::pass) << "the session is over";

    host.play(keyDown(KeyCodes::tab, option));
    host.play(flagsChanged(0));
    host.play(flagsChanged(0));
    EXPECT_EQ(deliveredActions(), (QList<AltTabTapAction> { Case::stepForward, Case::commitSelection }));

    service.updateSwitcherState(true, true);
    host.play(keyDown(KeyCodes::returnKey, option));
    EXPECT_EQ(host.play(flagsChanged(0)), KeyEventDisposition::pass);
    EXPECT_EQ(deliveredActions(), QList<AltTabTapAction> { Case::confirmSelection });

    service.updateSwitcherState(true, true);
    service.updateSwitcherState(false, false);
    EXPECT_EQ(host.play(keyDown(KeyCodes::escape, option)), KeyEventDisposition::pass)
        << "a session dismissed elsewhere lets Escape through";
}

// Each thread is joined before the next event is played, so the update is done first. The tap must
// see it: Command-W is swallowed while the switcher is open and passes once it is closed, which
// leaves exactly one closeSelected.
TEST_F(TapFixture, SessionUpdatesFromAnotherThreadReachTheTap)
{
    ASSERT_TRUE(service.start());
    std::thread([this] { service.updateSwitcherState(true, false); }).join();
    EXPECT_EQ(host.play(keyDown(KeyCodes::w, command)), KeyEventDisposition::swallow);
    std::thread([this] { service.updateSwitcherState(false, false); }).join();
    EXPECT_EQ(host.play(keyDown(KeyCodes::w, command)), KeyEventDisposition::pass);
    EXPECT_EQ(deliveredActions(), QList<AltTabTapAction> { Case::closeSelected });
}

// A second start on a running service answers true without creating another tap and leaves no
// failure reason.
TEST_F(TapFixture, StartingTwiceInstallsOneTap)
{
    EXPECT_TRUE(service.start());
    EXPECT_TRUE(service.start());
    EXPECT_EQ(host.createCalls, 1);
    EXPECT_EQ(host.liveTaps, 1);
    EXPECT_TRUE(service.isRunning());
    EXPECT_EQ(service.lastFailureReason(), std::nullopt);
}

// Missing accessibility permission stops start before any tap is created. With permission but a
// host that refuses, the reason becomes eventTapCreationFailed. A later successful start clears
// the reason.
TEST_F(TapFixture, WithoutTrustNothingIsInstalled)
{
    permissions.accessibility = false;
    EXPECT_FALSE(service.start());
    EXPECT_EQ(service.lastFailureReason(), AltTabTapFailureReason::accessibilityDenied);
    EXPECT_EQ(host.createCalls, 0);
    EXPECT_FALSE(service.isRunning());

    permissions.accessibility = true;
    host.refuse = true;
    EXPECT_FALSE(service.start());
    EXPECT_EQ(service.lastFailureReason(), AltTabTapFailureReason::eventTapCreationFailed);
    EXPECT_FALSE(service.isRunning());

    host.refuse = false;
    EXPECT_TRUE(service.start());
    EXPECT_EQ(service.lastFailureReason(), std::nullopt);
}

// Opens a session first. For each of the two disabling event types, the tap is switched off by
// hand, the event passes and the service turns the tap back on. A following Option-W is still
// swallowed as closeSelected, showing the session outlived the interruptions.
TEST_F(TapFixture, ATapThePlatformSwitchedOffIsSwitchedOnAgain)
{
    ASSERT_TRUE(service.start());
    host.play(keyDown(KeyCodes::tab, option));
    for (const KeyEventType reason : { KeyEventType::tapDisabledByTimeout, KeyEventType::tapDisabledByUserInput }) {
        host.tap->isOn = false;
        EXPECT_EQ(host.play(KeyEvent { reason, 0, 0 }), KeyEventDisposition::pass);
        EXPECT_TRUE(host.tap->isEnabled());
    }
    EXPECT_EQ(host.play(keyDown(KeyCodes::w, option)), KeyEventDisposition::swallow) << "the session survives";
    EXPECT_EQ(deliveredActions(), (QList<AltTabTapAction> { Case::stepForward, Case::closeSelected }));
}

// The failed first start sets accessibilityDenied and the successful second one clears it; stop
// leaves the reason as it is. A switcher update while stopped does not carry over, so the new tap
// passes Option-W. The stepForward played before stop is still delivered. Finally, a failed start
// after stop sets the reason, and another stop keeps it.
TEST_F(TapFixture, StopRemovesTheTapEndsTheSessionAndKeepsTheReason)
{
    permissions.accessibility = false;
    service.start();
    permissions.accessibility = true;
    ASSERT_TRUE(service.start());
    host.play(keyDown(KeyCodes::tab, option));

    service.stop();
    EXPECT_FALSE(service.isRunning());
    EXPECT_EQ(host.liveTaps, 0);
    EXPECT_EQ(service.lastFailureReason(), std::nullopt) << "the successful start cleared it";

    service.updateSwitcherState(true, true);
    ASSERT_TRUE(service.start());
    EXPECT_EQ(host.play(keyDown(KeyCodes::w, option)), KeyEventDisposition::pass)
        << "a new tap starts without a session, also after an update while stopped";
    EXPECT_EQ(deliveredActions(), QList<AltTabTapAction> { Case::stepForward });

    permissions.accessibility = false;
    service.stop();
    EXPECT_FALSE(service.start());
    service.stop();
    EXPECT_EQ(service.lastFailureReason(), AltTabTapFailureReason::accessibilityDenied);
}

// An action is queued by the callback and the service is then destroyed. Its tap is removed, and
// running the scheduler afterwards must not call the handler.
TEST_F(TapFixture, NothingReachesAHandlerAfterTheServiceIsGone)
{
    // A separate scheduler and host, so the short-lived service shares nothing with the fixture's
    // service.
    ManualScheduler ownScheduler;
    FakeTapHost ownHost;
    int handled = 0;
    {
        AltTabEventTapService shortLived(ownHost, permissions, ownScheduler);
        shortLived.setActionHandler([&handled](AltTabTapAction) { ++handled; });
        ASSERT_TRUE(shortLived.start());
        ownHost.play(keyDown(KeyCodes::tab, option));
    }
    EXPECT_EQ(ownHost.liveTaps, 0) << "destroying the service removes its tap";
    ownScheduler.runPending();
    EXPECT_EQ(handled, 0);
}

} // namespace
