/*
 * Installs a session-wide keyboard tap and decides for each event whether to swallow it, turning
 * Option-Tab and the keys of an open switcher session into actions. start builds a TapSharedState
 * that the tap's callback and the service both reference. The service's pointer to it is guarded
 * by sharedStateLock so updateSwitcherState can reach it from any thread. handleTapEvent reads and
 * writes the session flags under the state's own lock and calls onAction, which posts to the
 * scheduler so the handler runs on the main thread. removeTap disables and drops the tap, then
 * clears the flags.
 */
#include "core/services/AltTabEventTapService.h"

#include "core/services/SwitcherKeyTable.h"
#include "kit/foundation/QuorMainThread.h"
#include "platform/EventTap.h"
#include "platform/EventTapHost.h"
#include "platform/KeyCodes.h"
#include "platform/Permissions.h"

#include <QMutexLocker>
#include <utility>

namespace swivra {

using Case = AltTabTapAction::Case;

AltTabEventTapService::AltTabEventTapService(EventTapHost &host, Permissions &permissions, Scheduler &scheduler)
    : host(host)
    , permissions(permissions)
    , scheduler(scheduler)
{ }

AltTabEventTapService::~AltTabEventTapService()
{
    removeTap();
}

void AltTabEventTapService::setActionHandler(ActionHandler handler)
{
    QUOR_ASSERT_MAIN_THREAD();
    actionHandler = std::move(handler);
}

bool AltTabEventTapService::start()
{
    QUOR_ASSERT_MAIN_THREAD();
    // Already running: no second tap is made, and any earlier failure reason is cleared.
    if (running) {
        failureReason.reset();
        return true;
    }
    if (!permissions.isAccessibilityTrusted(false)) {
        failureReason = AltTabTapFailureReason::accessibilityDenied;
        return false;
    }

    auto shared = std::make_shared<TapSharedState>();
    // The posted task checks the lifetime watch, so a post that runs after the service is
    // destroyed does nothing; it reads actionHandler when it runs, so a handler set after start
    // still receives actions.
    shared->onAction = [this, alive = lifetime.watch(), scheduler = &scheduler](AltTabTapAction action) {
        scheduler->post([this, alive, action] {
            if (alive.isAlive() && actionHandler)
                actionHandler(action);
        });
    };
    std::unique_ptr<EventTap> created
        = host.createSessionKeyTap([shared](const KeyEvent &event) { return handleTapEvent(shared.get(), event); });
    if (!created) {
        failureReason = AltTabTapFailureReason::eventTapCreationFailed;
        return false;
    }
    {
        // The port is recorded before the tap is enabled, so the first event able to ask for
        // re-enabling can find it.
        QMutexLocker locker(&shared->lock);
        shared->state.tapPort = created.get();
    }
    created->setEnabled(true);
    tap = std::move(created);
    {
        QMutexLocker locker(&sharedStateLock);
        sharedState = std::move(shared);
    }
    running = true;
    failureReason.reset();
    return true;
}

void AltTabEventTapService::stop()
{
    QUOR_ASSERT_MAIN_THREAD();
    removeTap();
}

void AltTabEventTapService::removeTap()
{
    // Disabled before reset so no further events reach the callback through the tap being
    // destroyed.
    if (tap) {
        tap->setEnabled(false);
        tap.reset();
    }
    std::shared_ptr<TapSharedState> shared;
    {
        QMutexLocker locker(&sharedStateLock);
        // Taken out under sharedStateLock, so a concurrent updateSwitcherState sees either the old
        // state or null, never a torn pointer.
        shared = std::exchange(sharedState, nullptr);
    }
    if (shared) {
        QMutexLocker locker(&shared->lock);
        // Resetting clears tapPort and both session flags, so a callback still holding this state
        // cannot re-enable the removed tap and lets keys pass as if no session were open.
        shared->state = {};
    }
    running = false;
}

void AltTabEventTapService::updateSwitcherState(bool isActive, bool isOptionHeldSession)
{
    std::shared_ptr<TapSharedState> shared;
    {
        // Copied under the lock: stop() on the main thread may drop the service's reference meanwhile.
        QMutexLocker locker(&sharedStateLock);
        shared = sharedState;
    }
    if (!shared)
        return;
    QMutexLocker locker(&shared->lock);
    shared->state.isSwitcherActive = isActive;
    shared->state.isOptionHeldSession = isOptionHeldSession;
}

KeyEventDisposition AltTabEventTapService::handleTapEvent(TapSharedState *shared, const KeyEvent &event)
{
    if (!shared)
        return KeyEventDisposition::pass;

    switch (event.type) {
    // The system disabled the tap; it is re-enabled through the recorded port, read under the lock
    // but called outside it.
    case KeyEventType::tapDisabledByTimeout:
    case KeyEventType::tapDisabledByUserInput: {
        EventTap *port = nullptr;
        {
            QMutexLocker locker(&shared->lock);
            port = shared->state.tapPort;
        }
        if (port)
            port->setEnabled(true);
        return KeyEventDisposition::pass;
    }
    case KeyEventType::flagsChanged: {
        bool commit = false;
        {
            QMutexLocker locker(&shared->lock);
            auto &state = shared->state;
            // Only an Option-held session commits, and only once Option is missing from the flags;
            // the flags are cleared first so a second flags event cannot commit twice, and the
            // event still passes.
            if (state.isSwitcherActive && state.isOptionHeldSession && !event.has(ModifierFlag::option)) {
                state.isSwitcherActive = false;
                state.isOptionHeldSession = false;
                commit = true;
            }
        }
        if (commit)
            shared->onAction(Case::commitSelection);
        return KeyEventDisposition::pass;
    }
    case KeyEventType::other:
        return KeyEventDisposition::pass;
    case KeyEventType::keyDown:
        break;
    }

    // Option-Tab without Control or Command opens or continues an Option-held session even when
    // none was active; Shift picks the direction, e.g. Option-Shift-Tab sends stepBackward.
    if (event.keyCode == KeyCodes::tab && event.has(ModifierFlag::option) && !event.has(ModifierFlag::control)
        && !event.has(ModifierFlag::command)) {
        {
            QMutexLocker locker(&shared->lock);
            shared->state.isSwitcherActive = true;
            shared->state.isOptionHeldSession = true;
        }
        shared->onAction(event.has(ModifierFlag::shift) ? Case::stepBackward : Case::stepForward);
        return KeyEventDisposition::swallow;
    }

    // A copy, so the table lookup runs without holding the lock.
    TapSharedState::MutableState session;
    {
        QMutexLocker locker(&shared->lock);
        session = shared->state;
    }
    if (!session.isSwitcherActive)
        return KeyEventDisposition::pass;

    const std::optional<SwitcherKeyTable::Entry> key
        = SwitcherKeyTable::actingKey(event, session.isOptionHeldSession, SwitcherKeyTable::Route::eventTap);
    if (!key)
        return KeyEventDisposition::pass;
    // An ending key closes the session before its action is sent, so later keys pass through;
    // every recognised key is swallowed.
    if (key->rule == SwitcherKeyTable::Rule::ending) {
        QMutexLocker locker(&shared->lock);
        shared->state.isSwitcherActive = false;
        shared->state.isOptionHeldSession = false;
    }
    shared->onAction(key->action);
    return KeyEventDisposition::swallow;
}

} // namespace swivra
