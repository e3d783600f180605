/*
 * Implements the language value type on a static table indexed by the enum, and the user's
 * language choice kept in the standard user defaults. Tags from the system or from storage go
 * through match(), which tries exact codes, then Chinese, Portuguese and Norwegian variants, then
 * legacy and base subtags. current() rereads the stored code on every call; setCurrent() and
 * setFollowSystem() write it, preload the localization store and post the change notification.
 * QuorLanguagePersistenceGuard lets applyFollowSystem() apply languages without overwriting the
 * stored follow-system choice.
 */
#include "kit/localization/QuorLanguage.h"

#include "kit/foundation/QuorNotificationCenter.h"
#include "kit/foundation/QuorStandardDefaults.h"
#include "kit/localization/QuorLocalizationStore.h"

#include <QCollator>
#include <QMutex>
#include <algorithm>

namespace swivra {

namespace {

// shortCode is set only for the four regional or script variants; the others use their upper-cased
// code.
struct LanguageData
{
    const char *code;
    const char *nativeName; // UTF-8
    const char *englishName;
    bool rtl;
    const char *shortCode; // nullptr: the upper-cased code
};

// Indexed by QuorLanguage::Case.
constexpr LanguageData languageTable[QuorLanguage::caseCount] = {
    { "ar", "العربية", "Arabic", true, nullptr },
    { "az", "Azərbaycanca", "Azerbaijani", false, nullptr },
    { "bg", "Български", "Bulgarian", false, nullptr },
    { "ca", "Català", "Catalan", false, nullptr },
    { "cs", "Čeština", "Czech", false, nullptr },
    { "da", "Dansk", "Danish", false, nullptr },
    { "de", "Deutsch", "German", false, nullptr },
    { "el", "Ελληνικά", "Greek", false, nullptr },
    { "en", "English", "English", false, nullptr },
    { "es", "Español", "Spanish", false, nullptr },
    { "fa", "فارسی", "Persian", true, nullptr },
    { "fi", "Suomi", "Finnish", false, nullptr },
    { "fr", "Français", "French", false, nullptr },
    { "he", "עברית", "Hebrew", true, nullptr },
    { "hi", "हिन्दी", "Hindi", false, nullptr },
    { "hr", "Hrvatski", "Croatian", false, nullptr },
    { "hu", "Magyar", "Hungarian", false, nullptr },
    { "id", "Bahasa Indonesia", "Indonesian", false, nullptr },
    { "it", "Italiano", "Italian", false, nullptr },
    { "ja", "日本語", "Japanese", false, nullptr },
    { "ko", "한국어", "Korean", false, nullptr },
    { "ms", "Bahasa Melayu", "Malay", false, nullptr },
    { "nb", "Norsk Bokmål", "Norwegian Bokmål", false, nullptr },
    { "nl", "Nederlands", "Dutch", false, nullptr },
    { "pl", "Polski", "Polish", false, nullptr },
    { "pt-BR", "Português (Brasil)", "Portuguese (Brazil)", false, "PT" },
    { "pt-PT", "Português (Portugal)", "Portuguese (Portugal)", false, "PT-PT" },
    { "ro", "Română", "Romanian", false, nullptr },
    { "ru", "Русский", "Russian", false, nullptr },
    { "sk", "Slovenčina", "Slovak", false, nullptr },
    { "sv", "Svenska", "Swedish", false, nullptr },
    { "th", "ไทย", "Thai", false, nullptr },
    { "tr", "Türkçe", "Turkish", false, nullptr },
    { "uk", "Українська", "Ukrainian", false, nullptr },
    { "vi", "Tiếng Việt", "Vietnamese", false, nullptr },
    { "zh-Hans", "简体中文", "Chinese (Simplified)", false, "ZH" },
    { "zh-Hant", "繁體中文", "Chinese (Traditional)", false, "ZH-TW" },
};

const LanguageData &dataOf(QuorLanguage language)
{
    // Indexes the table directly, so the table rows must follow the Case enum order and value must
    // lie in 0 to caseCount - 1.
    return languageTable[language.value];
}

// Guards the replaceable source; systemPreferredLanguages copies the function under the lock and
// calls it after unlocking, so the source may itself call setSystemPreferredLanguagesSource
// without deadlock.
QMutex preferredSourceLock;
std::function<QStringList()> &preferredSource()
{
    static std::function<QStringList()> source;
    return source;
}

} // namespace

QString QuorLanguage::rawValue() const
{
    return QString::fromLatin1(dataOf(*this).code);
}

QLocale QuorLanguage::locale() const
{
    return QLocale(rawValue());
}

bool QuorLanguage::isRTL() const
{
    return dataOf(*this).rtl;
}

QString QuorLanguage::shortCode() const
{
    const auto &data = dataOf(*this);
    // For example pt-PT gives "PT-PT" and de gives "DE".
    return data.shortCode ? QString::fromLatin1(data.shortCode) : rawValue().toUpper();
}

std::optional<QuorLanguage> QuorLanguage::fallbackParent() const
{
    // Only two languages have a parent: Portuguese (Portugal) falls back to Brazilian, Traditional
    // Chinese to Simplified.
    switch (value) {
    case ptPT:
        return QuorLanguage(ptBR);
    case zhHant:
        return QuorLanguage(zhHans);
    default:
        return std::nullopt;
    }
}

QString QuorLanguage::nativeName() const
{
    return QString::fromUtf8(dataOf(*this).nativeName);
}

QString QuorLanguage::englishName() const
{
    return QString::fromUtf8(dataOf(*this).englishName);
}

QString QuorLanguage::displayName() const
{
    const QString native = nativeName();
    const QString english = englishName();
    // For example en gives "English" and de gives "Deutsch (German)".
    if (native.compare(english, Qt::CaseInsensitive) == 0)
        return native;
    return native + u" (" + english + u')';
}

const std::array<QuorLanguage, QuorLanguage::caseCount> &QuorLanguage::allCases()
{
    // Built once on first call; the static's initialisation is thread-safe in C++.
    static const auto cases = [] {
        std::array<QuorLanguage, caseCount> all {};
        for (int i = 0; i < caseCount; ++i)
            all[i] = QuorLanguage(static_cast<Case>(i));
        return all;
    }();
    return cases;
}

std::vector<QuorLanguage> QuorLanguage::sortedCases()
{
    std::vector<QuorLanguage> sorted(allCases().begin(), allCases().end());
    // Collates with the system locale, so the order can differ between machines; stable_sort keeps
    // enum order for names that compare equal.
    QCollator collator(QLocale::system());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(sorted.begin(), sorted.end(),
        [&collator](QuorLanguage a, QuorLanguage b) { return collator.compare(a.englishName(), b.englishName()) < 0; });
    return sorted;
}

std::optional<QuorLanguage> QuorLanguage::fromRawValue(QStringView code)
{
    for (QuorLanguage language : allCases()) {
        // Case-sensitive: "pt-br" is not found here, though match() accepts it.
        if (code == QLatin1StringView(dataOf(language).code))
            return language;
    }
    return std::nullopt;
}

std::optional<QuorLanguage> QuorLanguage::match(QStringView tag)
{
    // For example " zh_TW " becomes "zh-TW".
    QString normalized = tag.trimmed().toString();
    normalized.replace(u'_', u'-');
    if (normalized.isEmpty())
        return std::nullopt;

    for (QuorLanguage language : allCases()) {
        if (normalized.compare(QLatin1StringView(dataOf(language).code), Qt::CaseInsensitive) == 0)
            return language;
    }

    const QString t = normalized.toLower();
    // Chinese tags without an exact code: script Hant or region TW, HK or MO means Traditional,
    // anything else Simplified, so "zh-HK" gives zhHant while "zh-CN" and plain "zh" give zhHans.
    if (t == u"zh" || t.startsWith(u"zh-")) {
        const bool traditional = t.contains(u"hant") || t.contains(u"-tw") || t.contains(u"-hk") || t.contains(u"-mo");
        return QuorLanguage(traditional ? zhHant : zhHans);
    }
    // Any Portuguese tag other than pt-PT resolves to Brazilian, for example "pt" and "pt-AO".
    if (t == u"pt" || t.startsWith(u"pt-"))
        return QuorLanguage(t.startsWith(u"pt-pt") ? ptPT : ptBR);
    for (const char16_t *norwegian : { u"no", u"nb", u"nn" }) {
        const QStringView prefix(norwegian);
        // Requiring '-' after the prefix stops a longer base subtag that merely begins with these
        // letters from matching.
        if (t == prefix || t.startsWith(prefix + u'-'))
            return QuorLanguage(nb);
    }

    // Falls back to the base subtag, so "de-AT" gives de, after mapping the legacy codes iw and
    // in.
    const QStringList parts = t.split(u'-', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return std::nullopt;
    const QString &base = parts.first();
    if (base == u"iw")
        return QuorLanguage(he);
    if (base == u"in")
        return QuorLanguage(id);
    for (QuorLanguage language : allCases()) {
        if (QString::fromLatin1(dataOf(language).code).toLower() == base)
            return language;
    }
    return std::nullopt;
}

QStringList QuorLanguage::systemPreferredLanguages()
{
    std::function<QStringList()> source;
    {
        QMutexLocker locker(&preferredSourceLock);
        source = preferredSource();
    }
    // Without a source, the system locale's UI languages are used.
    return source ? source() : QLocale::system().uiLanguages();
}

void QuorLanguage::setSystemPreferredLanguagesSource(std::function<QStringList()> source)
{
    QMutexLocker locker(&preferredSourceLock);
    preferredSource() = std::move(source);
}

QuorLanguage QuorLanguage::resolve(const QStringList &tags)
{
    for (const QString &tag : tags) {
        if (const auto language = match(tag))
            return *language;
    }
    // English when no tag matches, including for an empty list.
    return QuorLanguage(en);
}

QuorLanguage QuorLanguage::systemResolved()
{
    return resolve(systemPreferredLanguages());
}

QString QuorLanguage::storedPreferenceCode()
{
    // A missing, empty or blank stored value counts as following the system.
    const QString stored = QuorStandardDefaults::get().string(defaultsKey).value_or(QString()).trimmed();
    return stored.isEmpty() ? systemPreferenceCode : stored;
}

bool QuorLanguage::isFollowingSystem()
{
    return storedPreferenceCode().compare(systemPreferenceCode, Qt::CaseInsensitive) == 0;
}

QuorLanguage QuorLanguage::current()
{
    const QString code = storedPreferenceCode();
    if (code.compare(systemPreferenceCode, Qt::CaseInsensitive) == 0)
        return systemResolved();
    // An unrecognised stored code also falls back to the system language.
    return match(code).value_or(systemResolved());
}

void QuorLanguage::setCurrent(QuorLanguage language)
{
    // While applyFollowSystem has the guard raised, the language is applied and announced but the
    // stored "system" stays.
    if (QuorLanguagePersistenceGuard::shared().suppressDepth() <= 0)
        QuorStandardDefaults::get().setValue(defaultsKey, language.rawValue());
    // Preloading comes before the notification, so observers run only after the preload call has
    // returned.
    QuorLocalizationStore::shared().preloadIfNeeded(language);
    QuorNotificationCenter::defaultCenter().post(didChangeNotification, QVariant::fromValue(language));
}

void QuorLanguage::setFollowSystem()
{
    // Writes the follow-system marker without consulting the guard, unlike setCurrent.
    QuorStandardDefaults::get().setValue(defaultsKey, systemPreferenceCode);
    const QuorLanguage resolved = systemResolved();
    QuorLocalizationStore::shared().preloadIfNeeded(resolved);
    QuorNotificationCenter::defaultCenter().post(didChangeNotification, QVariant::fromValue(resolved));
}

void QuorLanguage::applyFollowSystem(const std::function<void()> &body)
{
    // Order matters: the marker is stored before the guard is raised, so only setCurrent calls
    // made inside body are kept from persisting.
    setFollowSystem();
    auto &guard = QuorLanguagePersistenceGuard::shared();
    guard.raise();
    // Lower again even when the body throws, so persistence is never left suppressed.
    struct Lower
    {
        QuorLanguagePersistenceGuard &guard;
        ~Lower() { guard.lower(); }
    } lower { guard };
    if (body)
        body();
}

QuorLanguage QuorLanguage::decode(QString text)
{
    text = text.trimmed();
    // Empty text and the follow-system marker resolve to the system language, as does any
    // unrecognised text below, so decoding never fails.
    if (text.isEmpty() || text.compare(systemPreferenceCode, Qt::CaseInsensitive) == 0)
        return systemResolved();
    // Exact codes are tried first; match() then accepts looser tags such as "de_DE".
    if (const auto exact = fromRawValue(text))
        return *exact;
    if (const auto matched = match(text))
        return *matched;
    return systemResolved();
}

QuorLanguage QuorLanguage::fromJson(const QJsonValue &value)
{
    // Non-string JSON decodes like an empty string, to the system language.
    return decode(value.isString() ? value.toString() : QString());
}

size_t qHash(QuorLanguage language, size_t seed) noexcept
{
    return ::qHash(static_cast<unsigned>(language.value), seed);
}

QuorLanguageSelection QuorLanguageSelection::current()
{
    if (QuorLanguage::isFollowingSystem())
        return system();
    return explicitLanguage(QuorLanguage::current());
}

QuorLanguage QuorLanguageSelection::resolvedLanguage() const
{
    // Resolved on each call, so a system selection follows later changes to the system's preferred
    // languages.
    return language ? *language : QuorLanguage::systemResolved();
}

QuorLanguagePersistenceGuard &QuorLanguagePersistenceGuard::shared()
{
    static QuorLanguagePersistenceGuard guard;
    return guard;
}

int QuorLanguagePersistenceGuard::suppressDepth() const
{
    std::lock_guard locker(lock);
    return depth;
}

void QuorLanguagePersistenceGuard::raise()
{
    std::lock_guard locker(lock);
    ++depth;
}

void QuorLanguagePersistenceGuard::lower()
{
    std::lock_guard locker(lock);
    // Clamped at 0, so an extra lower() cannot leave a negative depth that a later raise() would
    // only bring back to 0 without suppressing anything.
    depth = std::max(depth - 1, 0);
}

} // namespace swivra
