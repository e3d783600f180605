/*
 * Turns pack files into JSON bytes and then into catalog entries or custom overrides. read() loads
 * a size-bounded file and passes it to unpack(), which decompresses .lzfse contents under the same
 * limit; catalogEntries() and customOverrides() then parse the bytes, trying the pack and flat
 * layouts in opposite orders.
 */
#include "kit/localization/QuorLocalizationPackFile.h"

#include "kit/foundation/QuorBoundedFile.h"
#include "kit/localization/QuorLocalizationPack.h"
#include "kit/localization/lzfse/LzfseDecoder.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace swivra {

namespace {

using Error = QuorLocalizationPackError;

QuorResult<QByteArray, Error> failure(Error::Kind kind, const QString &path, const QString &reason)
{
    return QuorResult<QByteArray, Error>::failure({ kind, path, reason });
}

// Drops entries with an empty translation, so once packs are merged a blank entry in a higher pack
// cannot hide a lower pack's text.
QHash<QString, QString> nonEmpty(const QHash<QString, QString> &entries)
{
    QHash<QString, QString> kept;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        if (!it.value().isEmpty())
            kept.insert(it.key(), it.value());
    }
    return kept;
}

std::optional<QJsonObject> jsonObject(const QByteArray &json, QString *reason = nullptr)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // Any non-object, even a valid array or number, is refused; the parser's message is used only
    // when parsing itself failed.
    if (!document.isObject()) {
        if (reason)
            *reason = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                   : QStringLiteral("the JSON value is not an object");
        return std::nullopt;
    }
    return document.object();
}

} // namespace

QuorResult<QByteArray, Error> QuorLocalizationPackFile::read(const QString &path)
{
    const auto contents = QuorBoundedFile::read(path, maximumBytes);
    if (!contents)
        return failure(Error::Kind::fileRead, path, contents.error().reason);
    // The suffix is the text after the last dot, lowered, so "de.json.LZFSE" is decompressed while
    // "de.json" is returned as read.
    return unpack(*contents, QFileInfo(path).suffix().toLower() == u"lzfse", path);
}

QuorResult<QByteArray, Error> QuorLocalizationPackFile::unpack(
    const QByteArray &contents, bool compressed, const QString &path)
{
    if (!compressed)
        return contents;
    auto decoded = lzfseDecode(contents, maximumBytes);
    if (!decoded)
        return failure(Error::Kind::lzfseDecompression, path, lzfseErrorDescription(decoded.error()));
    return std::move(decoded).value();
}

std::optional<QuorLocalizationPackFile::CatalogEntries> QuorLocalizationPackFile::catalogEntries(const QByteArray &json)
{
    const auto object = jsonObject(json);
    if (!object)
        return std::nullopt;
    // {"Hello":"Hallo"} also decodes as a pack, since unknown keys are ignored, but with nothing
    // in strings or templates it falls through to the flat reading below.
    if (const auto pack = quorLocalizationPackFromJson(*object);
        pack && (!pack->strings.isEmpty() || !pack->templates.isEmpty()))
        return CatalogEntries { nonEmpty(pack->strings), nonEmpty(pack->templates) };
    if (const auto strings = quorLocalizationStringsFromJson(*object))
        return CatalogEntries { nonEmpty(*strings), {} };
    return std::nullopt;
}

QuorResult<QHash<QString, QString>, Error> QuorLocalizationPackFile::customOverrides(
    const QByteArray &json, const QString &path)
{
    using Result = QuorResult<QHash<QString, QString>, Error>;
    QString reason;
    const auto object = jsonObject(json, &reason);
    if (!object)
        return Result::failure({ Error::Kind::jsonDecoding, path, reason });
    // Flat first here: {"strings":{...}} fails the flat reading because its value is an object,
    // then yields the pack's strings. Empty values are kept; customOverride() in the store treats
    // them as missing.
    if (auto strings = quorLocalizationStringsFromJson(*object))
        return std::move(*strings);
    if (auto pack = quorLocalizationPackFromJson(*object))
        return std::move(pack->strings);
    return Result::failure(
        { Error::Kind::jsonDecoding, path, QStringLiteral("neither an object of texts nor a translation pack") });
}

} // namespace swivra
