#pragma once

#include "platform/HotkeyHost.h"

namespace swivra {

class SimDesktop;

// The simulated hot-key service: a combination belongs to one registration at a time (this
// process's, or another application's reserved one); pressing it delivers its identifier to the
// installed handlers, newest first.
class SimHotkeyHost final : public HotkeyHost
{
public:
    explicit SimHotkeyHost(SimDesktop &desktop);

    std::optional<HotkeyReference> registerHotkey(
        quint32 keyCode, quint32 modifiers, HotkeyIdentifier identifier) override;
    void unregisterHotkey(HotkeyReference reference) override;
    std::optional<HotkeyHandlerReference> installHandler(Handler handler) override;
    void removeHandler(HotkeyHandlerReference reference) override;

private:
    SimDesktop &desktop;
};

} // namespace swivra
