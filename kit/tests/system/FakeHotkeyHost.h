#pragma once

#include "platform/HotkeyHost.h"

#include <QHash>
#include <map>
#include <utility>
#include <vector>

using namespace swivra;

// Imitates the platform's hot-key registry: a combination belongs to one registration at a time,
// and a press goes to the installed handlers, newest first, until one handles it.
class FakeHotkeyHost final : public HotkeyHost
{
public:
    struct Registration
    {
        quint32 keyCode;
        quint32 modifiers;
        HotkeyIdentifier identifier;
    };

    std::optional<HotkeyReference> registerHotkey(
        quint32 keyCode, quint32 modifiers, HotkeyIdentifier identifier) override
    {
        ++registerCalls;
        for (const auto &[reference, existing] : registrations) {
            if (existing.keyCode == keyCode && existing.modifiers == modifiers)
                return std::nullopt;
        }
        const auto reference = HotkeyReference(++lastReference);
        registrations.emplace(reference, Registration { keyCode, modifiers, identifier });
        return reference;
    }

    void unregisterHotkey(HotkeyReference reference) override
    {
        ++unregisterCalls;
        registrations.erase(reference);
    }

    std::optional<HotkeyHandlerReference> installHandler(Handler handler) override
    {
        if (refuseHandlers)
            return std::nullopt;
        const auto reference = HotkeyHandlerReference(++lastReference);
        handlers.emplace_back(reference, std::move(handler));
        return reference;
    }

    void removeHandler(HotkeyHandlerReference reference) override
    {
        std::erase_if(handlers, [reference](const auto &entry) { return entry.first == reference; });
    }

    // Delivers an event the way the platform does; notHandled when no handler took it.
    HotkeyEventResult deliver(const HotkeyEvent &event)
    {
        for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
            if (it->second(event) == HotkeyEventResult::handled)
                return HotkeyEventResult::handled;
        }
        return HotkeyEventResult::notHandled;
    }

    // A press of a registered combination; notHandled when nothing owns it.
    HotkeyEventResult press(quint32 keyCode, quint32 modifiers)
    {
        for (const auto &[reference, registration] : registrations) {
            if (registration.keyCode == keyCode && registration.modifiers == modifiers)
                return deliver({ registration.identifier.toBytes() });
        }
        return HotkeyEventResult::notHandled;
    }

    std::map<HotkeyReference, Registration> registrations;
    std::vector<std::pair<HotkeyHandlerReference, Handler>> handlers;
    bool refuseHandlers = false;
    int registerCalls = 0;
    int unregisterCalls = 0;

private:
    quint64 lastReference = 0;
};
