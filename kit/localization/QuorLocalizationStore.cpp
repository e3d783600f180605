#include "kit/localization/QuorLocalizationStore.h"

QuorLocalizationStore &QuorLocalizationStore::shared()
{
    static QuorLocalizationStore store;
    return store;
}

std::optional<QString> QuorLocalizationStore::customOverride(const std::optional<QString> &key, const QString &en) const
{
    QMutexLocker locker(&lock);
    if (overrides.isEmpty())
        return std::nullopt;
    if (key) {
        const QString byKey = overrides.value(*key);
        if (!byKey.isEmpty())
            return byKey;
    }
    const QString byText = overrides.value(en);
    if (!byText.isEmpty())
        return byText;
    return std::nullopt;
}

QString QuorLocalizationStore::resolve(
    const std::optional<QString> &key, const QString &en, const QString &tr, QuorLanguage language)
{
    if (auto overridden = customOverride(key, en))
        return *overridden;
    if (language == QuorLanguage::en)
        return en;
    if (language == QuorLanguage::tr)
        return tr.isEmpty() ? en : tr;
    if (auto found = catalog(language)->lookup(key, en))
        return *found;
    if (const auto parent = language.fallbackParent()) {
        if (auto found = catalog(*parent)->lookup(key, en))
            return *found;
    }
    return en;
}

void QuorLocalizationStore::preloadIfNeeded(QuorLanguage language)
{
    if (language == QuorLanguage::en || language == QuorLanguage::tr)
        return;
    catalog(language);
}

std::shared_ptr<const LoadedLanguageCatalog> QuorLocalizationStore::catalog(QuorLanguage language)
{
    const QString code = language.rawValue();
    {
        QMutexLocker locker(&lock);
        if (auto cached = loadedCatalogs.value(code))
            return cached;
    }
    auto loaded = loadCatalogFromDisk(code);
    QMutexLocker locker(&lock);
    loadedCatalogs.insert(code, loaded);
    return loaded;
}

std::shared_ptr<const LoadedLanguageCatalog> QuorLocalizationStore::loadCatalogFromDisk(const QString &code) const
{
    // Translation packs plug in here; with no pack reader every language has an empty catalog
    // and resolution falls back to English.
    Q_UNUSED(code);
    return LoadedLanguageCatalog::empty();
}

void QuorLocalizationStore::reloadCatalogs()
{
    QMutexLocker locker(&lock);
    loadedCatalogs.clear();
}

void QuorLocalizationStore::replaceCustomOverrides(QHash<QString, QString> replacement)
{
    QMutexLocker locker(&lock);
    overrides = std::move(replacement);
}

void QuorLocalizationStore::clearCustomPack()
{
    QMutexLocker locker(&lock);
    overrides.clear();
}

QHash<QString, QString> QuorLocalizationStore::customOverrides() const
{
    QMutexLocker locker(&lock);
    return overrides;
}
