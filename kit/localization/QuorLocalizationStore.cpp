/*
 * Answers text lookups: resolve() tries the custom overrides, then English or Turkish directly,
 * then the cached catalog of the language and of its fallback parent. loadCatalogFromDisk() builds
 * a catalog by merging one pack per candidate folder from lowest to highest priority; the cache
 * lasts until the registered folders change or reloadCatalogs() runs. The lock covers only shared
 * state, never file reads.
 */
#include "kit/localization/QuorLocalizationStore.h"

#include "kit/localization/QuorLocalizationPackFile.h"

#include <QDir>

namespace swivra {

namespace {

QString sharedSuiteFolder(const QString &applicationSupport)
{
    return applicationSupport + u"/Calderra/Localizations";
}

QString customFolder(const QString &applicationSupport)
{
    // For a support folder S this gives S/Calderra/Localizations/Custom.
    return sharedSuiteFolder(applicationSupport) + u"/Custom";
}

// Entries of a higher-priority pack overwrite those of a lower one.
void mergeInto(QHash<QString, QString> &target, const QHash<QString, QString> &entries)
{
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        target.insert(it.key(), it.value());
}

} // namespace

QuorLocalizationStore::QuorLocalizationStore(QStringList searchDirectories)
{
    // Keeps the first occurrence of each cleaned path, so the caller's order is the priority order
    // and "/a/" and "/a" count as one folder.
    for (const QString &directory : std::as_const(searchDirectories)) {
        const QString cleaned = QDir::cleanPath(directory);
        if (!extraDirectories.contains(cleaned))
            extraDirectories.append(cleaned);
    }
}

QuorLocalizationStore::QuorLocalizationStore(QStringList searchDirectories, QuorLocalizationLocations fixedLocations)
    : QuorLocalizationStore(std::move(searchDirectories))
{
    // Fixed folders replace the per-call platform lookup in candidateDirectories().
    locations = std::move(fixedLocations);
}

QuorLocalizationStore &QuorLocalizationStore::shared()
{
    // Built on first call; C++ makes that initialization thread-safe.
    static QuorLocalizationStore store;
    return store;
}

QString QuorLocalizationStore::sharedSuiteLocalizationsDirectory()
{
    return sharedSuiteFolder(QuorLocalizationLocations::platform().applicationSupportDirectory);
}

QString QuorLocalizationStore::customLanguagePacksDirectory()
{
    return customFolder(QuorLocalizationLocations::platform().applicationSupportDirectory);
}

std::optional<QString> QuorLocalizationStore::customOverride(const std::optional<QString> &key, const QString &en) const
{
    QMutexLocker locker(&lock);
    if (overrides.isEmpty())
        return std::nullopt;
    if (key) {
        // A key match wins over an English match; a missing or empty value counts as no override.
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
    // Turkish never reaches a catalog; an empty Turkish text falls back to English.
    if (language == QuorLanguage::tr)
        return tr.isEmpty() ? en : tr;
    if (auto found = catalog(language)->lookup(key, en))
        return *found;
    // When the language's own catalog lacks the text, its fallback parent's catalog is asked
    // before English is returned.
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
    // The raw language code keys both the cache and the pack file names.
    const QString code = language.rawValue();
    {
        QMutexLocker locker(&lock);
        if (auto cached = loadedCatalogs.value(code))
            return cached;
    }
    // Two threads may both load here; their results are equal, and the later insert wins.
    auto loaded = loadCatalogFromDisk(code);
    QMutexLocker locker(&lock);
    loadedCatalogs.insert(code, loaded);
    return loaded;
}

QStringList QuorLocalizationStore::candidateDirectories() const
{
    QStringList folders;
    {
        QMutexLocker locker(&lock);
        folders = extraDirectories;
    }
    // locations is set only by a constructor, so it is read without the lock; when unset the
    // platform folders are looked up on each call.
    const QuorLocalizationLocations fixed = locations.value_or(QuorLocalizationLocations::platform());
    // After the registered folders come Custom, the installed resources, the shared suite folder
    // and the source tree; empty resource or development paths are left out.
    folders.append(customFolder(fixed.applicationSupportDirectory));
    if (!fixed.resourceDirectory.isEmpty())
        folders.append(fixed.resourceDirectory);
    folders.append(sharedSuiteFolder(fixed.applicationSupportDirectory));
    if (!fixed.developmentDirectory.isEmpty())
        folders.append(fixed.developmentDirectory);
    return folders;
}

std::shared_ptr<const LoadedLanguageCatalog> QuorLocalizationStore::loadCatalogFromDisk(const QString &code) const
{
    QHash<QString, QString> strings;
    QHash<QString, QString> templates;
    const QStringList folders = candidateDirectories();
    // The compressed name is tried first, and the inner loop stops at the first usable file, so
    // each folder contributes at most one pack.
    const QString names[] = { code + u".json.lzfse", code + u".json" };
    // Lowest priority first, so that higher folders overwrite its entries.
    for (auto folder = folders.crbegin(); folder != folders.crend(); ++folder) {
        for (const QString &name : names) {
            // Every failure here (missing, unreadable, corrupt, malformed) just moves on.
            const auto json = QuorLocalizationPackFile::read(*folder + u'/' + name);
            if (!json)
                continue;
            const auto entries = QuorLocalizationPackFile::catalogEntries(*json);
            if (!entries)
                continue;
            mergeInto(strings, entries->strings);
            mergeInto(templates, entries->templates);
            break;
        }
    }
    // No entries anywhere: the shared empty catalog is returned instead of a new one.
    if (strings.isEmpty() && templates.isEmpty())
        return LoadedLanguageCatalog::empty();
    return std::make_shared<const LoadedLanguageCatalog>(std::move(strings), templates);
}

void QuorLocalizationStore::reloadCatalogs()
{
    QMutexLocker locker(&lock);
    loadedCatalogs.clear();
}

void QuorLocalizationStore::registerSearchDirectory(const QString &directory)
{
    const QString cleaned = QDir::cleanPath(directory);
    QMutexLocker locker(&lock);
    // An already registered folder keeps its place rather than moving to the front; the cache is
    // cleared either way.
    if (!extraDirectories.contains(cleaned))
        extraDirectories.prepend(cleaned);
    loadedCatalogs.clear();
}

void QuorLocalizationStore::unregisterSearchDirectory(const QString &directory)
{
    const QString cleaned = QDir::cleanPath(directory);
    QMutexLocker locker(&lock);
    // Removes every copy; an unknown folder only clears the cache.
    extraDirectories.removeAll(cleaned);
    loadedCatalogs.clear();
}

QStringList QuorLocalizationStore::extraSearchDirectories() const
{
    QMutexLocker locker(&lock);
    return extraDirectories;
}

QuorResult<void, QuorLocalizationStore::Error> QuorLocalizationStore::loadJSONPack(const QString &path)
{
    using Result = QuorResult<void, Error>;
    const auto json = QuorLocalizationPackFile::read(path);
    if (!json)
        return Result::failure(json.error());
    // Reading and decoding run without the lock; it is taken only inside replaceCustomOverrides().
    auto texts = QuorLocalizationPackFile::customOverrides(*json, path);
    if (!texts)
        return Result::failure(texts.error());
    replaceCustomOverrides(std::move(texts).value());
    return Result();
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
    // Returns a copy taken under the lock, so callers can read it while others replace the
    // overrides.
    return overrides;
}

} // namespace swivra
