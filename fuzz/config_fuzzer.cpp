// Bytes of a config.json through the store's decoder: no crash, the limits hold, and whatever
// decodes is written back and read again unchanged.
#include "core/config/TabConfigStore.h"

#include <cstdint>
#include <cstdlib>

using namespace swivra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto config = TabConfigStore::decodeConfig(bytes);
    if (!config)
        return 0;
    if (config->dockHoverDelayMs < SwivraConfig::minimumDockHoverDelayMs
        || config->dockHoverDelayMs > SwivraConfig::maximumDockHoverDelayMs
        || config->maxThumbnailsPerRow < SwivraConfig::minimumThumbnailsPerRow
        || config->maxThumbnailsPerRow > SwivraConfig::maximumThumbnailsPerRow)
        std::abort();
    const QByteArray encoded = TabConfigStore::encodeConfig(*config);
    const auto again = TabConfigStore::decodeConfig(encoded);
    if (!again || *again != *config || TabConfigStore::encodeConfig(*again) != encoded)
        std::abort();
    return 0;
}
