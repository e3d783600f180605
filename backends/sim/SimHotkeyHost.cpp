/*
 * Keeps the simulated desktop's hot-key registrations and handler table. Registrations and
 * handlers take ids from the same desktop counter. Each is removed by erasing its id while the
 * desktop lock is held.
 */
#include "backends/sim/SimHotkeyHost.h"

#include "backends/sim/SimDesktop.h"

namespace swivra {

SimHotkeyHost::SimHotkeyHost(SimDesktop &desktop)
    : desktop(desktop)
{ }

std::optional<HotkeyReference> SimHotkeyHost::registerHotkey(
    quint32 keyCode, quint32 modifiers, HotkeyIdentifier identifier)
{
    QMutexLocker locker(&desktop.lock);
    // Modifier bits outside hotkeyModifierMask are dropped. Two requests that differ only in those
    // bits are therefore one combination, and the second request is refused.
    const SimDesktop::HotkeyCombination combination { keyCode, modifiers & SimDesktop::hotkeyModifierMask };
    if (desktop.reservedHotkeys.contains(combination))
        return std::nullopt;
    // A combination this process already registered is refused as well; the check is a linear scan
    // of every registration.
    for (const auto &[id, registration] : desktop.hotkeys) {
        if (registration.combination == combination)
            return std::nullopt;
    }
    const quint64 id = desktop.nextId();
    desktop.hotkeys[id] = SimDesktop::HotkeyRegistration { combination, identifier };
    return HotkeyReference(id);
}

void SimHotkeyHost::unregisterHotkey(HotkeyReference reference)
{
    QMutexLocker locker(&desktop.lock);
    // Erasing an unknown or already removed reference leaves the table unchanged.
    desktop.hotkeys.erase(quint64(reference));
}

std::optional<HotkeyHandlerReference> SimHotkeyHost::installHandler(Handler handler)
{
    // A null handler is refused before any id is taken.
    if (!handler)
        return std::nullopt;
    QMutexLocker locker(&desktop.lock);
    const quint64 id = desktop.nextId();
    desktop.hotkeyHandlers[id] = std::move(handler);
    return HotkeyHandlerReference(id);
}

void SimHotkeyHost::removeHandler(HotkeyHandlerReference reference)
{
    QMutexLocker locker(&desktop.lock);
    desktop.hotkeyHandlers.erase(quint64(reference));
}

} // namespace swivra
