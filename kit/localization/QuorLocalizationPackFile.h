#pragma once

#include "kit/foundation/QuorResult.h"
#include "kit/localization/QuorLocalizationPackError.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

namespace swivra {

// Reading and decoding translation pack files. Packs come from folders anyone with the user's
// rights can write, so every step is bounded: only regular files are read, at most
// `maximumBytes` are read or decompressed, and malformed contents are refused as values.
class QuorLocalizationPackFile
{
public:
    // The largest pack file, and the largest decompressed pack.
    static constexpr qsizetype maximumBytes = 64 * 1024 * 1024;

    // The pack's JSON bytes: the file's contents, decompressed when its extension is "lzfse" in
    // any case.
    static QuorResult<QByteArray, QuorLocalizationPackError> read(const QString &path);
    // The JSON bytes of a pack file's contents.
    static QuorResult<QByteArray, QuorLocalizationPackError> unpack(
        const QByteArray &contents, bool compressed, const QString &path = QString());

    struct CatalogEntries
    {
        QHash<QString, QString> strings;
        QHash<QString, QString> templates;
    };
    // What a language catalog takes from one pack: the strings and templates of a pack that has
    // either, else the texts of a flat object. Empty translations are left out. None when the
    // bytes are neither, so the next file is tried.
    static std::optional<CatalogEntries> catalogEntries(const QByteArray &json);

    // The custom overrides a pack holds: a flat object of texts, else a pack's strings (its
    // templates are not used).
    static QuorResult<QHash<QString, QString>, QuorLocalizationPackError> customOverrides(
        const QByteArray &json, const QString &path = QString());
};

} // namespace swivra
