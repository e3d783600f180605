#pragma once

#include "kit/foundation/QuorResult.h"
#include "kit/localization/LoadedLanguageCatalog.h"
#include "kit/localization/QuorLanguage.h"
#include "kit/localization/QuorLocalizationLocations.h"
#include "kit/localization/QuorLocalizationPackError.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace swivra {

// The translation store behind quorText(): custom overrides that win in every language, and the
// catalogs of the languages other than English and Turkish, read from translation packs
// ("<code>.json.lzfse" or "<code>.json") in the candidate folders, loaded lazily and cached per
// language. Missing or broken packs are skipped; English is the fallback.
//
// Thread-safe. One non-recursive lock guards the overrides, the catalog cache and the registered
// folders; it is never held while files are read, so a slow disk delays only the caller that
// loads a catalog. Folders are absolute local paths.
class QuorLocalizationStore
{
public:
    using Error = QuorLocalizationPackError;

    // No registered folders; this system's fixed folders.
    QuorLocalizationStore() = default;
    // Starts with `searchDirectories` registered, highest priority first.
    explicit QuorLocalizationStore(QStringList searchDirectories);
    QuorLocalizationStore(QStringList searchDirectories, QuorLocalizationLocations locations);
    QuorLocalizationStore(const QuorLocalizationStore &) = delete;
    QuorLocalizationStore &operator=(const QuorLocalizationStore &) = delete;

    // The instance quorText() resolves through.
    static QuorLocalizationStore &shared();

    // The user's shared pack folder ("Calderra/Localizations" under application support) and the
    // folder of packs the user added ("Custom" inside it).
    static QString sharedSuiteLocalizationsDirectory();
    static QString customLanguagePacksDirectory();

    QString resolve(const std::optional<QString> &key, const QString &en, const QString &tr, QuorLanguage language);
    QString string(const QString &key, const QString &en, const QString &tr, QuorLanguage language)
    {
        return resolve(key, en, tr, language);
    }

    // Loads and caches the catalog of a language other than English and Turkish.
    void preloadIfNeeded(QuorLanguage language);
    std::shared_ptr<const LoadedLanguageCatalog> catalog(QuorLanguage language);
    void reloadCatalogs();

    // Adds a folder ahead of all others (once), and forgets the cached catalogs.
    void registerSearchDirectory(const QString &directory);
    // Removes a registered folder, and forgets the cached catalogs.
    void unregisterSearchDirectory(const QString &directory);
    QStringList extraSearchDirectories() const;
    // The folders searched for packs, highest priority first.
    QStringList candidateDirectories() const;

    // Replaces (never merges) the overrides with the texts of a pack file: a flat JSON object of
    // texts, or a pack's strings; ".lzfse" files are decompressed. On error nothing changes.
    QuorResult<void, Error> loadJSONPack(const QString &path);
    void replaceCustomOverrides(QHash<QString, QString> overrides);
    void clearCustomPack();
    QHash<QString, QString> customOverrides() const;

private:
    std::optional<QString> customOverride(const std::optional<QString> &key, const QString &en) const;
    // Reads the language's packs; called without the lock held.
    std::shared_ptr<const LoadedLanguageCatalog> loadCatalogFromDisk(const QString &code) const;

    // None: this system's folders, looked up when needed.
    std::optional<QuorLocalizationLocations> locations;

    mutable QMutex lock;
    QHash<QString, QString> overrides;
    QHash<QString, std::shared_ptr<const LoadedLanguageCatalog>> loadedCatalogs;
    QStringList extraDirectories;
};

} // namespace swivra
