// Bytes of an mru.json through the store's decoder: no crash, whatever decodes is written back
// and read again unchanged (within the caps a save applies), and recording keeps the caps.
#include "core/config/TabConfigStore.h"

#include <cstdint>
#include <cstdlib>

using namespace swivra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto state = TabConfigStore::decodeMRU(bytes);
    if (!state)
        return 0;
    const TabMRUState limited = state->limited();
    const auto again = TabConfigStore::decodeMRU(TabConfigStore::encodeMRU(limited));
    if (!again || *again != limited)
        std::abort();

    // Record the last stored window and pid again: they come to the front and the caps hold.
    TabMRUState recorded = *state;
    const std::optional<QString> windowID
        = state->windowIDs.isEmpty() ? std::nullopt : std::optional(state->windowIDs.back());
    const qint32 pid = state->appPIDs.isEmpty() ? 0 : state->appPIDs.back();
    recorded.record(windowID, pid);
    if (recorded.appPIDs.size() > TabMRUState::maxAppPIDs || recorded.appPIDs.front() != pid
        || recorded.appPIDs.count(pid) != 1)
        std::abort();
    if (windowID && !windowID->isEmpty()
        && (recorded.windowIDs.size() > TabMRUState::maxWindowIDs || recorded.windowIDs.front() != *windowID
            || recorded.windowIDs.count(*windowID) != 1))
        std::abort();
    return 0;
}
