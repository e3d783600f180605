#pragma once

#include "kit/system/QuorHotkeyDescriptor.h"
#include "platform/HotkeyHost.h"

#include <QHash>
#include <functional>
#include <memory>
#include <optional>

namespace swivra {

// System-wide hot keys with an action each. Main thread only.
//
// Creating the manager installs one handler on the host; pressing a registered hot key posts its
// action to the main thread (through `postToMainThread`) and the action runs when that task runs,
// never inside the host's handler. Identifiers count up from 1 and are never reused, not even
// after a refused registration. Destroying the manager unregisters its hot keys and removes its
// handler; actions already posted then do nothing. The host must outlive the manager.
class QuorGlobalHotkeyManager
{
public:
    using Action = std::function<void()>;
    using MainThreadPoster = std::function<void(std::function<void()> task)>;

    // The signature of every hot key this manager registers.
    static constexpr quint32 signature = fourCharCode("QUOR");

    QuorGlobalHotkeyManager(HotkeyHost &host, MainThreadPoster postToMainThread);
    ~QuorGlobalHotkeyManager();
    QuorGlobalHotkeyManager(const QuorGlobalHotkeyManager &) = delete;
    QuorGlobalHotkeyManager &operator=(const QuorGlobalHotkeyManager &) = delete;

    // The new identifier, or absent when the system refuses the combination (another
    // application or an earlier registration owns it).
    std::optional<quint32> registerHotkey(const QuorHotkeyDescriptor &descriptor, Action action);
    // Unknown identifiers, and identifiers already unregistered, are ignored.
    void unregister(quint32 id);
    void unregisterAll();

    quint32 nextID() const;
    QHash<quint32, HotkeyReference> hotKeyRefs() const;
    std::optional<HotkeyHandlerReference> eventHandlerRef() const;

private:
    // Shared with the tasks the handler posts, which may outlive the manager.
    struct State
    {
        quint32 nextID = 1;
        QHash<quint32, HotkeyReference> hotKeyRefs;
        QHash<quint32, Action> handlers;
        std::optional<HotkeyHandlerReference> eventHandlerRef;
    };

    HotkeyEventResult dispatch(const HotkeyEvent &event);

    HotkeyHost &host;
    MainThreadPoster postToMainThread;
    std::shared_ptr<State> state = std::make_shared<State>();
};

} // namespace swivra
