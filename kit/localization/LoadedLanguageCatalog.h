#pragma once

#include "kit/localization/CompiledTemplate.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace swivra {

// The translations of one language as read from its packs: exact strings, and pattern templates
// indexed by the first or last 2-3 characters of their literal text so that a lookup only tries
// the few templates that can match.
class LoadedLanguageCatalog
{
public:
    LoadedLanguageCatalog() = default;
    // Keeps the non-empty strings; compiles and indexes the templates with a non-empty target.
    explicit LoadedLanguageCatalog(QHash<QString, QString> strings, const QHash<QString, QString> &templates = {});

    // The shared catalog with nothing in it.
    static const std::shared_ptr<const LoadedLanguageCatalog> &empty();

    bool isEmpty() const { return strings.isEmpty() && byPrefix.isEmpty() && bySuffix.isEmpty(); }

    // The translation by key, else by English text, else by the first template that matches the
    // English text (never the key); none when nothing fits.
    std::optional<QString> lookup(const std::optional<QString> &key, const QString &en) const;

    // Exact translations; only non-empty values are kept.
    QHash<QString, QString> strings;
    // Templates under the first 3 (or exactly 2) characters of their leading literal, else under the
    // last 3 (or 2) of their trailing literal; each bucket heaviest first.
    QHash<QString, QList<CompiledTemplate>> byPrefix;
    QHash<QString, QList<CompiledTemplate>> bySuffix;
};

} // namespace swivra
