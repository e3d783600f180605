// Hot-key events as the platform hands them over: a direct-object parameter that may be missing,
// of any length and content. The manager must answer without crashing, take only its own events
// and run an action only for an identifier it registered.
#include "kit/system/QuorGlobalHotkeyManager.h"
#include "platform/KeyCodes.h"

#include <cstdint>
#include <cstring>
#include <deque>

using namespace swivra;

namespace {

// Accepts every registration and keeps the one handler the manager installs.
class AcceptingHotkeyHost final : public HotkeyHost
{
public:
    std::optional<HotkeyReference> registerHotkey(quint32, quint32, HotkeyIdentifier) override
    {
        return HotkeyReference(++last);
    }
    void unregisterHotkey(HotkeyReference) override { }
    std::optional<HotkeyHandlerReference> installHandler(Handler installed) override
    {
        handler = std::move(installed);
        return HotkeyHandlerReference(++last);
    }
    void removeHandler(HotkeyHandlerReference) override { handler = nullptr; }

    Handler handler;

private:
    quint64 last = 0;
};

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

// Input: a first byte whose low bit says whether the parameter is present, then its bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    AcceptingHotkeyHost host;
    std::deque<std::function<void()>> posted;
    int runs = 0;
    {
        QuorGlobalHotkeyManager manager(host, [&](std::function<void()> task) { posted.push_back(std::move(task)); });
        const auto id = manager.registerHotkey({ KeyCodes::tab, HotkeyHost::optionModifier }, [&] { ++runs; });
        check(id == 1u);

        HotkeyEvent event;
        if (size > 0 && (data[0] & 1))
            event.identifierParameter = QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
        const HotkeyEventResult answer = host.handler(event);

        const auto identifier
            = event.identifierParameter ? HotkeyIdentifier::fromBytes(*event.identifierParameter) : std::nullopt;
        const bool ours = identifier && identifier->signature == QuorGlobalHotkeyManager::signature;
        check(answer == (ours ? HotkeyEventResult::handled : HotkeyEventResult::notHandled));
        check(posted.size() == (ours ? 1u : 0u));
        check(runs == 0);
        while (!posted.empty()) {
            auto task = std::move(posted.front());
            posted.pop_front();
            task();
        }
        check(runs == (ours && identifier->id == 1u ? 1 : 0));
    }
    check(!host.handler);
    return 0;
}
