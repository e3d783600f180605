// Translation pack bytes through the pack decoding path: the first byte says whether the rest is
// LZFSE-compressed (odd) or plain JSON (even). The decoded pack is built into a catalog and looked
// up with its own texts and with texts made from its templates.
#include "kit/localization/LoadedLanguageCatalog.h"
#include "kit/localization/QuorLocalizationPackFile.h"

#include <QRegularExpression>
#include <cstdint>

using namespace swivra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const bool compressed = data[0] & 1;
    const QByteArray contents(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const auto json = QuorLocalizationPackFile::unpack(contents, compressed);
    if (!json)
        return 0;
    QuorLocalizationPackFile::customOverrides(*json);
    const auto entries = QuorLocalizationPackFile::catalogEntries(*json);
    if (!entries)
        return 0;
    const LoadedLanguageCatalog catalog(entries->strings, entries->templates);
    int budget = 64;
    for (auto it = entries->strings.cbegin(); it != entries->strings.cend() && budget-- > 0; ++it)
        catalog.lookup(it.key(), it.key());
    static const QRegularExpression placeholder(QStringLiteral("\\{[0-9]+\\}"));
    for (auto it = entries->templates.cbegin(); it != entries->templates.cend() && budget-- > 0; ++it) {
        QString text = it.key();
        catalog.lookup(std::nullopt, text.replace(placeholder, QStringLiteral("7")));
    }
    return 0;
}
