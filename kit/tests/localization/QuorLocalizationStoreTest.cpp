#include "kit/localization/QuorLocalizationStore.h"

#include "kit/localization/QuorLocalizationPack.h"
#include "kit/localization/QuorLocalizationPackFile.h"
#include "kit/localization/QuorText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <atomic>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace swivra;

namespace {

using Texts = QHash<QString, QString>;

QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(SWIVRA_SHARED_DIR "/fixtures/lzfse/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

QByteArray packJson(const Texts &strings, const Texts &templates = {})
{
    return quorLocalizationPackToJson({ .code = u"de"_qs, .strings = strings, .templates = templates });
}

QByteArray flatJson(const Texts &texts)
{
    QJsonObject object;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        object.insert(it.key(), it.value());
    return QJsonDocument(object).toJson();
}

// A valid LZFSE stream holding `data` in one uncompressed block.
QByteArray rawLzfse(const QByteArray &data)
{
    QByteArray size(4, '\0');
    qToLittleEndian<quint32>(quint32(data.size()), size.data());
    return "bvx-" + size + data + "bvx$";
}

// A stream that inflates to more than a pack may be: the repetitive fixture's one block, again and again.
QByteArray lzfseBomb()
{
    const QByteArray repetitive = fixture(u"repetitive.lzfse"_qs);
    const QByteArray block = repetitive.first(repetitive.size() - 4);
    const qsizetype copies = QuorLocalizationPackFile::maximumBytes / 344000 + 1;
    return block.repeated(copies) + "bvx$";
}

// Pack folders in a temporary tree: a registered folder and the four fixed ones.
class PackFolders : public ::testing::Test
{
protected:
    QString path(const QString &relative) const { return root.path() + u'/' + relative; }

    QuorLocalizationLocations locations() const
    {
        return { .applicationSupportDirectory = path(u"support"_qs),
            .resourceDirectory = path(u"app/share/swivra/Localizations"_qs),
            .developmentDirectory = path(u"source/kit/Resources/Localizations"_qs) };
    }

    void write(const QString &file, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }

    QTemporaryDir root;
    const QString registered = path(u"registered"_qs);
    const QString custom = path(u"support/Calderra/Localizations/Custom"_qs);
    const QString resources = path(u"app/share/swivra/Localizations"_qs);
    const QString sharedSuite = path(u"support/Calderra/Localizations"_qs);
    const QString development = path(u"source/kit/Resources/Localizations"_qs);
};

QString german(QuorLocalizationStore &store, const QString &en)
{
    return store.resolve(std::nullopt, en, u"TR"_qs, QuorLanguage::de);
}

TEST_F(PackFolders, FolderPriority)
{
    const QStringList folders { registered, custom, resources, sharedSuite, development };
    for (int level = 0; level < folders.size(); ++level) {
        write(folders[level] + u"/de.json"_qs,
            packJson(
                { { u"Level"_qs, u"level %1"_qs.arg(level) }, { u"Only %1"_qs.arg(level), u"nur %1"_qs.arg(level) } }));
    }
    QuorLocalizationStore store({ registered }, locations());
    EXPECT_EQ(store.candidateDirectories(), folders);

    // Take the top pack away one at a time: the next folder down wins, and each folder's own keys
    // stay available whatever is above it.
    for (int top = 0; top < folders.size(); ++top) {
        SCOPED_TRACE(folders[top].toStdString());
        store.reloadCatalogs();
        EXPECT_EQ(german(store, u"Level"_qs), u"level %1"_qs.arg(top));
        for (int level = 0; level < folders.size(); ++level) {
            const QString only = u"Only %1"_qs.arg(level);
            EXPECT_EQ(german(store, only), level >= top ? u"nur %1"_qs.arg(level) : only);
        }
        QFile::remove(folders[top] + u"/de.json"_qs);
    }
}

TEST_F(PackFolders, RegisteredFoldersComeFirstInReverseOrderOfRegistration)
{
    const QString early = path(u"early"_qs);
    const QString late = path(u"late"_qs);
    write(early + u"/de.json"_qs, flatJson({ { u"Close"_qs, u"early"_qs } }));
    write(late + u"/de.json"_qs, flatJson({ { u"Close"_qs, u"late"_qs } }));
    write(resources + u"/de.json"_qs, flatJson({ { u"Close"_qs, u"bundle"_qs }, { u"Open"_qs, u"Öffnen"_qs } }));

    QuorLocalizationStore store({}, locations());
    EXPECT_EQ(german(store, u"Close"_qs), u"bundle");
    store.registerSearchDirectory(early);
    EXPECT_EQ(german(store, u"Close"_qs), u"early"); // registering forgets the cached catalog
    store.registerSearchDirectory(late);
    store.registerSearchDirectory(early + u'/'); // already there: it keeps its place
    EXPECT_EQ(store.extraSearchDirectories(), (QStringList { late, early }));
    EXPECT_EQ(german(store, u"Close"_qs), u"late");
    EXPECT_EQ(german(store, u"Open"_qs), u"Öffnen");
    store.unregisterSearchDirectory(late);
    EXPECT_EQ(german(store, u"Close"_qs), u"early");
}

TEST_F(PackFolders, CompressedPackBeforePlainInOneFolder)
{
    const QByteArray plain = flatJson({ { u"Close"_qs, u"plain"_qs }, { u"Plain only"_qs, u"nur plain"_qs } });
    struct Case
    {
        const char *name;
        std::optional<QByteArray> compressed;
        QString close;
        QString plainOnly;
    };
    const Case cases[] = {
        { "usable compressed pack", rawLzfse(packJson({ { u"Close"_qs, u"compressed"_qs } })), u"compressed"_qs,
            u"Plain only"_qs },
        { "compressed flat object", rawLzfse(flatJson({ { u"Close"_qs, u"compressed"_qs } })), u"compressed"_qs,
            u"Plain only"_qs },
        { "not LZFSE", QByteArray("{\"Close\": \"not compressed\"}"), u"plain"_qs, u"nur plain"_qs },
        { "cut short", fixture(u"pack-small.lzfse"_qs).first(200), u"plain"_qs, u"nur plain"_qs },
        { "not JSON inside", rawLzfse("Close = compressed"), u"plain"_qs, u"nur plain"_qs },
        { "pack without texts", rawLzfse("{\"code\": \"de\", \"isRTL\": false}"), u"plain"_qs, u"nur plain"_qs },
        { "no compressed file", std::nullopt, u"plain"_qs, u"nur plain"_qs },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(registered + u"/de.json.lzfse"_qs);
        if (c.compressed)
            write(registered + u"/de.json.lzfse"_qs, *c.compressed);
        write(registered + u"/de.json"_qs, plain);
        QuorLocalizationStore store({ registered }, locations());
        EXPECT_EQ(german(store, u"Close"_qs), c.close);
        EXPECT_EQ(german(store, u"Plain only"_qs), c.plainOnly);
    }
}

TEST_F(PackFolders, CompressedFixturePackWithTemplates)
{
    write(registered + u"/de.json.lzfse"_qs, fixture(u"pack-small.lzfse"_qs));
    write(resources + u"/de.json.lzfse"_qs, fixture(u"pack-large.lzfse"_qs));
    QuorLocalizationStore store({ registered }, locations());
    struct Case
    {
        QString en;
        QString expected;
    };
    const Case cases[] = {
        { u"Text 0"_qs, u"alle öffnen Tastatur Anwendung"_qs },
        { u"12 files selected"_qs, u"12 Dateien ausgewählt"_qs },
        { u" files selected"_qs, u" files selected"_qs },
        { u"Delete 3 of 10?"_qs, u"3 von 10 löschen?"_qs },
        { u"Pattern 4 cats and dogs"_qs, u"Muster 4 dogs und cats"_qs },
        { u"Not translated"_qs, u"Not translated"_qs },
    };
    for (const auto &c : cases)
        EXPECT_EQ(german(store, c.en), c.expected) << c.en.toStdString();
}

TEST_F(PackFolders, BrokenPacksAreSkipped)
{
    struct Case
    {
        const char *name;
        std::function<void(const QString &folder)> make;
    };
    const auto file = [this](const QString &name, const QByteArray &bytes) {
        return [this, name, bytes](const QString &folder) { write(folder + u'/' + name, bytes); };
    };
    const Case cases[] = {
        { "missing", [](const QString &) {} },
        { "a folder in its place", [](const QString &folder) { QDir().mkpath(folder + u"/de.json"_qs); } },
        { "a named pipe",
            [](const QString &folder) {
                QDir().mkpath(folder);
                ASSERT_EQ(::mkfifo(QFile::encodeName(folder + u"/de.json"_qs).constData(), 0600), 0);
            } },
        { "a dangling link",
            [](const QString &folder) {
                QDir().mkpath(folder);
                QFile::link(folder + u"/nowhere.json"_qs, folder + u"/de.json"_qs);
            } },
        { "badly compressed", file(u"de.json.lzfse"_qs, "bvx2 not really") },
        { "malformed JSON", file(u"de.json"_qs, "{\"Close\": ") },
        { "JSON array", file(u"de.json"_qs, "[\"Close\", \"Schließen\"]") },
        { "texts that are not strings", file(u"de.json"_qs, "{\"Close\": 5}") },
        { "pack strings that are not strings", file(u"de.json"_qs, "{\"strings\": {\"Close\": null}}") },
        { "not UTF-8",
            file(u"de.json"_qs,
                "{\"Close\": \"Schlie\xdf"
                "en\"}") },
        { "decompresses beyond the limit", file(u"de.json.lzfse"_qs, lzfseBomb()) },
        { "larger than the limit",
            [this](const QString &folder) {
                write(folder + u"/de.json"_qs, flatJson({ { u"Close"_qs, u"huge"_qs } }));
                QFile huge(folder + u"/de.json"_qs);
                ASSERT_TRUE(huge.resize(QuorLocalizationPackFile::maximumBytes + 1)); // sparse
            } },
    };
    write(sharedSuite + u"/de.json"_qs, flatJson({ { u"Other"_qs, u"Andere"_qs } }));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = path(u"broken/"_qs + QString::fromLatin1(c.name));
        c.make(folder);
        QuorLocalizationStore store({ folder }, locations());
        EXPECT_EQ(german(store, u"Close"_qs), u"Close");
        EXPECT_EQ(german(store, u"Other"_qs), u"Andere"); // the folders below still count
    }
}

TEST_F(PackFolders, UnreadablePackIsSkipped)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop the superuser from reading";
    write(registered + u"/de.json"_qs, flatJson({ { u"Close"_qs, u"Schließen"_qs } }));
    ::chmod(QFile::encodeName(registered + u"/de.json"_qs).constData(), 0);
    QuorLocalizationStore store({ registered }, locations());
    EXPECT_EQ(german(store, u"Close"_qs), u"Close");
}

TEST_F(PackFolders, FallbackParents)
{
    write(registered + u"/pt-PT.json"_qs, flatJson({ { u"Close"_qs, u"Fechar (PT)"_qs }, { u"Empty"_qs, QString() } }));
    write(registered + u"/pt-BR.json"_qs,
        packJson({ { u"Close"_qs, u"Fechar"_qs }, { u"Cancel"_qs, u"Cancelar"_qs }, { u"Empty"_qs, u"Vazio"_qs } },
            { { u"{0} files selected"_qs, u"{0} arquivos selecionados"_qs } }));
    write(registered + u"/zh-Hans.json"_qs, flatJson({ { u"Close"_qs, u"关闭"_qs } }));
    QuorLocalizationStore store({ registered }, locations());
    struct Case
    {
        QuorLanguage language;
        QString en;
        QString expected;
    };
    const Case cases[] = {
        { QuorLanguage::ptPT, u"Close"_qs, u"Fechar (PT)"_qs },
        { QuorLanguage::ptPT, u"Cancel"_qs, u"Cancelar"_qs },
        { QuorLanguage::ptPT, u"Empty"_qs, u"Vazio"_qs },
        { QuorLanguage::ptPT, u"3 files selected"_qs, u"3 arquivos selecionados"_qs },
        { QuorLanguage::ptPT, u"Missing"_qs, u"Missing"_qs },
        { QuorLanguage::ptBR, u"Close"_qs, u"Fechar"_qs },
        { QuorLanguage::zhHant, u"Close"_qs, u"关闭"_qs },
        { QuorLanguage::zhHans, u"Close"_qs, u"关闭"_qs },
        { QuorLanguage::de, u"Close"_qs, u"Close"_qs },
        { QuorLanguage::tr, u"Close"_qs, u"Kapat"_qs },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language.rawValue().toStdString() + ' ' + c.en.toStdString());
        EXPECT_EQ(store.resolve(std::nullopt, c.en, u"Kapat"_qs, c.language), c.expected);
    }
    // A pt-BR text never falls back to pt-PT.
    EXPECT_EQ(store.resolve(std::nullopt, u"Only PT"_qs, QString(), QuorLanguage::ptBR), u"Only PT");
}

TEST_F(PackFolders, EmptyTranslationsAreAbsentAtEveryLevel)
{
    write(registered + u"/de.json"_qs,
        packJson({ { u"Close"_qs, QString() }, { u"Open"_qs, u"Öffnen"_qs } }, { { u"Delete {0}"_qs, QString() } }));
    write(sharedSuite + u"/de.json"_qs,
        packJson({ { u"Close"_qs, u"Schließen"_qs } }, { { u"Delete {0}"_qs, u"{0} löschen"_qs } }));
    QuorLocalizationStore store({ registered }, locations());
    store.replaceCustomOverrides({ { u"Open"_qs, QString() }, { u"open.key"_qs, QString() } });
    EXPECT_EQ(german(store, u"Close"_qs), u"Schließen");
    EXPECT_EQ(german(store, u"Delete mail"_qs), u"mail löschen");
    EXPECT_EQ(store.resolve(u"open.key"_qs, u"Open"_qs, u"Aç"_qs, QuorLanguage::de), u"Öffnen");
    EXPECT_EQ(store.resolve(u"open.key"_qs, u"Open"_qs, u"Aç"_qs, QuorLanguage::tr), u"Aç");
}

TEST_F(PackFolders, CatalogsAreCachedUntilReloaded)
{
    write(registered + u"/de.json"_qs, flatJson({ { u"Close"_qs, u"first"_qs } }));
    QuorLocalizationStore store({ registered }, locations());
    EXPECT_EQ(german(store, u"Close"_qs), u"first");
    EXPECT_EQ(store.catalog(QuorLanguage::de), store.catalog(QuorLanguage::de));

    // A language without packs is searched once: its empty catalog is cached too.
    EXPECT_EQ(store.catalog(QuorLanguage::fr), LoadedLanguageCatalog::empty());
    write(registered + u"/de.json"_qs, flatJson({ { u"Close"_qs, u"second"_qs } }));
    write(registered + u"/fr.json"_qs, flatJson({ { u"Close"_qs, u"Fermer"_qs } }));
    EXPECT_EQ(german(store, u"Close"_qs), u"first");
    EXPECT_EQ(store.resolve(std::nullopt, u"Close"_qs, QString(), QuorLanguage::fr), u"Close");

    store.reloadCatalogs();
    EXPECT_EQ(german(store, u"Close"_qs), u"second");
    EXPECT_EQ(store.resolve(std::nullopt, u"Close"_qs, QString(), QuorLanguage::fr), u"Fermer");

    // Preloading fills the cache; English and Turkish have no catalog to load.
    QFile::remove(registered + u"/fr.json"_qs);
    store.reloadCatalogs();
    store.preloadIfNeeded(QuorLanguage::fr);
    write(registered + u"/fr.json"_qs, flatJson({ { u"Close"_qs, u"Fermer"_qs } }));
    EXPECT_EQ(store.resolve(std::nullopt, u"Close"_qs, QString(), QuorLanguage::fr), u"Close");
}

TEST_F(PackFolders, LoadJSONPack)
{
    const Texts before { { u"Close"_qs, u"Shut"_qs } };
    using Kind = QuorLocalizationPackError::Kind;
    struct Failure
    {
        const char *name;
        QString file;
        std::optional<QByteArray> bytes; // none: nothing is written
        Kind kind;
    };
    const Failure failures[] = {
        { "missing file", u"missing.json"_qs, std::nullopt, Kind::fileRead },
        { "a folder", u"folder.json"_qs, std::nullopt, Kind::fileRead },
        { "not LZFSE", u"bad.json.lzfse"_qs, QByteArray("{\"Close\": \"Zu\"}"), Kind::lzfseDecompression },
        { "decompresses beyond the limit", u"bomb.lzfse"_qs, lzfseBomb(), Kind::lzfseDecompression },
        { "malformed JSON", u"bad.json"_qs, QByteArray("{\"Close\": "), Kind::jsonDecoding },
        { "compressed malformed JSON", u"bad.lzfse"_qs, rawLzfse("{\"Close\": "), Kind::jsonDecoding },
        { "JSON array", u"array.json"_qs, QByteArray("[]"), Kind::jsonDecoding },
        { "neither texts nor a pack", u"mixed.json"_qs, QByteArray("{\"strings\": 5}"), Kind::jsonDecoding },
    };
    QDir().mkpath(path(u"folder.json"_qs));
    QuorLocalizationStore store({}, locations());
    for (const auto &c : failures) {
        SCOPED_TRACE(c.name);
        if (c.bytes)
            write(path(c.file), *c.bytes);
        store.replaceCustomOverrides(before);
        const auto loaded = store.loadJSONPack(path(c.file));
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error().kind, c.kind);
        EXPECT_EQ(loaded.error().path, path(c.file));
        EXPECT_FALSE(loaded.error().reason.isEmpty());
        EXPECT_TRUE(loaded.error().message(QuorLanguage::en).contains(QFileInfo(c.file).fileName()));
        EXPECT_EQ(store.customOverrides(), before);
    }

    struct Success
    {
        const char *name;
        QString file;
        QByteArray bytes;
        Texts expected;
    };
    const Success successes[] = {
        { "flat texts replace, never merge", u"flat.json"_qs,
            flatJson({ { u"Open"_qs, u"Auf"_qs }, { u"Blank"_qs, QString() } }),
            { { u"Open"_qs, u"Auf"_qs }, { u"Blank"_qs, QString() } } },
        { "a pack's strings, without its templates", u"pack.json"_qs,
            packJson({ { u"Open"_qs, u"Auf"_qs } }, { { u"Delete {0}"_qs, u"{0} weg"_qs } }),
            { { u"Open"_qs, u"Auf"_qs } } },
        { "compressed, extension in any case", u"pack.JSON.LZFSE"_qs, rawLzfse(flatJson({ { u"Open"_qs, u"Auf"_qs } })),
            { { u"Open"_qs, u"Auf"_qs } } },
    };
    for (const auto &c : successes) {
        SCOPED_TRACE(c.name);
        write(path(c.file), c.bytes);
        store.replaceCustomOverrides(before);
        ASSERT_TRUE(store.loadJSONPack(path(c.file)));
        EXPECT_EQ(store.customOverrides(), c.expected);
    }
    EXPECT_EQ(store.resolve(std::nullopt, u"Open"_qs, u"Aç"_qs, QuorLanguage::tr), u"Auf");
    EXPECT_EQ(store.resolve(std::nullopt, u"Close"_qs, u"Kapat"_qs, QuorLanguage::tr), u"Kapat");
    store.clearCustomPack();
    EXPECT_TRUE(store.customOverrides().isEmpty());
}

TEST_F(PackFolders, ConcurrentLookupsWhileCatalogsAreDropped)
{
    write(registered + u"/de.json"_qs,
        packJson({ { u"Close"_qs, u"Schließen"_qs } }, { { u"Delete {0}"_qs, u"{0} löschen"_qs } }));
    QuorLocalizationStore store({ registered }, locations());
    std::atomic<int> wrong = 0;
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([&store, &wrong] {
            for (int i = 0; i < 200; ++i) {
                if (german(store, u"Close"_qs) != u"Schließen" || german(store, u"Delete it"_qs) != u"it löschen")
                    ++wrong;
            }
        });
    }
    for (int i = 0; i < 50; ++i) {
        store.reloadCatalogs();
        store.registerSearchDirectory(registered);
    }
    for (auto &reader : readers)
        reader.join();
    EXPECT_EQ(wrong, 0);
}

TEST(QuorLocalizationPack, Coding)
{
    const QuorLocalizationPack pack { .code = u"de"_qs,
        .nativeName = u"Deutsch"_qs,
        .englishName = u"German"_qs,
        .isRTL = false,
        .strings = { { u"Close"_qs, u"Schließen \"jetzt\""_qs } },
        .templates = { { u"{0} files"_qs, u"{0} Dateien"_qs } } };
    const QByteArray json = quorLocalizationPackToJson(pack);
    QList<qsizetype> positions;
    for (const char *key :
        { "\"code\"", "\"nativeName\"", "\"englishName\"", "\"isRTL\"", "\"strings\"", "\"templates\"" })
        positions.append(json.indexOf(key));
    EXPECT_TRUE(std::is_sorted(positions.cbegin(), positions.cend()) && positions.first() >= 0) << json.toStdString();
    EXPECT_EQ(quorLocalizationPackFromJson(QJsonDocument::fromJson(json).object()), pack);

    struct Case
    {
        const char *json;
        bool decodes;
    };
    const Case cases[] = {
        { "{}", true },
        { "{\"code\": null, \"strings\": null, \"extra\": [1, 2]}", true },
        { "{\"isRTL\": true, \"strings\": {\"a\": \"b\"}}", true },
        { "{\"code\": 5}", false },
        { "{\"isRTL\": \"yes\"}", false },
        { "{\"strings\": [\"a\"]}", false },
        { "{\"templates\": {\"{0} a\": 1}}", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(quorLocalizationPackFromJson(QJsonDocument::fromJson(c.json).object()).has_value(), c.decodes)
            << c.json;
}

TEST(QuorLocalizationStoreLocations, PlatformFolders)
{
    const QString support = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    EXPECT_EQ(QuorLocalizationStore::sharedSuiteLocalizationsDirectory(), support + u"/Calderra/Localizations");
    EXPECT_EQ(QuorLocalizationStore::customLanguagePacksDirectory(), support + u"/Calderra/Localizations/Custom");
    QuorLocalizationStore store;
    EXPECT_EQ(store.candidateDirectories(),
        (QStringList { QuorLocalizationStore::customLanguagePacksDirectory(),
            QDir::cleanPath(QCoreApplication::applicationDirPath() + u"/../share/swivra/Localizations"),
            QuorLocalizationStore::sharedSuiteLocalizationsDirectory(),
            QStringLiteral(SWIVRA_SOURCE_DIR "/kit/Resources/Localizations") }));
}

// quorText() itself, through the shared store, which is left as it was found.
class SharedStorePacks : public PackFolders
{
protected:
    void TearDown() override
    {
        QuorLocalizationStore::shared().unregisterSearchDirectory(registered);
        QuorLocalizationStore::shared().reloadCatalogs();
    }
};

TEST_F(SharedStorePacks, QuorTextUsesPacks)
{
    write(registered + u"/de.json.lzfse"_qs, fixture(u"pack-small.lzfse"_qs));
    write(registered + u"/pt-BR.json"_qs, flatJson({ { u"Close"_qs, u"Fechar"_qs } }));
    QuorLocalizationStore::shared().registerSearchDirectory(registered);
    EXPECT_EQ(quorText(u"Text 1"_qs, u"Metin 1"_qs, QuorLanguage::de), u"minimiert wechseln schließen versteckt");
    EXPECT_EQ(quorText(u"7 files selected"_qs, u"7 dosya seçildi"_qs, QuorLanguage::de), u"7 Dateien ausgewählt");
    EXPECT_EQ(quorText(u"Text 1"_qs, u"Metin 1"_qs, QuorLanguage::tr), u"Metin 1");
    EXPECT_EQ(quorText(u"Text 1"_qs, u"Metin 1"_qs, QuorLanguage::en), u"Text 1");
    EXPECT_EQ(quorText(u"Close"_qs, u"Kapat"_qs, QuorLanguage::ptPT), u"Fechar");
    EXPECT_EQ(quorText(u"Close"_qs, u"Kapat"_qs, u"close.key"_qs, QuorLanguage::ja), u"Close");
}

} // namespace
