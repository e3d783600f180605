/*
 * Exercises the localization store against pack files laid out in a temporary tree: which folders
 * are searched and in what order, how a compressed and a plain pack in one folder are chosen, how
 * broken, oversized or unreadable files are skipped without hiding the folders below them, and how
 * language fallback, empty texts, templates and custom overrides combine in resolve(). Packs are
 * built by small helpers that write JSON and wrap it in an uncompressed LZFSE block, or are read
 * from prepared fixtures. Catalogs are cached per language until reloadCatalogs() or a change of
 * registered folders, so tests write files before the first lookup or reload afterwards.
 */
#include "kit/localization/QuorLocalizationStore.h"

#include "CapturedWarnings.h"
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
    // Reads a prepared compressed fixture; a failed open is only a non-fatal expectation, so the
    // caller then gets an empty array and its own checks fail too.
    QFile file(QStringLiteral(SWIVRA_SHARED_DIR "/fixtures/lzfse/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

QByteArray packJson(const Texts &strings, const Texts &templates = {})
{
    // Encodes a full pack whose code is always de, whatever folder or file name it is written
    // under.
    return quorLocalizationPackToJson({ .code = QStringLiteral("de"), .strings = strings, .templates = templates });
}

QByteArray flatJson(const Texts &texts)
{
    // A bare object mapping English text to translation, the other file shape the store accepts
    // besides a full pack.
    QJsonObject object;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        object.insert(it.key(), it.value());
    return QJsonDocument(object).toJson();
}

// A valid LZFSE stream holding `data` in one uncompressed block.
QByteArray rawLzfse(const QByteArray &data)
{
    // The header is the bvx- magic, then the block's size as four little-endian bytes, then the
    // bytes themselves; bvx$ ends the stream. For the 18 bytes of Close = compressed the size
    // bytes are 12 00 00 00.
    QByteArray size(4, '\0');
    qToLittleEndian<quint32>(quint32(data.size()), size.data());
    return "bvx-" + size + data + "bvx$";
}

// A stream that inflates to more than a pack may be: the repetitive fixture's one block, again and again.
QByteArray lzfseBomb()
{
    const QByteArray repetitive = fixture(QStringLiteral("repetitive.lzfse"));
    // Drops the fixture's last four bytes, the end-of-stream marker, so the block can be repeated
    // back to back and a single marker added at the end.
    const QByteArray block = repetitive.first(repetitive.size() - 4);
    // The copy count grows with maximumBytes, so raising the limit keeps the stream beyond it.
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
        // The resource and development paths equal the resources and development fields below; the
        // two Calderra folders derive from the support directory, as the custom and sharedSuite
        // fields show.
        return { .applicationSupportDirectory = path(QStringLiteral("support")),
            .resourceDirectory = path(QStringLiteral("app/share/swivra/Localizations")),
            .developmentDirectory = path(QStringLiteral("source/kit/Resources/Localizations")) };
    }

    void write(const QString &file, const QByteArray &bytes) const
    {
        // Creates missing parent folders first. ASSERT in a void helper returns only from the
        // helper, so a failed open leaves the calling test running.
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }

    // Removed with its contents when the fixture is destroyed, so each test starts from an empty
    // tree.
    QTemporaryDir root;
    // registered becomes a search folder only when a test passes it to the store; the other four
    // are where the store looks on its own.
    const QString registered = path(QStringLiteral("registered"));
    const QString custom = path(QStringLiteral("support/Calderra/Localizations/Custom"));
    const QString resources = path(QStringLiteral("app/share/swivra/Localizations"));
    const QString sharedSuite = path(QStringLiteral("support/Calderra/Localizations"));
    const QString development = path(QStringLiteral("source/kit/Resources/Localizations"));
};

QString german(QuorLocalizationStore &store, const QString &en)
{
    // Looks up German with no key; the Turkish argument TR is never the answer for German, so a
    // result equal to en means nothing was found.
    return store.resolve(std::nullopt, en, QStringLiteral("TR"), QuorLanguage::de);
}

TEST_F(PackFolders, FolderPriority)
{
    // The expected search order: registered folders, custom packs, app resources, the shared suite
    // folder, then the development folder.
    const QStringList folders { registered, custom, resources, sharedSuite, development };
    for (int level = 0; level < folders.size(); ++level) {
        write(folders[level] + QStringLiteral("/de.json"),
            packJson({ { QStringLiteral("Level"), QStringLiteral("level %1").arg(level) },
                { QStringLiteral("Only %1").arg(level), QStringLiteral("nur %1").arg(level) } }));
    }
    // Level is in every pack and Only N only in folder N, so Level shows which folder wins and
    // each Only N shows that its own folder was read.
    QuorLocalizationStore store({ registered }, locations());
    EXPECT_EQ(store.candidateDirectories(), folders);

    // Take the top pack away one at a time: the next folder down wins, and each folder's own keys
    // stay available whatever is above it.
    for (int top = 0; top < folders.size(); ++top) {
        SCOPED_TRACE(folders[top].toStdString());
        // Reload first, because the previous round deleted a file and catalogs are cached. With
        // top = 2, Level gives level 2, Only 2 to Only 4 are translated, and Only 0 and Only 1
        // come back in English since their files are gone.
        store.reloadCatalogs();
        EXPECT_EQ(german(store, QStringLiteral("Level")), QStringLiteral("level %1").arg(top));
        for (int level = 0; level < folders.size(); ++level) {
            const QString only = QStringLiteral("Only %1").arg(level);
            EXPECT_EQ(german(store, only), level >= top ? QStringLiteral("nur %1").arg(level) : only);
        }
        QFile::remove(folders[top] + QStringLiteral("/de.json"));
    }
}

TEST_F(PackFolders, RegisteredFoldersComeFirstInReverseOrderOfRegistration)
{
    const QString early = path(QStringLiteral("early"));
    const QString late = path(QStringLiteral("late"));
    write(early + QStringLiteral("/de.json"), flatJson({ { QStringLiteral("Close"), QStringLiteral("early") } }));
    write(late + QStringLiteral("/de.json"), flatJson({ { QStringLiteral("Close"), QStringLiteral("late") } }));
    write(resources + QStringLiteral("/de.json"),
        flatJson({ { QStringLiteral("Close"), QStringLiteral("bundle") },
            { QStringLiteral("Open"), QStringLiteral("Öffnen") } }));

    QuorLocalizationStore store({}, locations());
    // With no registered folders the bundle resource pack answers.
    EXPECT_EQ(german(store, QStringLiteral("Close")), u"bundle");
    store.registerSearchDirectory(early);
    EXPECT_EQ(german(store, QStringLiteral("Close")), u"early"); // registering forgets the cached catalog
    store.registerSearchDirectory(late);
    // The trailing slash is normalised away, and re-registering does not move early to the front.
    store.registerSearchDirectory(early + u'/'); // already there: it keeps its place
    // Newest registration first: late, then early.
    EXPECT_EQ(store.extraSearchDirectories(), (QStringList { late, early }));
    EXPECT_EQ(german(store, QStringLiteral("Close")), u"late");
    // Keys missing from the registered packs still come from the resource pack, so folders merge
    // rather than replace one another.
    EXPECT_EQ(german(store, QStringLiteral("Open")), u"Öffnen");
    store.unregisterSearchDirectory(late);
    // Unregistering also drops the cache, and early answers again.
    EXPECT_EQ(german(store, QStringLiteral("Close")), u"early");
}

TEST_F(PackFolders, CompressedPackBeforePlainInOneFolder)
{
    const QByteArray plain = flatJson({ { QStringLiteral("Close"), QStringLiteral("plain") },
        { QStringLiteral("Plain only"), QStringLiteral("nur plain") } });
    struct Case
    {
        const char *name;
        std::optional<QByteArray> compressed;
        QString close;
        QString plainOnly;
    };
    // A usable compressed file replaces the plain one entirely, so Plain only stays English. A
    // compressed file that cannot be used, whether not LZFSE, truncated, not JSON inside or
    // holding no texts, is ignored and the plain file answers as if it were alone.
    const Case cases[] = {
        { "usable compressed pack", rawLzfse(packJson({ { QStringLiteral("Close"), QStringLiteral("compressed") } })),
            QStringLiteral("compressed"), QStringLiteral("Plain only") },
        { "compressed flat object", rawLzfse(flatJson({ { QStringLiteral("Close"), QStringLiteral("compressed") } })),
            QStringLiteral("compressed"), QStringLiteral("Plain only") },
        { "not LZFSE", QByteArray("{\"Close\": \"not compressed\"}"), QStringLiteral("plain"),
            QStringLiteral("nur plain") },
        { "cut short", fixture(QStringLiteral("pack-small.lzfse")).first(200), QStringLiteral("plain"),
            QStringLiteral("nur plain") },
        { "not JSON inside", rawLzfse("Close = compressed"), QStringLiteral("plain"), QStringLiteral("nur plain") },
        { "pack without texts", rawLzfse("{\"code\": \"de\", \"isRTL\": false}"), QStringLiteral("plain"),
            QStringLiteral("nur plain") },
        { "no compressed file", std::nullopt, QStringLiteral("plain"), QStringLiteral("nur plain") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared each round so one case's compressed file never carries into the next, notably
        // into the last case, which needs none.
        QFile::remove(registered + QStringLiteral("/de.json.lzfse"));
        if (c.compressed)
            write(registered + QStringLiteral("/de.json.lzfse"), *c.compressed);
        write(registered + QStringLiteral("/de.json"), plain);
        // A new store per case, so no catalog is cached across cases.
        QuorLocalizationStore store({ registered }, locations());
        EXPECT_EQ(german(store, QStringLiteral("Close")), c.close);
        EXPECT_EQ(german(store, QStringLiteral("Plain only")), c.plainOnly);
    }
}

TEST_F(PackFolders, CompressedFixturePackWithTemplates)
{
    // The small pack sits in a registered folder above the large one in resources, so both
    // contribute texts.
    write(registered + QStringLiteral("/de.json.lzfse"), fixture(QStringLiteral("pack-small.lzfse")));
    write(resources + QStringLiteral("/de.json.lzfse"), fixture(QStringLiteral("pack-large.lzfse")));
    QuorLocalizationStore store({ registered }, locations());
    struct Case
    {
        QString en;
        QString expected;
    };
    // Templates fill numbered placeholders and may reorder them, as the cats and dogs case shows;
    // a text with nothing before files selected stays English, and a text in neither pack returns
    // unchanged.
    const Case cases[] = {
        { QStringLiteral("Text 0"), QStringLiteral("alle öffnen Tastatur Anwendung") },
        { QStringLiteral("12 files selected"), QStringLiteral("12 Dateien ausgewählt") },
        { QStringLiteral(" files selected"), QStringLiteral(" files selected") },
        { QStringLiteral("Delete 3 of 10?"), QStringLiteral("3 von 10 löschen?") },
        { QStringLiteral("Pattern 4 cats and dogs"), QStringLiteral("Muster 4 dogs und cats") },
        { QStringLiteral("Not translated"), QStringLiteral("Not translated") },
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
        // Builds a case that writes the given bytes under the given name in the case's folder.
        return [this, name, bytes](const QString &folder) { write(folder + u'/' + name, bytes); };
    };
    // Each case makes one kind of bad de.json or de.json.lzfse; every one must be passed over
    // without error, leaving Close in English.
    const Case cases[] = {
        { "missing", [](const QString &) {} },
        { "a folder in its place", [](const QString &folder) { QDir().mkpath(folder + QStringLiteral("/de.json")); } },
        { "a named pipe",
            [](const QString &folder) {
                QDir().mkpath(folder);
                // The pipe has no writer; opening it for reading as a file could block, so the
                // store must pass it by.
                ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("/de.json")).constData(), 0600), 0);
            } },
        { "a dangling link",
            [](const QString &folder) {
                QDir().mkpath(folder);
                // The link points at a file that is never created.
                QFile::link(folder + QStringLiteral("/nowhere.json"), folder + QStringLiteral("/de.json"));
            } },
        { "badly compressed", file(QStringLiteral("de.json.lzfse"), "bvx2 not really") },
        { "malformed JSON", file(QStringLiteral("de.json"), "{\"Close\": ") },
        { "JSON array", file(QStringLiteral("de.json"), "[\"Close\", \"Schließen\"]") },
        { "texts that are not strings", file(QStringLiteral("de.json"), "{\"Close\": 5}") },
        { "pack strings that are not strings", file(QStringLiteral("de.json"), "{\"strings\": {\"Close\": null}}") },
        { "not UTF-8",
            file(QStringLiteral("de.json"),
                "{\"Close\": \"Schlie\xdf"
                "en\"}") },
        { "decompresses beyond the limit", file(QStringLiteral("de.json.lzfse"), lzfseBomb()) },
        { "larger than the limit",
            [this](const QString &folder) {
                write(folder + QStringLiteral("/de.json"),
                    flatJson({ { QStringLiteral("Close"), QStringLiteral("huge") } }));
                QFile huge(folder + QStringLiteral("/de.json"));
                // The file reports a size over the limit without that much data being written, so
                // the store must refuse it by size.
                ASSERT_TRUE(huge.resize(QuorLocalizationPackFile::maximumBytes + 1)); // sparse
            } },
    };
    // A good pack lower down, in the shared suite folder, shows that a broken file above it hides
    // nothing.
    write(
        sharedSuite + QStringLiteral("/de.json"), flatJson({ { QStringLiteral("Other"), QStringLiteral("Andere") } }));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder so leftovers of one case cannot affect another.
        const QString folder = path(QStringLiteral("broken/") + QString::fromLatin1(c.name));
        c.make(folder);
        QuorLocalizationStore store({ folder }, locations());
        EXPECT_EQ(german(store, QStringLiteral("Close")), u"Close");
        EXPECT_EQ(german(store, QStringLiteral("Other")), u"Andere"); // the folders below still count
    }
}

TEST_F(PackFolders, OversizedPacksAreRefusedAndLogged)
{
    // Well-formed packs, only far larger than any real one: they would take seconds and hundreds
    // of megabytes to load.
    QByteArray bigPack = "{\"strings\": {\"Close\": \"Schließen\"";
    // Adds entries until the text passes 3 MiB; the asserts below prove it parses as catalog
    // entries and exceeds maximumBytes, so size alone is why it is refused.
    for (int i = 0; bigPack.size() < 3 * 1024 * 1024; ++i)
        bigPack += ", \"Generated text number " + QByteArray::number(i) + "\": \"Erzeugter Text\"";
    bigPack += "}}";
    ASSERT_TRUE(QuorLocalizationPackFile::catalogEntries(bigPack));
    ASSERT_GT(bigPack.size(), QuorLocalizationPackFile::maximumBytes);
    struct Case
    {
        const char *name;
        QString file;
        QByteArray bytes;
    };
    const Case cases[] = {
        { "plain", QStringLiteral("de.json"), bigPack },
        { "compressed", QStringLiteral("de.json.lzfse"), rawLzfse(bigPack) },
    };
    write(
        sharedSuite + QStringLiteral("/de.json"), flatJson({ { QStringLiteral("Other"), QStringLiteral("Andere") } }));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = path(QStringLiteral("big/") + QString::fromLatin1(c.name));
        write(folder + u'/' + c.file, c.bytes);
        // Captures warnings from this logging category while the object lives; the refusal message
        // must name the full file path.
        CapturedWarnings warnings("quor.localization.packs");
        QuorLocalizationStore store({ folder }, locations());
        EXPECT_EQ(german(store, QStringLiteral("Close")), u"Close");
        EXPECT_EQ(german(store, QStringLiteral("Other")), u"Andere");
        EXPECT_TRUE(warnings.joined().contains(folder + u'/' + c.file + QStringLiteral(" refused")))
            << warnings.joined().toStdString();
    }
}

TEST_F(PackFolders, TemplatesPerPackAreBounded)
{
    // Every template has its own bucket (a character of its own first), so only the count per
    // pack bounds them; patterns sort in the order of that character.
    const auto start
        = [](qsizetype i) -> QString { return QString(QChar(char16_t(0x4E00 + i))) + QStringLiteral("x "); };
    Texts templates;
    // Fifty more than allowed, so exactly 50 should be refused.
    const qsizetype many = QuorLocalizationPackFile::maximumTemplates + 50;
    for (qsizetype i = 0; i < many; ++i)
        templates.insert(start(i) + QStringLiteral("{0}"), QStringLiteral("Ü%1 {0}").arg(i));
    write(registered + QStringLiteral("/de.json"),
        packJson({ { QStringLiteral("Close"), QStringLiteral("Schließen") } }, templates));
    CapturedWarnings warnings("quor.localization.packs");
    QuorLocalizationStore store({ registered }, locations());
    struct Case
    {
        QString en;
        QString expected;
    };
    // Ordered by the leading character, indices 0 to lastKept are kept and lastKept + 1 onward
    // dropped, so lastKept still translates and the next one comes back in English.
    const qsizetype lastKept = QuorLocalizationPackFile::maximumTemplates - 1;
    const Case cases[] = {
        { QStringLiteral("Close"), QStringLiteral("Schließen") },
        { start(0) + QStringLiteral("y"), QStringLiteral("Ü0 y") },
        { start(lastKept) + QStringLiteral("y"), QStringLiteral("Ü%1 y").arg(lastKept) },
        { start(lastKept + 1) + QStringLiteral("y"), start(lastKept + 1) + QStringLiteral("y") },
    };
    for (const auto &c : cases)
        EXPECT_EQ(german(store, c.en), c.expected) << c.en.toStdString();
    EXPECT_TRUE(warnings.joined().contains(QStringLiteral("50 of its %1 templates refused").arg(many)))
        << warnings.joined().toStdString();
}

TEST_F(PackFolders, UnreadablePackIsSkipped)
{
    // Permissions do not stop root from reading, so the chmod below would not make the file
    // unreadable.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop the superuser from reading";
    write(registered + QStringLiteral("/de.json"),
        flatJson({ { QStringLiteral("Close"), QStringLiteral("Schließen") } }));
    ::chmod(QFile::encodeName(registered + QStringLiteral("/de.json")).constData(), 0);
    QuorLocalizationStore store({ registered }, locations());
    // A well-formed pack that cannot be opened must give English rather than fail.
    EXPECT_EQ(german(store, QStringLiteral("Close")), u"Close");
}

TEST_F(PackFolders, FallbackParents)
{
    // pt-PT has its own Close and an empty Empty; everything else must come from its parent pt-BR.
    write(registered + QStringLiteral("/pt-PT.json"),
        flatJson(
            { { QStringLiteral("Close"), QStringLiteral("Fechar (PT)") }, { QStringLiteral("Empty"), QString() } }));
    write(registered + QStringLiteral("/pt-BR.json"),
        packJson({ { QStringLiteral("Close"), QStringLiteral("Fechar") },
                     { QStringLiteral("Cancel"), QStringLiteral("Cancelar") },
                     { QStringLiteral("Empty"), QStringLiteral("Vazio") } },
            { { QStringLiteral("{0} files selected"), QStringLiteral("{0} arquivos selecionados") } }));
    write(registered + QStringLiteral("/zh-Hans.json"),
        flatJson({ { QStringLiteral("Close"), QStringLiteral("关闭") } }));
    QuorLocalizationStore store({ registered }, locations());
    struct Case
    {
        QuorLanguage language;
        QString en;
        QString expected;
    };
    // For pt-PT: its own Close first, then pt-BR for Cancel, for Empty because an empty text
    // counts as missing, and for the template; a text in neither stays English. zh-Hant reads the
    // zh-Hans pack. German has no pack here, and Turkish returns the given Turkish text even with
    // packs present.
    const Case cases[] = {
        { QuorLanguage::ptPT, QStringLiteral("Close"), QStringLiteral("Fechar (PT)") },
        { QuorLanguage::ptPT, QStringLiteral("Cancel"), QStringLiteral("Cancelar") },
        { QuorLanguage::ptPT, QStringLiteral("Empty"), QStringLiteral("Vazio") },
        { QuorLanguage::ptPT, QStringLiteral("3 files selected"), QStringLiteral("3 arquivos selecionados") },
        { QuorLanguage::ptPT, QStringLiteral("Missing"), QStringLiteral("Missing") },
        { QuorLanguage::ptBR, QStringLiteral("Close"), QStringLiteral("Fechar") },
        { QuorLanguage::zhHant, QStringLiteral("Close"), QStringLiteral("关闭") },
        { QuorLanguage::zhHans, QStringLiteral("Close"), QStringLiteral("关闭") },
        { QuorLanguage::de, QStringLiteral("Close"), QStringLiteral("Close") },
        { QuorLanguage::tr, QStringLiteral("Close"), QStringLiteral("Kapat") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language.rawValue().toStdString() + ' ' + c.en.toStdString());
        EXPECT_EQ(store.resolve(std::nullopt, c.en, QStringLiteral("Kapat"), c.language), c.expected);
    }
    // A pt-BR text never falls back to pt-PT.
    EXPECT_EQ(store.resolve(std::nullopt, QStringLiteral("Only PT"), QString(), QuorLanguage::ptBR), u"Only PT");
}

TEST_F(PackFolders, EmptyTranslationsAreAbsentAtEveryLevel)
{
    // The registered pack leaves Close and the template empty; the shared suite pack below fills
    // both.
    write(registered + QStringLiteral("/de.json"),
        packJson({ { QStringLiteral("Close"), QString() }, { QStringLiteral("Open"), QStringLiteral("Öffnen") } },
            { { QStringLiteral("Delete {0}"), QString() } }));
    write(sharedSuite + QStringLiteral("/de.json"),
        packJson({ { QStringLiteral("Close"), QStringLiteral("Schließen") } },
            { { QStringLiteral("Delete {0}"), QStringLiteral("{0} löschen") } }));
    QuorLocalizationStore store({ registered }, locations());
    // Empty overrides, by text and by key, must count as absent too.
    store.replaceCustomOverrides({ { QStringLiteral("Open"), QString() }, { QStringLiteral("open.key"), QString() } });
    EXPECT_EQ(german(store, QStringLiteral("Close")), u"Schließen");
    EXPECT_EQ(german(store, QStringLiteral("Delete mail")), u"mail löschen");
    // The empty keyed override and the empty text override are both passed over, so the German
    // pack's Öffnen answers.
    EXPECT_EQ(store.resolve(QStringLiteral("open.key"), QStringLiteral("Open"), QStringLiteral("Aç"), QuorLanguage::de),
        u"Öffnen");
    // For Turkish the empty overrides are passed over as well, and the given Turkish text answers.
    EXPECT_EQ(store.resolve(QStringLiteral("open.key"), QStringLiteral("Open"), QStringLiteral("Aç"), QuorLanguage::tr),
        u"Aç");
}

TEST_F(PackFolders, CatalogsAreCachedUntilReloaded)
{
    write(registered + QStringLiteral("/de.json"), flatJson({ { QStringLiteral("Close"), QStringLiteral("first") } }));
    QuorLocalizationStore store({ registered }, locations());
    EXPECT_EQ(german(store, QStringLiteral("Close")), u"first");
    EXPECT_EQ(store.catalog(QuorLanguage::de), store.catalog(QuorLanguage::de));

    // A language without packs is searched once: its empty catalog is cached too.
    EXPECT_EQ(store.catalog(QuorLanguage::fr), LoadedLanguageCatalog::empty());
    write(registered + QStringLiteral("/de.json"), flatJson({ { QStringLiteral("Close"), QStringLiteral("second") } }));
    write(registered + QStringLiteral("/fr.json"), flatJson({ { QStringLiteral("Close"), QStringLiteral("Fermer") } }));
    // The files changed on disk, but both cached catalogs, the German one and the empty French
    // one, still answer.
    EXPECT_EQ(german(store, QStringLiteral("Close")), u"first");
    EXPECT_EQ(store.resolve(std::nullopt, QStringLiteral("Close"), QString(), QuorLanguage::fr), u"Close");

    // Only a reload reads the new files.
    store.reloadCatalogs();
    EXPECT_EQ(german(store, QStringLiteral("Close")), u"second");
    EXPECT_EQ(store.resolve(std::nullopt, QStringLiteral("Close"), QString(), QuorLanguage::fr), u"Fermer");

    // Preloading fills the cache; English and Turkish have no catalog to load.
    QFile::remove(registered + QStringLiteral("/fr.json"));
    store.reloadCatalogs();
    // Preloading now caches French as empty, so the fr.json written next is not seen.
    store.preloadIfNeeded(QuorLanguage::fr);
    write(registered + QStringLiteral("/fr.json"), flatJson({ { QStringLiteral("Close"), QStringLiteral("Fermer") } }));
    EXPECT_EQ(store.resolve(std::nullopt, QStringLiteral("Close"), QString(), QuorLanguage::fr), u"Close");
}

TEST_F(PackFolders, LoadJSONPack)
{
    const Texts before { { QStringLiteral("Close"), QStringLiteral("Shut") } };
    using Kind = QuorLocalizationPackError::Kind;
    struct Failure
    {
        const char *name;
        QString file;
        std::optional<QByteArray> bytes; // none: nothing is written
        Kind kind;
    };
    // Each failure must leave the overrides exactly as they were and report its kind, the path, a
    // non-empty reason and an English message naming the file. bomb.lzfse and bad.lzfse end in
    // .lzfse alone and are still treated as compressed.
    const Failure failures[] = {
        { "missing file", QStringLiteral("missing.json"), std::nullopt, Kind::fileRead },
        { "a folder", QStringLiteral("folder.json"), std::nullopt, Kind::fileRead },
        { "not LZFSE", QStringLiteral("bad.json.lzfse"), QByteArray("{\"Close\": \"Zu\"}"), Kind::lzfseDecompression },
        { "decompresses beyond the limit", QStringLiteral("bomb.lzfse"), lzfseBomb(), Kind::lzfseDecompression },
        { "malformed JSON", QStringLiteral("bad.json"), QByteArray("{\"Close\": "), Kind::jsonDecoding },
        { "compressed malformed JSON", QStringLiteral("bad.lzfse"), rawLzfse("{\"Close\": "), Kind::jsonDecoding },
        { "JSON array", QStringLiteral("array.json"), QByteArray("[]"), Kind::jsonDecoding },
        { "neither texts nor a pack", QStringLiteral("mixed.json"), QByteArray("{\"strings\": 5}"),
            Kind::jsonDecoding },
    };
    // Made here because the case list has no bytes for it; opening a folder as a file is a read
    // failure.
    QDir().mkpath(path(QStringLiteral("folder.json")));
    QuorLocalizationStore store({}, locations());
    for (const auto &c : failures) {
        SCOPED_TRACE(c.name);
        if (c.bytes)
            write(path(c.file), *c.bytes);
        // Resetting before every load means an unchanged result shows the failed load touched
        // nothing.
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
    // A successful load replaces all overrides: Close from before disappears, empty texts are kept
    // as loaded, a pack contributes its strings but not its templates, and the compressed
    // extension is recognised in any case.
    const Success successes[] = {
        { "flat texts replace, never merge", QStringLiteral("flat.json"),
            flatJson({ { QStringLiteral("Open"), QStringLiteral("Auf") }, { QStringLiteral("Blank"), QString() } }),
            { { QStringLiteral("Open"), QStringLiteral("Auf") }, { QStringLiteral("Blank"), QString() } } },
        { "a pack's strings, without its templates", QStringLiteral("pack.json"),
            packJson({ { QStringLiteral("Open"), QStringLiteral("Auf") } },
                { { QStringLiteral("Delete {0}"), QStringLiteral("{0} weg") } }),
            { { QStringLiteral("Open"), QStringLiteral("Auf") } } },
        { "compressed, extension in any case", QStringLiteral("pack.JSON.LZFSE"),
            rawLzfse(flatJson({ { QStringLiteral("Open"), QStringLiteral("Auf") } })),
            { { QStringLiteral("Open"), QStringLiteral("Auf") } } },
    };
    for (const auto &c : successes) {
        SCOPED_TRACE(c.name);
        write(path(c.file), c.bytes);
        store.replaceCustomOverrides(before);
        ASSERT_TRUE(store.loadJSONPack(path(c.file)));
        EXPECT_EQ(store.customOverrides(), c.expected);
    }
    // An override beats the Turkish text for Turkish; Close was dropped by the last load, so Kapat
    // comes back.
    EXPECT_EQ(store.resolve(std::nullopt, QStringLiteral("Open"), QStringLiteral("Aç"), QuorLanguage::tr), u"Auf");
    EXPECT_EQ(
        store.resolve(std::nullopt, QStringLiteral("Close"), QStringLiteral("Kapat"), QuorLanguage::tr), u"Kapat");
    store.clearCustomPack();
    EXPECT_TRUE(store.customOverrides().isEmpty());
}

TEST_F(PackFolders, ConcurrentLookupsWhileCatalogsAreDropped)
{
    write(registered + QStringLiteral("/de.json"),
        packJson({ { QStringLiteral("Close"), QStringLiteral("Schließen") } },
            { { QStringLiteral("Delete {0}"), QStringLiteral("{0} löschen") } }));
    QuorLocalizationStore store({ registered }, locations());
    // Atomic because three reader threads increment it.
    std::atomic<int> wrong = 0;
    std::vector<std::thread> readers;
    // Three readers look up a plain string and a template while the main thread keeps dropping
    // catalogs, both by reload and by re-registering a folder already present; every lookup must
    // still see the translation.
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([&store, &wrong] {
            for (int i = 0; i < 200; ++i) {
                if (german(store, QStringLiteral("Close")) != u"Schließen"
                    || german(store, QStringLiteral("Delete it")) != u"it löschen")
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
    const QuorLocalizationPack pack { .code = QStringLiteral("de"),
        .nativeName = QStringLiteral("Deutsch"),
        .englishName = QStringLiteral("German"),
        .isRTL = false,
        .strings = { { QStringLiteral("Close"), QStringLiteral("Schließen \"jetzt\"") } },
        .templates = { { QStringLiteral("{0} files"), QStringLiteral("{0} Dateien") } } };
    // The encoder must write keys in declaration order: code, nativeName, englishName, isRTL,
    // strings, templates.
    const QByteArray json = quorLocalizationPackToJson(pack);
    QList<qsizetype> positions;
    for (const char *key :
        { "\"code\"", "\"nativeName\"", "\"englishName\"", "\"isRTL\"", "\"strings\"", "\"templates\"" })
        positions.append(json.indexOf(key));
    // Sorted positions whose first is not negative means every key was found, since indexOf
    // returns -1 for a missing one.
    EXPECT_TRUE(std::is_sorted(positions.cbegin(), positions.cend()) && positions.first() >= 0) << json.toStdString();
    EXPECT_EQ(quorLocalizationPackFromJson(QJsonDocument::fromJson(json).object()), pack);

    struct Case
    {
        const char *json;
        bool decodes;
    };
    // Absent and null fields and unknown keys decode; a field of the wrong type, even a single
    // template value, makes the whole pack fail.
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
    // Both fixed folders lie under the generic data location, the custom one inside the shared
    // suite one.
    const QString support = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    EXPECT_EQ(QuorLocalizationStore::sharedSuiteLocalizationsDirectory(), support + u"/Calderra/Localizations");
    EXPECT_EQ(QuorLocalizationStore::customLanguagePacksDirectory(), support + u"/Calderra/Localizations/Custom");
    QuorLocalizationStore store;
    // A store built with no arguments searches these four in this order; registered folders would
    // come before all of them.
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
        // The shared store is process-wide: removing the folder and reloading keeps this test's
        // packs out of later lookups once the temporary tree is gone.
        QuorLocalizationStore::shared().unregisterSearchDirectory(registered);
        QuorLocalizationStore::shared().reloadCatalogs();
    }
};

TEST_F(SharedStorePacks, QuorTextUsesPacks)
{
    write(registered + QStringLiteral("/de.json.lzfse"), fixture(QStringLiteral("pack-small.lzfse")));
    write(registered + QStringLiteral("/pt-BR.json"),
        flatJson({ { QStringLiteral("Close"), QStringLiteral("Fechar") } }));
    // Registering drops cached catalogs, so quorText sees the packs just written.
    QuorLocalizationStore::shared().registerSearchDirectory(registered);
    EXPECT_EQ(quorText(QStringLiteral("Text 1"), QStringLiteral("Metin 1"), QuorLanguage::de),
        u"minimiert wechseln schließen versteckt");
    EXPECT_EQ(quorText(QStringLiteral("7 files selected"), QStringLiteral("7 dosya seçildi"), QuorLanguage::de),
        u"7 Dateien ausgewählt");
    EXPECT_EQ(quorText(QStringLiteral("Text 1"), QStringLiteral("Metin 1"), QuorLanguage::tr), u"Metin 1");
    EXPECT_EQ(quorText(QStringLiteral("Text 1"), QStringLiteral("Metin 1"), QuorLanguage::en), u"Text 1");
    // quorText follows pt-PT to the pt-BR pack.
    EXPECT_EQ(quorText(QStringLiteral("Close"), QStringLiteral("Kapat"), QuorLanguage::ptPT), u"Fechar");
    // Japanese has no pack here and no override is set, so even with a key the English text
    // returns.
    EXPECT_EQ(quorText(QStringLiteral("Close"), QStringLiteral("Kapat"), QStringLiteral("close.key"), QuorLanguage::ja),
        u"Close");
}

} // namespace
