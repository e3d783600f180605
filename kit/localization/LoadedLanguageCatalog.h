#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

// The translations of one language as read from its packs.
class LoadedLanguageCatalog
{
public:
    LoadedLanguageCatalog() = default;
    explicit LoadedLanguageCatalog(QHash<QString, QString> strings);

    // The shared catalog with nothing in it.
    static const std::shared_ptr<const LoadedLanguageCatalog> &empty();

    bool isEmpty() const { return strings.isEmpty(); }

    // The translation by key, else by English text; none when the catalog has neither.
    std::optional<QString> lookup(const std::optional<QString> &key, const QString &en) const;

    // Exact translations; only non-empty values are kept.
    QHash<QString, QString> strings;
};
