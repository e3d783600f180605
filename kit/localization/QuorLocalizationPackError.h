#pragma once

#include "kit/localization/QuorLanguage.h"

#include <QString>

namespace swivra {

// Why a translation pack given to QuorLocalizationStore::loadJSONPack() was refused.
struct QuorLocalizationPackError
{
    enum class Kind {
        // The file is missing, unreadable, not a regular file or larger than a pack may be.
        fileRead,
        // The file is named ".lzfse" but does not decompress.
        lzfseDecompression,
        // The contents are not a JSON object of texts or a translation pack.
        jsonDecoding,
    };

    Kind kind = Kind::fileRead;
    QString path;
    // What the failing layer said, in English, for the log.
    QString reason;

    // A sentence for the user, naming the file.
    QString message(QuorLanguage language) const;

    bool operator==(const QuorLocalizationPackError &) const = default;
};

} // namespace swivra
