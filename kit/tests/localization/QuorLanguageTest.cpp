/*
 * Checks the language model end to end: the fixed table of language cases and their derived codes,
 * names and fallback parents; how free-form tags map to a case; how the choice stored in user
 * defaults resolves against a replaceable list of system languages; and how quorText picks
 * English, Turkish or an override. The fixture swaps in in-memory defaults and a controllable
 * system list before each test and restores both afterwards, so the process-wide defaults and the
 * shared localization store see no lasting change. The tests without the fixture call only the
 * static case table and match().
 */
#include "kit/localization/QuorLanguage.h"

#include "kit/foundation/MemoryUserDefaults.h"
#include "kit/foundation/QuorNotificationCenter.h"
#include "kit/foundation/QuorStandardDefaults.h"
#include "kit/localization/QuorLanguagePickerState.h"
#include "kit/localization/QuorLocalizationStore.h"
#include "kit/localization/QuorText.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace swivra;

namespace {

// Fresh in-memory defaults and a fixed list of system languages for every test.
class LanguageFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // install() returns the defaults it replaced; they are kept so TearDown can put them back.
        previousDefaults = QuorStandardDefaults::install(defaults);
        // The source captures this rather than a copy of the list, so a test may reassign
        // systemLanguages later and the next resolution sees the new list.
        QuorLanguage::setSystemPreferredLanguagesSource([this] { return systemLanguages; });
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order. The custom pack is cleared because
        // QuorTextResolutionOrder fills overrides on the shared store, which outlives each test.
        QuorLanguage::setSystemPreferredLanguagesSource({});
        QuorStandardDefaults::install(previousDefaults);
        QuorLocalizationStore::shared().clearCustomPack();
    }
    // Writes a raw string under the language key directly, bypassing setCurrent(), so any value
    // can be planted, including ones setCurrent() would never store.
    void store(const QString &code) { defaults->setValue(QuorLanguage::defaultsKey, code); }

    std::shared_ptr<MemoryUserDefaults> defaults = std::make_shared<MemoryUserDefaults>();
    std::shared_ptr<UserDefaults> previousDefaults;
    // fr-CA comes first and matches fr, so every test that expects the system language expects fr;
    // en-US is never reached.
    QStringList systemLanguages { QStringLiteral("fr-CA"), QStringLiteral("en-US") };
};

TEST(QuorLanguageData, HasThirtySevenCasesInDeclarationOrder)
{
    const auto &all = QuorLanguage::allCases();
    // Index 25 is pinned along with both ends, so inserting or reordering a case fails here; the
    // loop also proves that every raw value maps back to its own case.
    ASSERT_EQ(all.size(), 37u);
    EXPECT_EQ(all.front().rawValue(), u"ar");
    EXPECT_EQ(all[25].rawValue(), u"pt-BR");
    EXPECT_EQ(all.back().rawValue(), u"zh-Hant");
    for (QuorLanguage language : all)
        EXPECT_EQ(QuorLanguage::fromRawValue(language.rawValue()), language) << language.rawValue().toStdString();
}

TEST(QuorLanguageData, DerivedValues)
{
    struct Case
    {
        QuorLanguage language;
        const char16_t *shortCode;
        bool rtl;
        const char16_t *displayName;
    };
    // Short codes are the upper-cased primary subtag, except pt-PT and zh-Hant, which get PT-PT
    // and ZH-TW so they stay apart from PT and ZH. Display names put the native name first and the
    // English name in parentheses, with English alone as the exception.
    const Case cases[] = {
        { QuorLanguage::de, u"DE", false, u"Deutsch (German)" },
        { QuorLanguage::en, u"EN", false, u"English" },
        { QuorLanguage::ar, u"AR", true, u"العربية (Arabic)" },
        { QuorLanguage::he, u"HE", true, u"עברית (Hebrew)" },
        { QuorLanguage::fa, u"FA", true, u"فارسی (Persian)" },
        { QuorLanguage::ptBR, u"PT", false, u"Português (Brasil) (Portuguese (Brazil))" },
        { QuorLanguage::ptPT, u"PT-PT", false, u"Português (Portugal) (Portuguese (Portugal))" },
        { QuorLanguage::zhHans, u"ZH", false, u"简体中文 (Chinese (Simplified))" },
        { QuorLanguage::zhHant, u"ZH-TW", false, u"繁體中文 (Chinese (Traditional))" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language.rawValue().toStdString());
        EXPECT_EQ(c.language.shortCode(), QStringView(c.shortCode));
        EXPECT_EQ(c.language.isRTL(), c.rtl);
        EXPECT_EQ(c.language.displayName(), QStringView(c.displayName));
    }
    int rtlCount = 0;
    for (QuorLanguage language : QuorLanguage::allCases())
        rtlCount += language.isRTL() ? 1 : 0;
    // Exactly three of the 37 cases are right-to-left, so the three listed above are the only
    // ones.
    EXPECT_EQ(rtlCount, 3);
    // Only the regional variants name a parent, and pt-BR itself has none, so a pt-PT lookup stops
    // after pt-BR.
    EXPECT_EQ(QuorLanguage(QuorLanguage::ptPT).fallbackParent(), QuorLanguage(QuorLanguage::ptBR));
    EXPECT_EQ(QuorLanguage(QuorLanguage::zhHant).fallbackParent(), QuorLanguage(QuorLanguage::zhHans));
    EXPECT_FALSE(QuorLanguage(QuorLanguage::ptBR).fallbackParent().has_value());
}

TEST(QuorLanguageData, SortedCasesFollowEnglishNames)
{
    const auto sorted = QuorLanguage::sortedCases();
    ASSERT_EQ(sorted.size(), 37u);
    EXPECT_EQ(sorted.front(), QuorLanguage::ar); // Arabic
    EXPECT_EQ(sorted[1], QuorLanguage::az); // Azerbaijani
    EXPECT_EQ(sorted.back(), QuorLanguage::vi); // Vietnamese
    // Adjacent pairs must not compare greater when case is ignored; equal names would be allowed.
    for (size_t i = 1; i < sorted.size(); ++i)
        EXPECT_LE(sorted[i - 1].englishName().compare(sorted[i].englishName(), Qt::CaseInsensitive), 0);
}

TEST(QuorLanguageMatch, Tags)
{
    struct Case
    {
        const char16_t *tag;
        std::optional<QuorLanguage> expected;
    };
    // Matching trims whitespace, ignores case, treats underscores like hyphens and skips a leading
    // hyphen. In these cases later subtags matter only for pt and zh: a Hant script wins over a
    // mainland region, as zh-Hant-CN shows, while TW, HK and MO without a script also mean
    // Traditional. Legacy and sibling codes fold in: iw to he, in to id, no and nn to nb. Anything
    // else, including a whole English word, gives no match.
    const Case cases[] = {
        { u"pt", QuorLanguage::ptBR },
        { u"pt_BR", QuorLanguage::ptBR },
        { u"pt-pt", QuorLanguage::ptPT },
        { u"pt-PT-x", QuorLanguage::ptPT },
        { u"zh-TW", QuorLanguage::zhHant },
        { u"zh-HK", QuorLanguage::zhHant },
        { u"zh-MO", QuorLanguage::zhHant },
        { u"zh-Hant-CN", QuorLanguage::zhHant },
        { u"zh", QuorLanguage::zhHans },
        { u"zh-CN", QuorLanguage::zhHans },
        { u"ZH-hans", QuorLanguage::zhHans },
        { u"no", QuorLanguage::nb },
        { u"nn-NO", QuorLanguage::nb },
        { u"nb", QuorLanguage::nb },
        { u"iw-IL", QuorLanguage::he },
        { u"in", QuorLanguage::id },
        { u"en-GB", QuorLanguage::en },
        { u" DE \n", QuorLanguage::de },
        { u"de_AT", QuorLanguage::de },
        { u"tr-TR", QuorLanguage::tr },
        { u"-fr", QuorLanguage::fr },
        { u"", std::nullopt },
        { u"   ", std::nullopt },
        { u"xx", std::nullopt },
        { u"--", std::nullopt },
        { u"english", std::nullopt },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.tag).toStdString());
        EXPECT_EQ(QuorLanguage::match(QStringView(c.tag)), c.expected);
    }
}

TEST_F(LanguageFixture, StoredChoiceResolves)
{
    struct Case
    {
        std::optional<QString> stored;
        QuorLanguage expected;
        bool followsSystem;
    };
    // The cases run in order on one defaults object, each overwriting or removing the key. Blank,
    // absent and any-case system all follow the system and show fr; an unknown code such as xx
    // also shows fr, yet isFollowingSystem() stays false for it. Whitespace and underscores in a
    // stored code are handled as in match().
    const Case cases[] = {
        { QStringLiteral(" DE \n"), QuorLanguage::de, false },
        { QStringLiteral("system"), QuorLanguage::fr, true },
        { QStringLiteral("SYSTEM"), QuorLanguage::fr, true },
        { QStringLiteral(""), QuorLanguage::fr, true },
        { std::nullopt, QuorLanguage::fr, true },
        { QStringLiteral("xx"), QuorLanguage::fr, false },
        { QStringLiteral("pt_PT"), QuorLanguage::ptPT, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.value_or(QStringLiteral("<absent>")).toStdString());
        if (c.stored)
            store(*c.stored);
        else
            defaults->removeValue(QuorLanguage::defaultsKey);
        EXPECT_EQ(QuorLanguage::current(), c.expected);
        EXPECT_EQ(QuorLanguage::isFollowingSystem(), c.followsSystem);
        EXPECT_EQ(QuorLanguageSelection::current().isSystem(), c.followsSystem);
    }
}

TEST_F(LanguageFixture, NonStringStoredValueCountsAsAbsent)
{
    // An integer under the key reads as if nothing were stored, so the preference code falls back
    // to system.
    defaults->setValue(QuorLanguage::defaultsKey, 42);
    EXPECT_EQ(QuorLanguage::storedPreferenceCode(), u"system");
}

TEST_F(LanguageFixture, SystemResolvedTakesFirstSupportedTag)
{
    // Tags are tried in order: xx-YY and tlh match nothing, nn-NO matches nb, so de is never
    // reached. With no supported tag, or no tags at all, the result is English.
    systemLanguages = { QStringLiteral("xx-YY"), QStringLiteral("tlh"), QStringLiteral("nn-NO"), QStringLiteral("de") };
    EXPECT_EQ(QuorLanguage::systemResolved(), QuorLanguage::nb);
    systemLanguages = { QStringLiteral("xx") };
    EXPECT_EQ(QuorLanguage::systemResolved(), QuorLanguage::en);
    systemLanguages = {};
    EXPECT_EQ(QuorLanguage::systemResolved(), QuorLanguage::en);
}

TEST_F(LanguageFixture, SetCurrentStoresAndNotifies)
{
    QObject context;
    QList<QuorLanguage> posted;
    // Each posted object is converted back to a QuorLanguage and recorded in order of posting.
    QuorNotificationCenter::defaultCenter().observe(QuorLanguage::didChangeNotification, &context,
        [&posted](const QVariant &object) { posted.append(object.value<QuorLanguage>()); });

    QuorLanguage::setCurrent(QuorLanguage::ja);
    EXPECT_EQ(defaults->string(QuorLanguage::defaultsKey), u"ja");
    EXPECT_EQ(QuorLanguage::current(), QuorLanguage::ja);
    EXPECT_EQ(QuorLanguageSelection::current(), QuorLanguageSelection::explicitLanguage(QuorLanguage::ja));

    // Following the system posts the resolved system language, fr from the fixture, not a marker,
    // which is why posted ends with fr.
    QuorLanguage::setFollowSystem();
    EXPECT_EQ(defaults->string(QuorLanguage::defaultsKey), u"system");
    EXPECT_EQ(posted, (QList<QuorLanguage> { QuorLanguage::ja, QuorLanguage::fr }));
}

TEST_F(LanguageFixture, ApplyFollowSystemKeepsStoredSystemChoice)
{
    store(QStringLiteral("de"));
    // While the closure runs the persistence guard's depth is 1, so the setCurrent(it) inside
    // changes no stored value; the earlier de is replaced by system and stays so.
    QuorLanguage::applyFollowSystem([] {
        EXPECT_EQ(QuorLanguagePersistenceGuard::shared().suppressDepth(), 1);
        QuorLanguage::setCurrent(QuorLanguage::it);
    });
    EXPECT_EQ(defaults->string(QuorLanguage::defaultsKey), u"system");
    EXPECT_EQ(QuorLanguagePersistenceGuard::shared().suppressDepth(), 0);
    QuorLanguagePersistenceGuard::shared().lower(); // never below zero
    EXPECT_EQ(QuorLanguagePersistenceGuard::shared().suppressDepth(), 0);
    // With the guard back at zero, setCurrent() persists again.
    QuorLanguage::setCurrent(QuorLanguage::it);
    EXPECT_EQ(defaults->string(QuorLanguage::defaultsKey), u"it");
}

// The pickers' owners apply a language with setCurrent() in their setter: after the system item
// the stored choice must still be "system", after a language that language.
TEST_F(LanguageFixture, PickerChoicesKeepTheStoredChoiceTheyMean)
{
    store(QStringLiteral("de"));
    QuorLanguagePickerState picker;
    EXPECT_FALSE(picker.isFollowingSystem());
    QList<QuorLanguage> handed;
    QList<QString> storedDuringSetter;
    // Stands in for a picker owner's setter: records what it was handed and what was stored at
    // that moment, then applies the language as an owner would.
    const auto owner = [&](QuorLanguage language) {
        handed.append(language);
        storedDuringSetter.append(defaults->string(QuorLanguage::defaultsKey).value_or(QString()));
        QuorLanguage::setCurrent(language);
    };

    // The system item hands the owner the resolved system language, fr; the owner's own
    // setCurrent(fr) must not turn the stored system into fr, and the guard must be back at zero
    // afterwards.
    picker.chooseSystem(owner);
    EXPECT_TRUE(picker.isFollowingSystem());
    EXPECT_EQ(defaults->string(QuorLanguage::defaultsKey), u"system");
    EXPECT_TRUE(QuorLanguage::isFollowingSystem());
    EXPECT_EQ(QuorLanguagePersistenceGuard::shared().suppressDepth(), 0);

    picker.choose(QuorLanguage::ja, owner);
    EXPECT_FALSE(picker.isFollowingSystem());
    EXPECT_EQ(defaults->string(QuorLanguage::defaultsKey), u"ja");

    // The setter sees the stored choice already made: "system", then the language.
    EXPECT_EQ(handed, (QList<QuorLanguage> { QuorLanguage::fr, QuorLanguage::ja }));
    EXPECT_EQ(storedDuringSetter, (QList<QString> { "system", "ja" }));

    // Changed elsewhere: the flag follows on sync().
    QuorLanguage::setFollowSystem();
    // The picker keeps its own flag, so a change made through QuorLanguage directly shows only
    // after sync().
    picker.sync();
    EXPECT_TRUE(picker.isFollowingSystem());
    // No setter: the choice alone.
    picker.choose(QuorLanguage::it, {});
    EXPECT_EQ(QuorLanguage::current(), QuorLanguage::it);
}

TEST_F(LanguageFixture, StringDecodingNeverFails)
{
    struct Case
    {
        QJsonValue json;
        QuorLanguage expected;
    };
    // Decoding never fails: a string is trimmed and matched ignoring case, and anything that
    // resolves to no language, including System, an unknown name, a number and null, gives the
    // system language, fr here.
    const Case cases[] = {
        { QJsonValue(QStringLiteral("pt-BR")), QuorLanguage::ptBR },
        { QJsonValue(QStringLiteral("  zh-hant ")), QuorLanguage::zhHant },
        { QJsonValue(QStringLiteral("System")), QuorLanguage::fr },
        { QJsonValue(QStringLiteral("")), QuorLanguage::fr },
        { QJsonValue(QStringLiteral("klingon")), QuorLanguage::fr },
        { QJsonValue(12), QuorLanguage::fr },
        { QJsonValue(QJsonValue::Null), QuorLanguage::fr },
    };
    for (const auto &c : cases)
        EXPECT_EQ(QuorLanguage::fromJson(c.json), c.expected);
    // toJson() output must decode back to the same case for every one of the 37.
    for (QuorLanguage language : QuorLanguage::allCases())
        EXPECT_EQ(QuorLanguage::fromJson(language.toJson()), language);
}

TEST_F(LanguageFixture, QuorTextResolutionOrder)
{
    const QString en = QStringLiteral("Close");
    const QString tr = QStringLiteral("Kapat");
    // Without packs or overrides, en returns the English text and tr the Turkish text, unless that
    // is empty, when English is used.
    EXPECT_EQ(quorText(en, tr, QuorLanguage::en), en);
    EXPECT_EQ(quorText(en, tr, QuorLanguage::tr), tr);
    EXPECT_EQ(quorText(en, QString(), QuorLanguage::tr), en);
    // Without packs every other language shows English, with and without a fallback parent.
    EXPECT_EQ(quorText(en, tr, QuorLanguage::de), en);
    EXPECT_EQ(quorText(en, tr, QuorLanguage::ptPT), en);

    // Overrides go on the shared store, which is why TearDown clears the custom pack.
    QuorLocalizationStore::shared().replaceCustomOverrides({
        { QStringLiteral("Close"), QStringLiteral("Shut") },
        { QStringLiteral("close.key"), QStringLiteral("Shut by key") },
        { QStringLiteral("Empty"), QString() },
    });
    // An override keyed by the English text beats even the built-in English and Turkish texts.
    for (QuorLanguage language : { QuorLanguage::en, QuorLanguage::tr, QuorLanguage::de })
        EXPECT_EQ(quorText(en, tr, language), u"Shut");
    // With a key, an override under that key wins; a key with no override falls back to the
    // override for the English text.
    EXPECT_EQ(quorText(en, tr, QStringLiteral("close.key"), QuorLanguage::tr), u"Shut by key");
    EXPECT_EQ(quorText(en, tr, QStringLiteral("missing.key"), QuorLanguage::tr), u"Shut");
    // An empty override is absent.
    EXPECT_EQ(quorText(QStringLiteral("Empty"), QStringLiteral("Boş"), QuorLanguage::tr), u"Boş");
}

} // namespace
