/*
 * Exercises the platform port abstractions through the fakes in PortFakes.h, so each test pins a
 * rule that real backends must also keep. The rules cover how element handles compare, hash and
 * share one platform reference, and how a value holds exactly one kind. They also cover how
 * replies and statuses separate the ways a request fails. Further tests check window lists,
 * workspace actions and observers, event taps and monitors, subscription lifetimes, screens,
 * capture completions and the fixed key codes. Every test builds its own fake, so no state carries
 * from one test to the next.
 */
#include "PortFakes.h"
#include "platform/AccessibilityNames.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace swivra;

using namespace std::chrono_literals;

namespace {

// A second backend's reference, to show handles of different backends never compare equal.
struct OtherBackendReference final : AccessibilityElement::Reference
{
    // Claims to match any reference, so the passing window != foreign check shows that equality
    // does not rest on this answer alone.
    bool isSameElement(const Reference &) const override { return true; }
    // A fixed hash makes every handle of this backend hash alike; only inequality keeps them apart
    // in a set.
    size_t hashValue() const override { return 7; }
};

// Handles made separately for the same node id must be equal and hash alike, just as copies are.
// Two null handles are equal to each other.
TEST(AccessibilityElement, HandlesCompareByTheElementTheyName)
{
    FakeAccessibility ax;
    const AccessibilityElement window = ax.handle(42);
    const AccessibilityElement sameWindowAgain = ax.handle(42);
    const AccessibilityElement copy = window;
    const AccessibilityElement other = ax.handle(43);
    const AccessibilityElement foreign(std::make_shared<OtherBackendReference>());

    EXPECT_EQ(window, copy);
    EXPECT_EQ(window, sameWindowAgain);
    EXPECT_EQ(qHash(window), qHash(sameWindowAgain));
    EXPECT_NE(window, other);
    EXPECT_NE(window, foreign);
    EXPECT_NE(window, AccessibilityElement());
    EXPECT_EQ(AccessibilityElement(), AccessibilityElement());
    // Three of the four handles name node 42 and one names node 43, so the set keeps 2 entries.
    EXPECT_EQ((QSet<AccessibilityElement> { window, sameWindowAgain, copy, other }).size(), 2);
    // referenceAs yields nullptr when the handle's reference is not of the requested backend type,
    // rather than a wrong cast.
    EXPECT_EQ(foreign.referenceAs<FakeAccessibility::NodeReference>(), nullptr);
}

// liveReferences counts platform references the fake has handed out and not yet released.
TEST(AccessibilityElement, PlatformReferenceLivesAsLongAsAnyCopy)
{
    FakeAccessibility ax;
    {
        AccessibilityElement first = ax.handle(1);
        AccessibilityElement second = first;
        // Two handles but one reference: a copy shares the reference instead of making a new one.
        EXPECT_EQ(ax.liveReferences.load(), 1);
        first = AccessibilityElement();
        // Nulling one copy must not release a reference that another copy still holds.
        EXPECT_EQ(ax.liveReferences.load(), 1);
        EXPECT_FALSE(second.isNull());
    }
    // Once the last copy is destroyed at the end of the scope, the count returns to 0.
    EXPECT_EQ(ax.liveReferences.load(), 0);
}

// One parameter row: the label names the generated test, the value is under test, and kind is what
// it must report.
struct ValueCase
{
    const char *label;
    AccessibilityValue value;
    AccessibilityValue::Kind kind;
};

// Found by gtest through argument-dependent lookup, so failures print the label instead of the
// struct's raw bytes.
void PrintTo(const ValueCase &c, std::ostream *os)
{
    *os << c.label;
}

class AccessibilityValueKinds : public ::testing::TestWithParam<ValueCase>
{
};

// For each kind, exactly one typed accessor returns a value and every other one returns nullopt.
TEST_P(AccessibilityValueKinds, HoldsExactlyOneKindAndRoundTrips)
{
    const ValueCase &c = GetParam();
    const AccessibilityValue &v = c.value;
    using Kind = AccessibilityValue::Kind;
    EXPECT_EQ(v.kind(), c.kind);
    EXPECT_EQ(v.isAbsent(), c.kind == Kind::absent);
    EXPECT_EQ(v.string().has_value(), c.kind == Kind::string);
    EXPECT_EQ(v.boolean().has_value(), c.kind == Kind::boolean);
    EXPECT_EQ(v.number().has_value(), c.kind == Kind::number);
    EXPECT_EQ(v.point().has_value(), c.kind == Kind::point);
    EXPECT_EQ(v.size().has_value(), c.kind == Kind::size);
    EXPECT_EQ(v.rect().has_value(), c.kind == Kind::rect);
    EXPECT_EQ(v.element().has_value(), c.kind == Kind::element);
    EXPECT_EQ(v.elementList().has_value(), c.kind == Kind::elementList);
    EXPECT_EQ(v.url().has_value(), c.kind == Kind::url);

    // Through a port and back: what was written is what is read.
    FakeAccessibility ax;
    // Storing the value on node 5 and reading it back runs it through the port's copy path, not
    // just the value's own constructor.
    ax.nodes[5][QStringLiteral("AXValue")] = v;
    const AccessibilityReply reply = ax.copyAttributeValue(ax.handle(5), QStringLiteral("AXValue"));
    // An absent value stored on a node reads back as the noValue status, never as a success
    // carrying absent.
    if (c.kind == Kind::absent) {
        EXPECT_EQ(reply.status(), AccessibilityStatus::noValue);
    } else {
        EXPECT_TRUE(reply.succeeded());
        EXPECT_EQ(reply.value(), v);
        const AccessibilityValue copy = reply.value();
        EXPECT_EQ(copy, v);
    }
}

// Built once at namespace scope, so the element and elementList rows hold the very same handle and
// compare equal after the round trip.
const AccessibilityElement sharedElement(std::make_shared<OtherBackendReference>());

// The row for the empty QString still has string kind and the row for integer 3 still has number
// kind. The elementList row includes a null handle, which must survive the round trip.
INSTANTIATE_TEST_SUITE_P(Cases, AccessibilityValueKinds,
    ::testing::Values(ValueCase { "absent", AccessibilityValue(), AccessibilityValue::Kind::absent },
        ValueCase { "string", AccessibilityValue(QStringLiteral("Ünïcødé title")), AccessibilityValue::Kind::string },
        ValueCase { "emptyString", AccessibilityValue(QString()), AccessibilityValue::Kind::string },
        ValueCase { "boolean", AccessibilityValue(false), AccessibilityValue::Kind::boolean },
        ValueCase { "number", AccessibilityValue(0.25), AccessibilityValue::Kind::number },
        ValueCase { "integer", AccessibilityValue(3), AccessibilityValue::Kind::number },
        ValueCase { "point", AccessibilityValue(QPointF(-1440, 25)), AccessibilityValue::Kind::point },
        ValueCase { "size", AccessibilityValue(QSizeF(800, 600)), AccessibilityValue::Kind::size },
        ValueCase { "rect", AccessibilityValue(QRectF(10, 20, 30, 40)), AccessibilityValue::Kind::rect },
        ValueCase { "element", AccessibilityValue(sharedElement), AccessibilityValue::Kind::element },
        ValueCase { "elementList", AccessibilityValue(QList<AccessibilityElement> { sharedElement, {} }),
            AccessibilityValue::Kind::elementList },
        ValueCase { "url", AccessibilityValue(QUrl(QStringLiteral("file:///Applications/Notes.app/"))),
            AccessibilityValue::Kind::url }),
    [](const auto &info) { return std::string(info.param.label); });

// No accessor converts between kinds. A number is not a boolean and a URL-shaped string is not a
// url. A point and a size with the same coordinates are unequal.
TEST(AccessibilityValue, AccessorsNeverConvertBetweenKinds)
{
    EXPECT_EQ(AccessibilityValue(1.0).boolean(), std::nullopt);
    EXPECT_EQ(AccessibilityValue(true).number(), std::nullopt);
    EXPECT_EQ(AccessibilityValue(QStringLiteral("file:///x")).url(), std::nullopt);
    // An int is stored as a number, so 3 reads back as 3.0.
    EXPECT_EQ(AccessibilityValue(3).number(), std::optional<double>(3.0));
    EXPECT_NE(AccessibilityValue(QPointF(1, 2)), AccessibilityValue(QSizeF(1, 2)));
}

// The factories normalise their input. success with an absent value and failure with the success
// status both become noValue, while a default reply reports failure.
TEST(AccessibilityReply, FailuresCarryNoValueAndSuccessNeverCarriesAbsent)
{
    EXPECT_EQ(AccessibilityReply::success(AccessibilityValue()).status(), AccessibilityStatus::noValue);
    EXPECT_EQ(AccessibilityReply::failure(AccessibilityStatus::success).status(), AccessibilityStatus::noValue);
    EXPECT_EQ(AccessibilityReply().status(), AccessibilityStatus::failure);
    const auto timedOut = AccessibilityReply::failure(AccessibilityStatus::cannotComplete);
    EXPECT_FALSE(timedOut.succeeded());
    // A failed reply still answers value(), with an absent value, so callers need not check the
    // status before reading it.
    EXPECT_TRUE(timedOut.value().isAbsent());
    EXPECT_EQ(timedOut.value().string(), std::nullopt);
}

// Node 10 has a title, a minimized flag and a position. Node 11 is listed as hung, and node 99 was
// never added.
TEST(AccessibilityPort, DistinguishesTheWaysARequestFails)
{
    FakeAccessibility ax;
    ax.nodes[10] = { { AccessibilityAttribute::title, QStringLiteral("Inbox") },
        { AccessibilityAttribute::minimized, false }, { AccessibilityAttribute::position, QPointF(0, 25) } };
    ax.nodes[11] = { { AccessibilityAttribute::title, QStringLiteral("Hung") } };
    ax.hungNodes << 11;
    const auto window = ax.handle(10);

    EXPECT_EQ(ax.copyAttributeValue(window, AccessibilityAttribute::title).value().string(), QStringLiteral("Inbox"));
    // A live node that lacks the attribute answers unsupported, not noValue.
    EXPECT_EQ(
        ax.copyAttributeValue(window, AccessibilityAttribute::closeButton).status(), AccessibilityStatus::unsupported);
    // A node listed in hungNodes answers cannotComplete even though it holds a title.
    EXPECT_EQ(ax.copyAttributeValue(ax.handle(11), AccessibilityAttribute::title).status(),
        AccessibilityStatus::cannotComplete);
    // An unknown node id and a null handle both answer invalidElement.
    EXPECT_EQ(ax.copyAttributeValue(ax.handle(99), AccessibilityAttribute::title).status(),
        AccessibilityStatus::invalidElement);
    EXPECT_EQ(ax.copyAttributeValue({}, AccessibilityAttribute::title).status(), AccessibilityStatus::invalidElement);
    EXPECT_EQ(ax.setMessagingTimeout({}, 160ms), AccessibilityStatus::invalidElement);

    EXPECT_EQ(ax.setMessagingTimeout(window, 160ms), AccessibilityStatus::success);
    // The timeout is stored on the handle's NodeReference, which is why the test can read it back
    // through referenceAs.
    EXPECT_EQ(window.referenceAs<FakeAccessibility::NodeReference>()->timeout, 160ms);
    EXPECT_EQ(ax.setAttributeValue(window, AccessibilityAttribute::minimized, true), AccessibilityStatus::success);
    // A write is seen by the next read of the same attribute.
    EXPECT_EQ(ax.copyAttributeValue(window, AccessibilityAttribute::minimized).value().boolean(), true);
    EXPECT_EQ(ax.performAction(window, AccessibilityAction::raise), AccessibilityStatus::success);
    // The fake logs each action as the node id, a colon and the action name.
    EXPECT_EQ(ax.performed, QStringList { QStringLiteral("10:AXRaise") });
}

// The dock at pid 300 is the root of the hit test. Node 7's frame spans x 600 to 656 and y 1020 to
// 1076, so the point (620, 1040) hits it while (10, 10) hits nothing.
TEST(AccessibilityPort, ElementAtPositionAnswersAnElementOrNoValue)
{
    FakeAccessibility ax;
    // The subrole is stored as a plain QString and reads back as the string it converts to.
    ax.nodes[7] = { { AccessibilityAttribute::subrole, QString(AccessibilitySubrole::applicationDockItem) } };
    ax.frames[7] = QRectF(600, 1020, 56, 56);
    const auto dock = ax.applicationElement(300);

    const auto hit = ax.elementAtPosition(dock, QPointF(620, 1040));
    ASSERT_TRUE(hit.value().element());
    EXPECT_EQ(*hit.value().element(), ax.handle(7));
    EXPECT_EQ(ax.copyAttributeValue(*hit.value().element(), AccessibilityAttribute::subrole).value().string(),
        QStringLiteral("AXApplicationDockItem"));
    EXPECT_EQ(ax.elementAtPosition(dock, QPointF(10, 10)).status(), AccessibilityStatus::noValue);
}

// Entry 4713 leaves out the on-screen flag, the bounds and the layer, so it tests the defaults.
TEST(WindowServerPort, UnreadableListIsAbsentNotEmpty)
{
    FakeWindowServer server;
    server.entries = { { .windowNumber = 4711, .ownerPID = 501, .bounds = QRectF(0, 25, 800, 600), .isOnScreen = true },
        { .windowNumber = 4712, .ownerPID = 501, .isOnScreen = false }, { .windowNumber = 4713 } };

    EXPECT_EQ(server.copyWindowList(WindowServer::ListOption::allWindows)->size(), 3);
    // onScreenOnly drops only 4712, which is flagged off screen. 4711 and 4713 remain, so the
    // count is 2.
    EXPECT_EQ(server.copyWindowList(WindowServer::ListOption::onScreenOnly)->size(), 2)
        << "an entry without an on-screen flag is not known to be off screen";
    EXPECT_FALSE(server.copyWindowList(WindowServer::ListOption::allWindows)->at(2).layer.has_value());
    server.entries.clear();
    // With no entries the list is present but empty.
    EXPECT_EQ(server.copyWindowList(WindowServer::ListOption::allWindows), std::optional(QList<WindowServerEntry> {}));
    server.readable = false;
    // With an unreadable server the list is nullopt, so callers can tell "no windows" from "could
    // not ask".
    EXPECT_EQ(server.copyWindowList(WindowServer::ListOption::allWindows), std::nullopt);
}

TEST(WorkspacePort, ActionsAnswerWhetherTheApplicationAcceptedAndNotificationsStopWhenCancelled)
{
    FakeWorkspace fake;
    // Calls go through the Workspace interface, so the test checks the port contract rather than
    // members of the fake.
    Workspace &workspace = fake;
    fake.apps = { { .pid = 501,
                      .localizedName = QStringLiteral("Notes"),
                      .bundleIdentifier = QStringLiteral("com.example.notes") },
        { .pid = 502, .localizedName = QStringLiteral("Stubborn") } };
    // Pid 502 will refuse terminate, which checks that a refusal reports false.
    fake.refusesToQuit << 502;
    QList<qint32> activated;
    // The observer logs each activated pid. It stays registered only while the subscription is
    // active.
    auto subscription
        = workspace.observeApplicationActivated([&](const RunningApplication &app) { activated << app.pid; });

    EXPECT_TRUE(workspace.activate(501, Workspace::ActivationOption::ignoringOtherApps));
    EXPECT_EQ(fake.lastActivationOptions, Workspace::ActivationOptions(Workspace::ActivationOption::ignoringOtherApps));
    EXPECT_EQ(workspace.frontmostApplication()->pid, 501);
    EXPECT_TRUE(workspace.hide(501));
    EXPECT_TRUE(workspace.runningApplication(501)->isHidden);
    EXPECT_FALSE(workspace.terminate(502));
    EXPECT_TRUE(workspace.terminate(501));
    // After 501 is terminated, every action on it reports false. An unknown pid such as 999
    // reports false as well.
    EXPECT_FALSE(workspace.activate(501)) << "a terminated application accepts nothing";
    EXPECT_FALSE(workspace.hide(999));

    subscription.cancel();
    EXPECT_FALSE(subscription.isActive());
    EXPECT_TRUE(workspace.activate(502));
    // Only 501 is logged. The failed activation after termination adds nothing, and 502 was
    // activated after the observer was cancelled.
    EXPECT_EQ(activated, QList<qint32> { 501 });
}

// Snapshots compare by content. Two separately built icons with the same pixels are equal, but a
// difference in isHidden is not.
TEST(WorkspacePort, RunningApplicationSnapshotsCompareByValue)
{
    QImage icon(8, 8, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    QImage sameIconElsewhere(8, 8, QImage::Format_ARGB32);
    sameIconElsewhere.fill(Qt::red);
    const RunningApplication app { .pid = 7, .localizedName = QStringLiteral("Mail"), .icon = icon };
    RunningApplication other = app;
    other.icon = sameIconElsewhere;
    EXPECT_EQ(app, other);
    other.isHidden = true;
    EXPECT_NE(app, other);
}

TEST(EventTapHostPort, TapSwallowsOrPassesAndIsReEnabledAfterThePlatformDisablesIt)
{
    FakeEventTapHost host;
    int disabledNotices = 0;
    // Declared before the callback is made, so the callback can capture it by reference and
    // re-enable the tap.
    std::unique_ptr<EventTap> tap;
    tap = host.createSessionKeyTap([&](const KeyEvent &event) {
        // The platform's disable notice reaches the same callback as key events. The callback
        // turns the tap back on and passes the notice on.
        if (event.type == KeyEventType::tapDisabledByTimeout) {
            ++disabledNotices;
            tap->setEnabled(true);
            return KeyEventDisposition::pass;
        }
        const bool optionTab
            = event.type == KeyEventType::keyDown && event.keyCode == KeyCodes::tab && event.has(ModifierFlag::option);
        return optionTab ? KeyEventDisposition::swallow : KeyEventDisposition::pass;
    });
    ASSERT_TRUE(tap);
    EXPECT_TRUE(tap->isEnabled());

    // type returns false when the tap swallowed the event and true when the event passed through.
    EXPECT_FALSE(host.type({ .keyCode = KeyCodes::tab, .modifierFlags = ModifierFlag::option }));
    EXPECT_TRUE(host.type({ .keyCode = KeyCodes::tab }));
    host.disableByTimeout();
    EXPECT_EQ(disabledNotices, 1);
    // has checks only for the option flag, so option with shift still counts and the re-enabled
    // tap still swallows it.
    EXPECT_FALSE(host.type({ .keyCode = KeyCodes::tab, .modifierFlags = ModifierFlag::option | ModifierFlag::shift }));

    // Destroying the tap unregisters it from the host, so option-tab then passes.
    tap.reset();
    EXPECT_TRUE(host.taps.isEmpty());
    EXPECT_TRUE(host.type({ .keyCode = KeyCodes::tab, .modifierFlags = ModifierFlag::option }));
    host.refuses = true;
    // A host that refuses to make a tap returns nullptr, not an inert tap.
    EXPECT_EQ(host.createSessionKeyTap([](const KeyEvent &) { return KeyEventDisposition::pass; }), nullptr);
}

TEST(EventMonitorsPort, LocalMonitorConsumesAndRemovedMonitorsHearNothing)
{
    FakeEventMonitors monitors;
    QList<PointerEvent> seen;
    {
        // The global pointer monitor only observes. The local key monitor below can swallow, and
        // send reports false when it does.
        Subscription moved = monitors.addGlobalPointerMovedMonitor([&](const PointerEvent &e) { seen << e; });
        Subscription keys = monitors.addLocalKeyDownMonitor([](const KeyEvent &e) {
            return e.keyCode == KeyCodes::escape ? KeyEventDisposition::swallow : KeyEventDisposition::pass;
        });
        monitors.send(PointerEvent { .location = QPointF(700, 30) });
        EXPECT_FALSE(monitors.send(KeyEvent { .keyCode = KeyCodes::escape }));
        EXPECT_TRUE(monitors.send(KeyEvent { .keyCode = KeyCodes::a }));

        // A move carries the registration across, so the pointer monitor stays live until
        // movedAway ends.
        Subscription movedAway = std::move(moved);
        EXPECT_FALSE(moved.isActive());
        EXPECT_TRUE(movedAway.isActive());
    }
    // Both monitors ended with the scope. This pointer event is not logged, and the escape key
    // passes.
    monitors.send(PointerEvent { .location = QPointF(1, 1) });
    EXPECT_TRUE(monitors.send(KeyEvent { .keyCode = KeyCodes::escape }));
    EXPECT_EQ(seen, QList<PointerEvent> { PointerEvent { .location = QPointF(700, 30) } });
}

// Removal runs once per registration. cancel is idempotent, assignment ends the old registration,
// and destruction ends the current one, for 3 removals in total.
TEST(SubscriptionValue, CancelsExactlyOnceWhateverEndsIt)
{
    int removals = 0;
    {
        Subscription first([&] { ++removals; });
        first.cancel();
        first.cancel();
        EXPECT_EQ(removals, 1);

        Subscription second([&] { ++removals; });
        second = Subscription([&] { ++removals; }); // the replaced registration ends here
        EXPECT_EQ(removals, 2);
    }
    EXPECT_EQ(removals, 3);
}

// The second screen sits left of and above the main one at negative coordinates. The pointer at
// (-100, -50) falls within that screen's frame, which spans x -1920 to 0 and y -180 to 900.
TEST(DisplaysPort, ScreensPointerAndModifiersInTheUpwardSpace)
{
    FakeDisplays displays;
    // With no screens there is no main screen, rather than a default one.
    EXPECT_EQ(displays.mainScreen(), std::nullopt);
    // In each pair the first rect is the screen frame. The first pair is the one reported as main.
    displays.all = { { QRectF(0, 0, 1440, 900), QRectF(0, 70, 1440, 805) },
        { QRectF(-1920, -180, 1920, 1080), QRectF(-1920, -180, 1920, 1055) } };
    displays.pointer = QPointF(-100, -50);
    displays.modifiers = ModifierFlag::option | ModifierFlag::command;

    EXPECT_EQ(displays.mainScreen()->frame, QRectF(0, 0, 1440, 900));
    EXPECT_TRUE(displays.screens().at(1).frame.contains(displays.pointerLocation()));
    // The modifier flags are a bit set, so each flag is tested on its own.
    EXPECT_TRUE(displays.currentModifierFlags() & ModifierFlag::option);
    EXPECT_FALSE(displays.currentModifierFlags() & ModifierFlag::shift);
}

// Both calls answer through a completion. Here the completion runs before the call returns, which
// is why the result is checked at once.
TEST(ScreenCapturePort, CompletionsCarryTheContentOrAbsent)
{
    FakeScreenCapture capture;
    const ShareableWindow visible { .windowID = 4711, .frame = QRectF(0, 25, 2000, 1000), .isOnScreen = true };
    const ShareableWindow minimized { .windowID = 4712, .frame = QRectF(0, 25, 400, 300) };
    capture.windows = { visible, minimized };

    std::optional<QList<ShareableWindow>> content;
    capture.fetchShareableContent({}, [&](auto result) { content = result; });
    EXPECT_EQ(content, capture.windows);
    capture.fetchShareableContent({ .onScreenWindowsOnly = true }, [&](auto result) { content = result; });
    // onScreenWindowsOnly drops the minimized window, which has no on-screen flag.
    EXPECT_EQ(content, QList<ShareableWindow> { visible });

    std::optional<QImage> image;
    capture.captureWindow(visible, QSize(560, 280), [&](auto result) { image = result; });
    ASSERT_TRUE(image);
    // The capture is delivered at the requested size, not the window's own size.
    EXPECT_EQ(image->size(), QSize(560, 280));
    capture.captureWindow({ .windowID = 1 }, QSize(560, 280), [&](auto result) { image = result; });
    // Window id 1 is not among the fake's windows, so the completion receives nullopt.
    EXPECT_EQ(image, std::nullopt);
}

// Pins the raw codes for the named keys. The arrays are compared element by element, so their
// order matters.
TEST(KeyCodes, TheCodesTheSwitcherKeysUse)
{
    EXPECT_EQ(KeyCodes::digitsOneToNine, (std::array<KeyCode, 9> { 18, 19, 20, 21, 23, 22, 26, 28, 25 }));
    EXPECT_EQ((std::array<KeyCode, 6> {
                  KeyCodes::tab, KeyCodes::escape, KeyCodes::grave, KeyCodes::w, KeyCodes::m, KeyCodes::q }),
        (std::array<KeyCode, 6> { 48, 53, 50, 13, 46, 12 }));
    EXPECT_EQ((std::array<KeyCode, 6> { KeyCodes::leftArrow, KeyCodes::rightArrow, KeyCodes::downArrow,
                  KeyCodes::upArrow, KeyCodes::returnKey, KeyCodes::keypadEnter }),
        (std::array<KeyCode, 6> { 123, 124, 125, 126, 36, 76 }));
    // The four modifiers combined must equal this exact mask.
    EXPECT_EQ(ModifierFlag::shift | ModifierFlag::control | ModifierFlag::option | ModifierFlag::command, 0x1E0000u);
}

} // namespace
