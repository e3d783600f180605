/*
 * Builds one language's lookup tables from its exact strings and pattern templates, and answers
 * lookups by key, then by English text, then by templates. Each template is filed in one bucket
 * only: under a key from its leading literal when that has at least 2 characters, else under one
 * from its trailing literal, and each bucket is sorted heaviest first. lookup() probes the prefix
 * buckets with the text's first 3 and 2 characters, then the suffix buckets with its last 3 and 2,
 * and returns the first template that applies.
 */
#include "kit/localization/LoadedLanguageCatalog.h"

#include <algorithm>

namespace swivra {

namespace {

// The bucket key of a literal: its first or last 3 characters, or all of it when it has exactly 2.
QString bucketKey(const QString &literal, bool fromStart)
{
    const GraphemeText text(literal);
    // Literals of 0 or 1 characters give no key; first(3) of a 2-character literal is all of it,
    // so every key has 2 or 3 characters.
    if (text.count() < 2)
        return QString();
    return (fromStart ? text.first(3) : text.last(3)).toString();
}

std::optional<QString> firstMatch(
    const QHash<QString, QList<CompiledTemplate>> &buckets, const QList<QStringView> &keys, const GraphemeText &text)
{
    // Keys are tried in the order given, so the 3-character bucket is searched before the
    // 2-character one.
    for (QStringView key : keys) {
        const auto bucket = buckets.constFind(key.toString());
        if (bucket == buckets.cend())
            continue;
        for (const CompiledTemplate &compiled : *bucket) {
            if (auto translated = compiled.apply(text))
                return translated;
        }
    }
    return std::nullopt;
}

} // namespace

LoadedLanguageCatalog::LoadedLanguageCatalog(QHash<QString, QString> source, const QHash<QString, QString> &templates)
{
    for (auto it = source.cbegin(); it != source.cend(); ++it) {
        if (!it.value().isEmpty())
            strings.insert(it.key(), it.value());
    }
    // Sorted sources make the order of equally heavy templates the same on every run.
    QStringList sources = templates.keys();
    sources.sort();
    for (const QString &patternSource : std::as_const(sources)) {
        const QString &target = templates[patternSource];
        if (target.isEmpty())
            continue;
        auto compiled = CompiledTemplate::compile(patternSource, target);
        if (!compiled)
            continue;
        // "Open {0}" goes under prefix "Ope"; "{0} files" has an empty leading literal and goes
        // under suffix "les".
        if (const QString prefix = bucketKey(compiled->sourceLiterals.first(), true); !prefix.isEmpty())
            byPrefix[prefix].append(std::move(*compiled));
        else if (const QString suffix = bucketKey(compiled->sourceLiterals.last(), false); !suffix.isEmpty())
            bySuffix[suffix].append(std::move(*compiled));
        // Otherwise no bucket can hold it, and it is dropped.
    }
    const auto heaviestFirst
        = [](const CompiledTemplate &a, const CompiledTemplate &b) { return a.literalWeight > b.literalWeight; };
    for (auto *buckets : { &byPrefix, &bySuffix }) {
        for (auto &bucket : *buckets)
            std::stable_sort(bucket.begin(), bucket.end(), heaviestFirst);
    }
}

const std::shared_ptr<const LoadedLanguageCatalog> &LoadedLanguageCatalog::empty()
{
    static const auto nothing = std::make_shared<const LoadedLanguageCatalog>();
    return nothing;
}

std::optional<QString> LoadedLanguageCatalog::lookup(const std::optional<QString> &key, const QString &en) const
{
    if (key) {
        const QString byKey = strings.value(*key);
        if (!byKey.isEmpty())
            return byKey;
    }
    const QString byText = strings.value(en);
    if (!byText.isEmpty())
        return byText;
    if (byPrefix.isEmpty() && bySuffix.isEmpty())
        return std::nullopt;
    const GraphemeText text(en);
    // A match needs at least 2 literal characters plus one non-empty value, so text of 2
    // characters or fewer can never match.
    if (text.count() <= 2)
        return std::nullopt;
    // A template keyed on a 2-character literal is reached only by the 2-character probe, one
    // keyed on 3 characters only by the 3-character probe.
    if (auto found = firstMatch(byPrefix, { text.first(3), text.first(2) }, text))
        return found;
    return firstMatch(bySuffix, { text.last(3), text.last(2) }, text);
}

} // namespace swivra
