#pragma once

#include "kit/localization/LoadedLanguageCatalog.h"
#include "kit/localization/QuorLanguage.h"

#include <QHash>
#include <QMutex>
#include <QString>

#include <memory>
#include <optional>

// The translation store behind quorText(): custom overrides that win in every language, and the
// catalogs of the languages other than English and Turkish, loaded lazily and cached per language.
class QuorLocalizationStore
{
public:
    QuorLocalizationStore() = default;
    QuorLocalizationStore(const QuorLocalizationStore &) = delete;
    QuorLocalizationStore &operator=(const QuorLocalizationStore &) = delete;

    // The instance quorText() resolves through.
    static QuorLocalizationStore &shared();

    QString resolve(const std::optional<QString> &key, const QString &en, const QString &tr, QuorLanguage language);
    QString string(const QString &key, const QString &en, const QString &tr, QuorLanguage language)
    {
        return resolve(key, en, tr, language);
    }

    // Loads and caches the catalog of a language other than English and Turkish.
    void preloadIfNeeded(QuorLanguage language);
    std::shared_ptr<const LoadedLanguageCatalog> catalog(QuorLanguage language);
    void reloadCatalogs();

    // Replaces (never merges) the overrides.
    void replaceCustomOverrides(QHash<QString, QString> overrides);
    void clearCustomPack();
    QHash<QString, QString> customOverrides() const;

private:
    std::optional<QString> customOverride(const std::optional<QString> &key, const QString &en) const;
    // Reads the language's packs; called without the lock held.
    std::shared_ptr<const LoadedLanguageCatalog> loadCatalogFromDisk(const QString &code) const;

    mutable QMutex lock;
    QHash<QString, QString> overrides;
    QHash<QString, std::shared_ptr<const LoadedLanguageCatalog>> loadedCatalogs;
};
