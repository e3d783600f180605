#pragma once

#include <QJsonValue>
#include <QLocale>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace swivra {

// One of the 37 languages the kit can show. A value type that behaves like an enumeration:
// `QuorLanguage::de` is a case, `switch (language)` works, and the language's data and the
// user's language choice are members.
class QuorLanguage
{
public:
    // Declaration order is allCases() order, and the order in which tags are matched.
    enum Case : unsigned char {
        ar,
        az,
        bg,
        ca,
        cs,
        da,
        de,
        el,
        en,
        es,
        fa,
        fi,
        fr,
        he,
        hi,
        hr,
        hu,
        id,
        it,
        ja,
        ko,
        ms,
        nb,
        nl,
        pl,
        ptBR,
        ptPT,
        ro,
        ru,
        sk,
        sv,
        th,
        tr,
        uk,
        vi,
        zhHans,
        zhHant,
    };
    static constexpr int caseCount = 37;

    constexpr QuorLanguage(Case value = en) noexcept
        : value(value)
    { }
    constexpr operator Case() const noexcept { return value; }

    // The code: "de", "pt-BR", "zh-Hans", ...
    QString rawValue() const;
    // (The identity of a language is its rawValue(); the case `id` is Indonesian.)
    QLocale locale() const;
    bool isRTL() const;
    QString shortCode() const;
    std::optional<QuorLanguage> fallbackParent() const;
    QString nativeName() const;
    QString englishName() const;
    // The native name, or "Native (English)" when the two differ ignoring case.
    QString displayName() const;

    static const std::array<QuorLanguage, caseCount> &allCases();
    // allCases sorted by English name (stable, locale-aware, case-insensitive).
    static std::vector<QuorLanguage> sortedCases();
    static std::optional<QuorLanguage> fromRawValue(QStringView code);

    // The user-defaults key of the stored choice, and the stored value meaning "follow the system".
    static inline const QString defaultsKey = QStringLiteral("com.calderra.preferredLanguage");
    static inline const QString systemPreferenceCode = QStringLiteral("system");
    // The notification posted on the default notification centre when the language changes; its
    // object is the new language.
    static inline const QString didChangeNotification = QStringLiteral("com.calderra.languageDidChange");

    // The language to show, read from the standard user defaults on every call.
    static QuorLanguage current();
    static QString storedPreferenceCode();
    static bool isFollowingSystem();
    static QuorLanguage systemResolved();
    static QuorLanguage resolve(const QStringList &tags);
    static std::optional<QuorLanguage> match(QStringView tag);

    static void setCurrent(QuorLanguage language);
    static void setFollowSystem();
    // Follows the system, then runs `body` with persistence suppressed, so that setCurrent() inside
    // it applies a language to the interface without replacing the stored "system".
    static void applyFollowSystem(const std::function<void()> &body);

    // The system's preferred UI languages, most preferred first. Tests replace the source;
    // an empty function restores the platform's own list.
    static QStringList systemPreferredLanguages();
    static void setSystemPreferredLanguagesSource(std::function<QStringList()> source);

    // String coding: the code. Decoding never fails on content (see decode()).
    QJsonValue toJson() const { return rawValue(); }
    static QuorLanguage fromJson(const QJsonValue &value);
    static QuorLanguage decode(QString text);

    Case value;
};

size_t qHash(QuorLanguage language, size_t seed = 0) noexcept;

// The language choice as the pickers present it: an explicit language, or following the system.
class QuorLanguageSelection
{
public:
    static QuorLanguageSelection explicitLanguage(QuorLanguage language) { return QuorLanguageSelection(language); }
    static QuorLanguageSelection system() { return QuorLanguageSelection(std::nullopt); }
    static QuorLanguageSelection current();

    bool isSystem() const { return !language.has_value(); }
    std::optional<QuorLanguage> explicitValue() const { return language; }
    QuorLanguage resolvedLanguage() const;

    friend bool operator==(const QuorLanguageSelection &, const QuorLanguageSelection &) = default;

private:
    explicit QuorLanguageSelection(std::optional<QuorLanguage> language)
        : language(language)
    { }
    std::optional<QuorLanguage> language;
};

// While suppressDepth is above 0, QuorLanguage::setCurrent() does not write the user default.
class QuorLanguagePersistenceGuard
{
public:
    static QuorLanguagePersistenceGuard &shared();

    int suppressDepth() const;
    void raise();
    void lower();

private:
    QuorLanguagePersistenceGuard() = default;
    mutable std::mutex lock;
    int depth = 0;
};

} // namespace swivra

Q_DECLARE_METATYPE(swivra::QuorLanguage)
