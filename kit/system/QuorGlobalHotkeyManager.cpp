/*
 * Registers global hot keys with a HotkeyHost and routes their events to actions run on the main
 * thread. The constructor installs one event handler for all keys; each registration gets a fresh
 * id that travels inside the event as a HotkeyIdentifier carrying this manager's signature, and
 * dispatch maps it back to the stored action. The ids, host references and actions live in a state
 * object that posted callbacks hold only weakly, so a callback that runs once that state is gone
 * does nothing.
 */
#include "kit/system/QuorGlobalHotkeyManager.h"

#include <limits>

namespace swivra {

QuorGlobalHotkeyManager::QuorGlobalHotkeyManager(HotkeyHost &host, MainThreadPoster postToMainThread)
    : host(host)
    , postToMainThread(std::move(postToMainThread))
{
    state->eventHandlerRef = host.installHandler([this](const HotkeyEvent &event) { return dispatch(event); });
}

QuorGlobalHotkeyManager::~QuorGlobalHotkeyManager()
{
    // Hot keys left registered would keep their combinations from every other application.
    unregisterAll();
    if (state->eventHandlerRef)
        host.removeHandler(*state->eventHandlerRef);
}

std::optional<quint32> QuorGlobalHotkeyManager::registerHotkey(const QuorHotkeyDescriptor &descriptor, Action action)
{
    // Identifiers are never reused, so once the last one is spent nothing more can register.
    if (state->nextID == std::numeric_limits<quint32>::max())
        return std::nullopt;
    // The id is spent before the host is asked, so a failed registration still uses it up; with
    // nextID one below the maximum, that id is issued and the next call is refused.
    const quint32 id = state->nextID++;
    const auto reference = host.registerHotkey(descriptor.keyCode, descriptor.carbonModifiers, { signature, id });
    if (!reference)
        return std::nullopt;
    state->hotKeyRefs.insert(id, *reference);
    state->handlers.insert(id, std::move(action));
    return id;
}

void QuorGlobalHotkeyManager::unregister(quint32 id)
{
    // Only ids the host actually registered are passed back to it; an unknown id changes nothing.
    if (state->hotKeyRefs.contains(id))
        host.unregisterHotkey(state->hotKeyRefs.take(id));
    state->handlers.remove(id);
}

void QuorGlobalHotkeyManager::unregisterAll()
{
    for (const auto reference : std::as_const(state->hotKeyRefs))
        host.unregisterHotkey(reference);
    state->hotKeyRefs.clear();
    state->handlers.clear();
}

quint32 QuorGlobalHotkeyManager::nextID() const
{
    return state->nextID;
}

QHash<quint32, HotkeyReference> QuorGlobalHotkeyManager::hotKeyRefs() const
{
    return state->hotKeyRefs;
}

std::optional<HotkeyHandlerReference> QuorGlobalHotkeyManager::eventHandlerRef() const
{
    return state->eventHandlerRef;
}

HotkeyEventResult QuorGlobalHotkeyManager::dispatch(const HotkeyEvent &event)
{
    if (!event.identifierParameter)
        return HotkeyEventResult::notHandled;
    const auto identifier = HotkeyIdentifier::fromBytes(*event.identifierParameter);
    if (!identifier || identifier->signature != signature)
        return HotkeyEventResult::notHandled;
    // The event is answered as handled at once, while the action runs later, looked up by id, and
    // does nothing if it was unregistered in between.
    postToMainThread([weakState = std::weak_ptr<State>(state), id = identifier->id] {
        const auto alive = weakState.lock();
        if (!alive)
            return;
        // A copy: the action may unregister its own hot key while it runs.
        const Action action = alive->handlers.value(id);
        if (action)
            action();
    });
    return HotkeyEventResult::handled;
}

} // namespace swivra
