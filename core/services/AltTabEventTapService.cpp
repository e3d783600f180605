#include "core/services/AltTabEventTapService.h"

#include "platform/EventTap.h"
#include "platform/EventTapHost.h"
#include "platform/KeyCodes.h"
#include "platform/Permissions.h"

#include <QMutexLocker>
#include <algorithm>
#include <array>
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
    actionHandler = std::move(handler);
}

bool AltTabEventTapService::start()
{
    if (running) {
        failureReason.reset();
        return true;
    }
    if (!permissions.isAccessibilityTrusted(false)) {
        failureReason = AltTabTapFailureReason::accessibilityDenied;
        return false;
    }

    auto shared = std::make_shared<TapSharedState>();
    shared->onAction = [this, alive = std::weak_ptr<int>(lifetime), scheduler = &scheduler](AltTabTapAction action) {
        scheduler->post([this, alive, action] {
            if (!alive.expired() && actionHandler)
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
    removeTap();
}

void AltTabEventTapService::removeTap()
{
    if (tap) {
        tap->setEnabled(false);
        tap.reset();
    }
    std::shared_ptr<TapSharedState> shared;
    {
        QMutexLocker locker(&sharedStateLock);
        shared = std::exchange(sharedState, nullptr);
    }
    if (shared) {
        QMutexLocker locker(&shared->lock);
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

namespace {

// A key of the switcher session and what it does there.
enum class SessionRule {
    // Acts in an Option-held session, or with Command held without Control; else passes on.
    gated,
    // Acts and ends the session.
    ending,
    // Acts only in an Option-held session.
    optionHeldOnly,
    // Always acts.
    always,
};

struct SessionKey
{
    KeyCode keyCode;
    AltTabTapAction action;
    SessionRule rule;
};

const std::array<SessionKey, 20> &sessionKeys()
{
    static const std::array<SessionKey, 20> keys { {
        { KeyCodes::digit1, AltTabTapAction::selectNumber(1), SessionRule::gated },
        { KeyCodes::digit2, AltTabTapAction::selectNumber(2), SessionRule::gated },
        { KeyCodes::digit3, AltTabTapAction::selectNumber(3), SessionRule::gated },
        { KeyCodes::digit4, AltTabTapAction::selectNumber(4), SessionRule::gated },
        { KeyCodes::digit5, AltTabTapAction::selectNumber(5), SessionRule::gated },
        { KeyCodes::digit6, AltTabTapAction::selectNumber(6), SessionRule::gated },
        { KeyCodes::digit7, AltTabTapAction::selectNumber(7), SessionRule::gated },
        { KeyCodes::digit8, AltTabTapAction::selectNumber(8), SessionRule::gated },
        { KeyCodes::digit9, AltTabTapAction::selectNumber(9), SessionRule::gated },
        { KeyCodes::w, Case::closeSelected, SessionRule::gated },
        { KeyCodes::m, Case::minimizeSelected, SessionRule::gated },
        { KeyCodes::q, Case::quitSelectedApp, SessionRule::gated },
        { KeyCodes::returnKey, Case::confirmSelection, SessionRule::ending },
        { KeyCodes::keypadEnter, Case::confirmSelection, SessionRule::ending },
        { KeyCodes::escape, Case::cancel, SessionRule::ending },
        { KeyCodes::grave, Case::toggleActiveAppScope, SessionRule::optionHeldOnly },
        { KeyCodes::leftArrow, Case::moveLeft, SessionRule::always },
        { KeyCodes::rightArrow, Case::moveRight, SessionRule::always },
        { KeyCodes::downArrow, Case::moveDown, SessionRule::always },
        { KeyCodes::upArrow, Case::moveUp, SessionRule::always },
    } };
    return keys;
}

} // namespace

KeyEventDisposition AltTabEventTapService::handleTapEvent(TapSharedState *shared, const KeyEvent &event)
{
    if (!shared)
        return KeyEventDisposition::pass;

    switch (event.type) {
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

    TapSharedState::MutableState session;
    {
        QMutexLocker locker(&shared->lock);
        session = shared->state;
    }
    if (!session.isSwitcherActive)
        return KeyEventDisposition::pass;

    const auto key = std::find_if(sessionKeys().cbegin(), sessionKeys().cend(),
        [&event](const SessionKey &candidate) { return candidate.keyCode == event.keyCode; });
    if (key == sessionKeys().cend())
        return KeyEventDisposition::pass;

    const bool commandWithoutControl = event.has(ModifierFlag::command) && !event.has(ModifierFlag::control);
    switch (key->rule) {
    case SessionRule::gated:
        if (!session.isOptionHeldSession && !commandWithoutControl)
            return KeyEventDisposition::pass;
        break;
    case SessionRule::ending: {
        QMutexLocker locker(&shared->lock);
        shared->state.isSwitcherActive = false;
        shared->state.isOptionHeldSession = false;
        break;
    }
    case SessionRule::optionHeldOnly:
        if (!session.isOptionHeldSession)
            return KeyEventDisposition::pass;
        break;
    case SessionRule::always:
        break;
    }
    shared->onAction(key->action);
    return KeyEventDisposition::swallow;
}

} // namespace swivra
