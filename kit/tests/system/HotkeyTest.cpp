/*
 * Tests QuorHotkeyDescriptor's JSON form, HotkeyIdentifier's eight-byte encoding, and
 * QuorGlobalHotkeyManager over FakeHotkeyHost. The manager installs one handler when constructed.
 * It registers combinations with the host under identifiers made from its signature and an
 * increasing counter. When a matching event arrives, it posts the action through the injected
 * poster instead of running it. The fixture holds posted tasks in a queue, so tests can place
 * presses, unregistering and destruction before the task runs. This shows that the action is
 * looked up when the task runs, not when the key is pressed.
 */
#include "FakeHotkeyHost.h"
#include "QtPrinters.h"
#include "kit/system/QuorGlobalHotkeyManager.h"
#include "kit/system/QuorHotkeyDescriptor.h"
#include "platform/KeyCodes.h"

#include <QJsonDocument>
#include <deque>
#include <gtest/gtest.h>

using namespace swivra;

namespace {

constexpr quint32 keyW = KeyCodes::w;
constexpr quint32 keyTab = KeyCodes::tab;

// Wraps the parsed object as a QJsonValue; text that is not a JSON object gives an empty object.
QJsonValue parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

TEST(QuorHotkeyDescriptor, PresetsAreCarbonMasks)
{
    // The presets are pinned to literal values, so any change to them shows up here.
    EXPECT_EQ(QuorHotkeyDescriptor::cmdShiftFlag, 768u);
    EXPECT_EQ(QuorHotkeyDescriptor::cmdOptionFlag, 2304u);
}

TEST(QuorHotkeyDescriptor, JsonRoundTripAndEquality)
{
    const QuorHotkeyDescriptor descriptor { keyW, QuorHotkeyDescriptor::cmdOptionFlag };
    const QJsonObject json = toJson(descriptor);
    // The JSON keeps the key code and the modifier mask as integers under keyCode and
    // carbonModifiers; for W the test expects 13.
    EXPECT_EQ(json.value(QLatin1StringView("keyCode")).toInteger(), 13);
    EXPECT_EQ(json.value(QLatin1StringView("carbonModifiers")).toInteger(), 2304);
    EXPECT_EQ(quorHotkeyDescriptorFromJson(json), descriptor);
    EXPECT_NE(descriptor, (QuorHotkeyDescriptor { keyW, QuorHotkeyDescriptor::cmdShiftFlag }));
    // A descriptor built from the preset and one built from the same literal mask must hash
    // equally.
    EXPECT_EQ(qHash(descriptor), qHash(QuorHotkeyDescriptor { keyW, 2304 }));
}

TEST(QuorHotkeyDescriptor, DecodingNeedsBothKeysAsUnsigned32BitIntegers)
{
    struct Case
    {
        const char *json;
        std::optional<QuorHotkeyDescriptor> expected;
    };
    // Both keys are required and extra keys are ignored. Each value must be an integer from 0 to
    // 4294967295; negative, too large, fractional, string and null values are refused.
    const Case cases[] = {
        { R"({"keyCode": 48, "carbonModifiers": 2048})", QuorHotkeyDescriptor { 48, 2048 } },
        { R"({"keyCode": 4294967295, "carbonModifiers": 0, "extra": true})", QuorHotkeyDescriptor { 4294967295u, 0 } },
        { R"({"keyCode": 48})", std::nullopt },
        { R"({"carbonModifiers": 2048})", std::nullopt },
        { R"({"keyCode": -1, "carbonModifiers": 0})", std::nullopt },
        { R"({"keyCode": 4294967296, "carbonModifiers": 0})", std::nullopt },
        { R"({"keyCode": 1.5, "carbonModifiers": 0})", std::nullopt },
        { R"({"keyCode": "48", "carbonModifiers": 0})", std::nullopt },
        { R"({"keyCode": null, "carbonModifiers": 0})", std::nullopt },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(quorHotkeyDescriptorFromJson(parse(c.json)), c.expected);
    }
    // A JSON value that is not an object is refused.
    EXPECT_EQ(quorHotkeyDescriptorFromJson(QJsonValue(48)), std::nullopt);
}

TEST(HotkeyIdentifier, BytesRoundTripAndOnlyEightBytesDecode)
{
    // The signature is pinned to a literal value.
    EXPECT_EQ(QuorGlobalHotkeyManager::signature, 0x51554F52u);
    // An identifier pairs a signature with a numeric id, and toBytes gives exactly eight bytes.
    const HotkeyIdentifier identifier { QuorGlobalHotkeyManager::signature, 7 };
    const QByteArray bytes = identifier.toBytes();
    ASSERT_EQ(bytes.size(), 8);
    EXPECT_EQ(HotkeyIdentifier::fromBytes(bytes), identifier);
    // fromBytes accepts only eight bytes; shorter or longer input gives nullopt.
    for (int size : { 0, 4, 7, 9, 16 }) {
        SCOPED_TRACE(size);
        EXPECT_EQ(HotkeyIdentifier::fromBytes(QByteArray(size, 'Q')), std::nullopt);
    }
}

// A manager over the fake host whose main-thread tasks wait in a queue until the test runs them.
class HotkeyManagerFixture : public ::testing::Test
{
protected:
    // The poster only appends each task to posted, so no action runs until runPosted.
    std::unique_ptr<QuorGlobalHotkeyManager> makeManager()
    {
        return std::make_unique<QuorGlobalHotkeyManager>(
            host, [this](std::function<void()> task) { posted.push_back(std::move(task)); });
    }
    void runPosted()
    {
        // Loops until the queue is empty, so tasks posted by running tasks also run. Each task is
        // moved out and popped before it runs, so a task that posts again does not disturb the one
        // being run.
        while (!posted.empty()) {
            auto task = std::move(posted.front());
            posted.pop_front();
            task();
        }
    }
    // The action captures counter by reference, so the counter must outlive the manager's use of
    // it.
    QuorGlobalHotkeyManager::Action counting(int &counter)
    {
        return [&counter] { ++counter; };
    }

    FakeHotkeyHost host;
    std::deque<std::function<void()>> posted;
};

TEST_F(HotkeyManagerFixture, InstallsOneHandlerAndRemovesEverythingWhenDestroyed)
{
    auto manager = makeManager();
    // Construction installs exactly one handler, and eventHandlerRef reports its reference.
    ASSERT_EQ(host.handlers.size(), 1u);
    EXPECT_EQ(manager->eventHandlerRef(), host.handlers.front().first);
    int runs = 0;
    ASSERT_TRUE(manager->registerHotkey({ keyTab, HotkeyHost::optionModifier }, counting(runs)));
    ASSERT_TRUE(manager->registerHotkey({ keyW, QuorHotkeyDescriptor::cmdOptionFlag }, counting(runs)));

    // Destroying the manager removes its handler and unregisters every combination it still holds.
    manager.reset();
    EXPECT_TRUE(host.handlers.empty());
    EXPECT_TRUE(host.registrations.empty());
}

TEST_F(HotkeyManagerFixture, RefusedCombinationReturnsNoneAndStillSpendsAnIdentifier)
{
    auto manager = makeManager();
    // Identifiers start at 1.
    EXPECT_EQ(manager->nextID(), 1u);
    int runs = 0;
    EXPECT_EQ(manager->registerHotkey({ keyTab, HotkeyHost::optionModifier }, counting(runs)), 1u);
    // The host refuses the duplicate combination and the manager returns nullopt. Id 2 is still
    // spent, so the next is 3 and hotKeyRefs holds only 1.
    EXPECT_EQ(manager->registerHotkey({ keyTab, HotkeyHost::optionModifier }, counting(runs)), std::nullopt);
    EXPECT_EQ(manager->nextID(), 3u);
    EXPECT_EQ(manager->hotKeyRefs().keys(), QList<quint32> { 1 });
    EXPECT_EQ(manager->registerHotkey({ keyW, QuorHotkeyDescriptor::cmdOptionFlag }, counting(runs)), 3u);

    // The refused registration left no action behind: the first one still owns the combination.
    host.press(keyTab, HotkeyHost::optionModifier);
    // The press posts one task, which runs only the first action, so the refused registration
    // stored no action.
    runPosted();
    EXPECT_EQ(runs, 1);
}

TEST_F(HotkeyManagerFixture, ActionRunsOnlyWhenThePostedTaskRuns)
{
    auto manager = makeManager();
    int tabRuns = 0;
    int wRuns = 0;
    manager->registerHotkey({ keyTab, HotkeyHost::optionModifier }, counting(tabRuns));
    manager->registerHotkey({ keyW, QuorHotkeyDescriptor::cmdOptionFlag }, counting(wRuns));

    // The press is answered handled at once, before the action runs, and exactly one task is
    // posted.
    EXPECT_EQ(host.press(keyW, QuorHotkeyDescriptor::cmdOptionFlag), HotkeyEventResult::handled);
    EXPECT_EQ(wRuns, 0);
    ASSERT_EQ(posted.size(), 1u);
    runPosted();
    EXPECT_EQ(wRuns, 1);
    EXPECT_EQ(tabRuns, 0);
}

TEST_F(HotkeyManagerFixture, EventsThatAreNotOursPassOnWithoutAnAction)
{
    auto manager = makeManager();
    int runs = 0;
    const quint32 id = *manager->registerHotkey({ keyTab, HotkeyHost::optionModifier }, counting(runs));
    struct Case
    {
        const char *name;
        std::optional<QByteArray> parameter;
        HotkeyEventResult expected;
        bool posts;
    };
    // The manager claims an event only when its parameter is exactly eight bytes carrying its
    // signature. No parameter, 7 bytes, 9 bytes or a foreign signature pass on as notHandled
    // without posting. An event with our signature but an unknown id is still handled and posts,
    // but the task finds no action.
    const Case cases[] = {
        { "no parameter", std::nullopt, HotkeyEventResult::notHandled, false },
        { "short parameter", QByteArray("QUOR\1\0\0", 7), HotkeyEventResult::notHandled, false },
        { "long parameter", HotkeyIdentifier { QuorGlobalHotkeyManager::signature, id }.toBytes() + '\0',
            HotkeyEventResult::notHandled, false },
        { "foreign signature", HotkeyIdentifier { fourCharCode("ABCD"), id }.toBytes(), HotkeyEventResult::notHandled,
            false },
        { "ours, never registered", HotkeyIdentifier { QuorGlobalHotkeyManager::signature, 99 }.toBytes(),
            HotkeyEventResult::handled, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // deliver goes straight to the handlers and bypasses the registrations, so any parameter
        // can be tried.
        EXPECT_EQ(host.deliver({ c.parameter }), c.expected);
        EXPECT_EQ(posted.size(), c.posts ? 1u : 0u);
        runPosted();
        EXPECT_EQ(runs, 0);
    }
}

TEST_F(HotkeyManagerFixture, ForeignEventsReachTheOtherHandlers)
{
    int foreignSeen = 0;
    // This handler is installed before the manager's. The fake calls the newest first, so the
    // manager sees every event first and must pass on the ones that are not its own.
    host.installHandler([&](const HotkeyEvent &) {
        ++foreignSeen;
        return HotkeyEventResult::handled;
    });
    auto manager = makeManager();
    int runs = 0;
    const quint32 id = *manager->registerHotkey({ keyTab, HotkeyHost::optionModifier }, counting(runs));

    EXPECT_EQ(host.deliver({ HotkeyIdentifier { fourCharCode("ABCD"), id }.toBytes() }), HotkeyEventResult::handled);
    EXPECT_EQ(foreignSeen, 1);
    host.press(keyTab, HotkeyHost::optionModifier);
    runPosted();
    // The manager handles its own press, so the older handler never sees it.
    EXPECT_EQ(foreignSeen, 1);
    EXPECT_EQ(runs, 1);
}

TEST_F(HotkeyManagerFixture, UnregisterIsIdempotentAndFreesTheCombination)
{
    auto manager = makeManager();
    int runs = 0;
    const quint32 id = *manager->registerHotkey({ keyTab, HotkeyHost::optionModifier }, counting(runs));
    // Pressed just before it is unregistered: the queued task finds no action.
    host.press(keyTab, HotkeyHost::optionModifier);

    // Repeating unregister, or passing an unknown id, calls the host's unregisterHotkey only once.
    manager->unregister(id);
    manager->unregister(id);
    manager->unregister(12345);
    EXPECT_EQ(host.unregisterCalls, 1);
    EXPECT_TRUE(manager->hotKeyRefs().isEmpty());
    // The task posted by the earlier press runs now but finds no action.
    runPosted();
    EXPECT_EQ(runs, 0);

    EXPECT_EQ(host.press(keyTab, HotkeyHost::optionModifier), HotkeyEventResult::notHandled);
    // The combination is free again, and ids are not reused: the next one is id + 1.
    EXPECT_EQ(manager->registerHotkey({ keyTab, HotkeyHost::optionModifier }, counting(runs)), id + 1);
}

TEST_F(HotkeyManagerFixture, UnregisterAllEmptiesEverything)
{
    auto manager = makeManager();
    int runs = 0;
    manager->registerHotkey({ keyTab, HotkeyHost::optionModifier }, counting(runs));
    // The same key with different modifiers is a separate combination.
    manager->registerHotkey({ keyTab, HotkeyHost::optionModifier | HotkeyHost::shiftModifier }, counting(runs));
    host.press(keyTab, HotkeyHost::optionModifier);

    manager->unregisterAll();
    EXPECT_TRUE(host.registrations.empty());
    EXPECT_TRUE(manager->hotKeyRefs().isEmpty());
    runPosted();
    EXPECT_EQ(runs, 0);
    // unregisterAll keeps both the id counter and the installed handler.
    EXPECT_EQ(manager->nextID(), 3u);
    EXPECT_EQ(host.handlers.size(), 1u);
}

TEST_F(HotkeyManagerFixture, AnActionMayUnregisterItselfAndTheManagerMayGoFirst)
{
    auto manager = makeManager();
    int runs = 0;
    quint32 id = 0;
    // id is set after registerHotkey returns; the lambda captures it by reference, so it reads the
    // real id when it runs.
    id = *manager->registerHotkey({ keyTab, HotkeyHost::optionModifier }, [&] {
        ++runs;
        manager->unregister(id);
    });
    host.press(keyTab, HotkeyHost::optionModifier);
    runPosted();
    EXPECT_EQ(runs, 1);
    // An action may unregister its own hotkey while it runs.
    EXPECT_TRUE(host.registrations.empty());

    manager->registerHotkey({ keyW, QuorHotkeyDescriptor::cmdOptionFlag }, [&] { ++runs; });
    host.press(keyW, QuorHotkeyDescriptor::cmdOptionFlag);
    // The manager is destroyed while its task is still queued; the task then runs without running
    // the action.
    manager.reset();
    runPosted();
    EXPECT_EQ(runs, 1);
}

TEST_F(HotkeyManagerFixture, RegistersEvenWhenTheHandlerIsRefused)
{
    host.refuseHandlers = true;
    auto manager = makeManager();
    // When the host refuses the handler, eventHandlerRef is nullopt, but registration still works
    // and destruction still unregisters.
    EXPECT_EQ(manager->eventHandlerRef(), std::nullopt);
    int runs = 0;
    EXPECT_EQ(manager->registerHotkey({ keyTab, HotkeyHost::optionModifier }, counting(runs)), 1u);
    manager.reset();
    EXPECT_TRUE(host.registrations.empty());
}

} // namespace
