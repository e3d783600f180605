/*
 * Tests the feedback service's pure helpers and its request preparation: kind and error texts in
 * English and Turkish, base-address resolution, the web feedback page address, image sniffing,
 * pasteboard screenshots, the multipart body, validation order, headers, and the reading of server
 * replies. FeedbackFixture installs empty in-memory user defaults and clears the base-address
 * environment variable before each test, then restores both, so address resolution sees only what
 * a test sets. Tests that install a desktop services or pasteboard object put the previous one
 * back before their last check.
 */
#include "kit/feedback/QuorFeedbackService.h"

#include "kit/foundation/MemoryUserDefaults.h"
#include "kit/foundation/QuorStandardDefaults.h"
#include "kit/foundation/QuorStandardDesktopServices.h"
#include "kit/foundation/QuorStandardPasteboard.h"
#include "testing/FakeDesktopServices.h"
#include "testing/FakePasteboard.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QRegularExpression>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace swivra;

namespace {

// Fresh user defaults and no base address in the environment for every test.
class FeedbackFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // install returns the defaults it replaces, kept so TearDown can put them back.
        previousDefaults = QuorStandardDefaults::install(defaults);
        // Both the value and whether it was set are saved, so TearDown can restore an unset
        // variable as unset rather than as empty.
        savedEnvironment = qgetenv(variable);
        hadEnvironment = qEnvironmentVariableIsSet(variable);
        qunsetenv(variable);
    }
    void TearDown() override
    {
        QuorStandardDefaults::install(previousDefaults);
        if (hadEnvironment)
            qputenv(variable, savedEnvironment);
        else
            qunsetenv(variable);
    }

    // The environment variable that base-address resolution reads; the resolution test sets or
    // clears it per row.
    static constexpr const char *variable = "CALDERRA_FEEDBACK_BASE_URL";
    std::shared_ptr<MemoryUserDefaults> defaults = std::make_shared<MemoryUserDefaults>();
    std::shared_ptr<UserDefaults> previousDefaults;
    QByteArray savedEnvironment;
    bool hadEnvironment = false;
};

// Table-driven: the order of quorFeedbackKindAllCases must match the table's order, and each kind
// must round-trip through its raw value and carry its symbol name and both titles.
TEST(QuorFeedbackKind, CasesInOrderWithTheirData)
{
    struct Case
    {
        QuorFeedbackKind kind;
        const char *raw;
        const char *symbol;
        const char *en;
        const char *tr;
    };
    const Case cases[] = {
        { QuorFeedbackKind::bug, "bug", "ladybug.fill", "Bug Report", "Hata Bildirimi" },
        { QuorFeedbackKind::feature, "feature", "sparkles", "Feature & Improvement", "Özellik & İyileştirme" },
        { QuorFeedbackKind::newApp, "new_app", "lightbulb.fill", "New App Idea", "Yeni Program Fikri" },
        { QuorFeedbackKind::general, "general", "bubble.left.and.bubble.right.fill", "General Feedback",
            "Genel Görüş" },
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        EXPECT_EQ(quorFeedbackKindAllCases[i], c.kind);
        EXPECT_EQ(rawValue(c.kind), QString::fromUtf8(c.raw));
        EXPECT_EQ(quorFeedbackKindFromRawValue(QString::fromUtf8(c.raw)), c.kind);
        EXPECT_EQ(symbolName(c.kind), QString::fromUtf8(c.symbol));
        EXPECT_EQ(title(c.kind, QuorLanguage::en), QString::fromUtf8(c.en));
        EXPECT_EQ(title(c.kind, QuorLanguage::tr), QString::fromUtf8(c.tr));
    }
    // The raw value of newApp is "new_app", so the enumerator's own spelling is not accepted.
    EXPECT_EQ(quorFeedbackKindFromRawValue(u"newApp"), std::nullopt);
}

TEST(QuorFeedbackError, TextsInEnglishAndTurkish)
{
    const QString host = QuorFeedbackService::serviceHost();
    ASSERT_FALSE(host.isEmpty());
    struct Case
    {
        QuorFeedbackError error;
        QString en;
        QString tr;
    };
    // tooMany, tooLarge and tooLong put their number into the sentence, rejected shows the
    // server's text unchanged in both languages, and the network error names the service host
    // along with the underlying reason.
    const Case cases[] = {
        { QuorFeedbackError::tooMany(5), "You can attach up to 5 screenshots.",
            "En fazla 5 ekran görüntüsü ekleyebilirsiniz." },
        { QuorFeedbackError::tooLarge(5), "Each screenshot must be smaller than 5 MB.",
            "Her ekran görüntüsü en fazla 5 MB olabilir." },
        { QuorFeedbackError::rejected("Blocked"), "Blocked", "Blocked" },
        { QuorFeedbackError::network("Connection refused"),
            "Could not reach " + host
                + " (Connection refused). You can open the feedback page in your browser instead.",
            host + " adresine ulaşılamadı (Connection refused). Dilerseniz tarayıcıdan göndermeyi deneyebilirsiniz." },
        { QuorFeedbackError::of(QuorFeedbackError::invalidEndpoint), "Feedback server address could not be resolved.",
            "Geri bildirim sunucu adresi çözümlenemedi." },
        { QuorFeedbackError::of(QuorFeedbackError::invalidEmail), "Please enter a valid email address.",
            "Lütfen geçerli bir e-posta adresi girin." },
        { QuorFeedbackError::of(QuorFeedbackError::messageTooShort),
            "Please write a bit more detail (at least 10 characters).",
            "Lütfen en az 10 karakterlik kısa bir açıklama yazın." },
        { QuorFeedbackError::tooLong(20000), "Please shorten the details to at most 20000 characters.",
            "Lütfen açıklamayı en fazla 20000 karaktere kısaltın." },
        { QuorFeedbackError::notImage("notes.txt"), "“notes.txt” is not a PNG, JPEG, WebP or GIF image.",
            "“notes.txt” bir PNG, JPEG, WebP veya GIF görseli değil." },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.error.localizedDescription(QuorLanguage::en), c.en);
        EXPECT_EQ(c.error.localizedDescription(QuorLanguage::tr), c.tr);
    }
}

TEST_F(FeedbackFixture, BaseAddressComesFromOverrideEnvironmentDefaultsThenTheBuiltIn)
{
    struct Case
    {
        const char *name;
        std::optional<QString> override;
        std::optional<QByteArray> environment;
        std::optional<QVariant> stored;
        QString expected;
    };
    const QString builtIn = QuorFeedbackService::defaultBaseURL;
    const Case cases[] = {
        { "override trimmed", " https://o.example/ \n", "https://env.example", "https://def.example",
            "https://o.example" },
        { "blank override", "  \t", "https://env.example/", "https://def.example", "https://env.example" },
        { "slashes only", "///", "https://env.example", {}, "https://env.example" },
        { "empty environment", {}, "", "https://def.example//", "https://def.example" },
        { "blank environment", {}, "   ", "https://def.example", "https://def.example" },
        { "plain http allowed", {}, "http://127.0.0.1:8080", {}, "http://127.0.0.1:8080" },
        { "file scheme skipped", {}, "file:///etc", "https://def.example", "https://def.example" },
        { "custom scheme skipped", {}, "calc://run", {}, builtIn },
        { "no host skipped", {}, "https://", {}, builtIn },
        { "javascript skipped", {}, {}, "javascript:alert(1)", builtIn },
        { "non-string default", {}, {}, QVariant(42), builtIn },
        { "nothing set", {}, {}, {}, builtIn },
    };
    // Environment and defaults are set or cleared for every row, so no row sees the values left by
    // the one before.
    for (const Case &c : cases) {
        if (c.environment)
            qputenv(variable, *c.environment);
        else
            qunsetenv(variable);
        if (c.stored)
            defaults->setValue(QuorFeedbackService::baseURLDefaultsKey, *c.stored);
        else
            defaults->removeValue(QuorFeedbackService::baseURLDefaultsKey);
        EXPECT_EQ(QuorFeedbackService::resolvedBaseURL(c.override), c.expected) << c.name;
    }
    // The built-in address itself must be https and carry no trailing slash, like every resolved
    // value.
    EXPECT_TRUE(builtIn.startsWith(u"https://"));
    EXPECT_FALSE(builtIn.endsWith(u'/'));
}

TEST(QuorFeedbackService, NormalizedAppSlug)
{
    struct Case
    {
        const char *name;
        const char *expected;
    };
    // Expected slugs keep lower-cased letters and digits of any script and drop spaces and
    // punctuation; a name with no letters or digits gives an empty slug.
    const Case cases[] = {
        { "Swivra", "swivra" },
        { "My App 2!", "myapp2" },
        { "Çalışkan Ağaç", "çalışkanağaç" },
        { "Cafe\xcc\x81 Noir",
            "café"
            "noir" },
        { "日本 App", "日本app" },
        { "?!. -", "" },
        { "", "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(QuorFeedbackService::normalizedAppSlug(QString::fromUtf8(c.name)), QString::fromUtf8(c.expected))
            << c.name;
}

TEST(QuorFeedbackService, OperatingSystemDescription)
{
    struct Case
    {
        const char *osRelease;
        const char *expected;
    };
    // The expected descriptions use NAME and VERSION_ID, not PRETTY_NAME; values may be in double
    // or single quotes, backslash-escaped quotes are unescaped, comment lines are skipped, a
    // missing VERSION_ID leaves the name alone, an empty file gives "Linux", and the architecture
    // is always appended in parentheses.
    const Case cases[] = {
        { "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n",
            "Debian GNU/Linux 12 (x86_64)" },
        { "NAME=Fedora\nVERSION_ID=40\n", "Fedora 40 (x86_64)" },
        { "NAME='Arch Linux'\nBUILD_ID=rolling\n", "Arch Linux (x86_64)" },
        { "# comment\nNAME=\"Quote \\\"d\\\" OS\"\nVERSION_ID=\"1.2\"", "Quote \"d\" OS 1.2 (x86_64)" },
        { "", "Linux (x86_64)" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(QuorFeedbackService::osDescription(QByteArray(c.osRelease), "x86_64"), QString::fromUtf8(c.expected));

    // The live description depends on the machine, so only its architecture suffix is checked.
    const QString current = QuorFeedbackService::currentOSDescription();
    EXPECT_TRUE(current.endsWith(u" (" + QSysInfo::currentCpuArchitecture() + u')')) << qPrintable(current);
}

TEST(QuorFeedbackService, CurrentAppNamePrefersTheDisplayName)
{
    struct Case
    {
        QVariantMap info;
        QString expected;
    };
    const QString processName = QCoreApplication::applicationName();
    ASSERT_FALSE(processName.isEmpty());
    // The display name is preferred over the bundle name, each trimmed; a blank or non-string
    // value is passed over, and with neither the process's application name is expected, never the
    // "Fallback" argument.
    const Case cases[] = {
        { { { "CFBundleDisplayName", " Shown " }, { "CFBundleName", "Name" } }, "Shown" },
        { { { "CFBundleDisplayName", "  " }, { "CFBundleName", " Name\n" } }, "Name" },
        { { { "CFBundleDisplayName", 3 } }, processName },
        { {}, processName },
    };
    for (const Case &c : cases)
        EXPECT_EQ(QuorFeedbackService::resolvedCurrentAppName(QuorBundle(c.info), "Fallback"), c.expected);
    EXPECT_EQ(QuorFeedbackService::resolvedCurrentAppName(QuorBundle::main(), "Fallback"), u"Swivra");
}

TEST_F(FeedbackFixture, WebFeedbackPageUrl)
{
    QuorFeedbackService::PageOptions options {
        .appName = "Swivra",
        .version = { "1.4.2+7", "57" },
        .kind = QuorFeedbackKind::newApp,
        .language = QuorLanguage::ptBR,
        .baseURL = "https://site.example/",
    };
    const auto url = QuorFeedbackService::webFeedbackURL(options);
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->scheme(), u"https");
    EXPECT_EQ(url->host(), u"site.example");
    // The language picks the path: ptBR becomes the segment "pt-BR", and tr below gets a localized
    // page name.
    EXPECT_EQ(url->path(), u"/pt-BR/feedback");
    const QUrlQuery query(*url);
    QStringList keys;
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
        keys.append(key);
    // Query items are expected in exactly this order.
    EXPECT_EQ(keys, (QStringList { "type", "source", "os", "app", "version" }));
    EXPECT_EQ(query.queryItemValue("type"), u"new_app");
    EXPECT_EQ(query.queryItemValue("source"), u"desktop_app");
    EXPECT_EQ(query.queryItemValue("os", QUrl::FullyDecoded), QuorFeedbackService::currentOSDescription());
    // app carries the slug of the app name, not the name as given.
    EXPECT_EQ(query.queryItemValue("app"), u"swivra");
    // A "+" must reach the server as a plus, not as a space.
    EXPECT_TRUE(url->toEncoded().contains("version=1.4.2%2B7")) << url->toEncoded().toStdString();

    // A name whose slug is empty and an empty version leave the app and version items out instead
    // of sending them empty.
    options.language = QuorLanguage::tr;
    options.appName = "!!!";
    options.version = {};
    const auto turkish = QuorFeedbackService::webFeedbackURL(options);
    ASSERT_TRUE(turkish.has_value());
    EXPECT_EQ(turkish->path(), u"/tr/geri-bildirim");
    EXPECT_FALSE(QUrlQuery(*turkish).hasQueryItem("app"));
    EXPECT_FALSE(QUrlQuery(*turkish).hasQueryItem("version"));

    options.language = QuorLanguage::de;
    // With no base address the built-in one is used, since the fixture left the environment and
    // defaults empty.
    options.baseURL = std::nullopt;
    EXPECT_EQ(QuorFeedbackService::webFeedbackURL(options)->toString(QUrl::RemoveQuery),
        QuorFeedbackService::defaultBaseURL + "/de/feedback");

    // An unusable explicit base address makes the whole page address absent; it does not fall back
    // to the built-in one.
    for (const char *unusable : { "not a url at all", "file:///tmp", "mailto:x@y.z", "https://" }) {
        options.baseURL = QString::fromLatin1(unusable);
        EXPECT_EQ(QuorFeedbackService::webFeedbackURL(options), std::nullopt) << unusable;
    }
}

TEST_F(FeedbackFixture, OpenInBrowserOpensThePageOrNothing)
{
    FakeDesktopServices desktop;
    QuorFeedbackService::PageOptions options { .appName = "Swivra", .language = QuorLanguage::en };
    EXPECT_TRUE(QuorFeedbackService::openInBrowser(options, desktop));
    options.baseURL = "file:///etc";
    // When no address can be built, openInBrowser returns false without asking the desktop, so
    // only the first page was opened.
    EXPECT_FALSE(QuorFeedbackService::openInBrowser(options, desktop));
    ASSERT_EQ(desktop.openedURLs.size(), 1);
    EXPECT_EQ(desktop.openedURLs[0].path(), u"/en/feedback");
    // A desktop with no browser registered takes nothing, and says so.
    desktop.accepts = false;
    options.baseURL = std::nullopt;
    EXPECT_FALSE(QuorFeedbackService::openInBrowser(options, desktop));
    // The refused address is still expected to be recorded, so the count rises to two while the
    // call reports false.
    EXPECT_EQ(desktop.openedURLs.size(), 2);

    // The overload without a desktop uses the installed standard services; the previous ones are
    // reinstalled right after the call so later tests get them back.
    auto installed = std::make_shared<FakeDesktopServices>();
    const auto previous = QuorStandardDesktopServices::install(installed);
    options.baseURL = std::nullopt;
    QuorFeedbackService::openInBrowser(options);
    QuorStandardDesktopServices::install(previous);
    EXPECT_EQ(installed->openedURLs.size(), 1);
}

// A 3 by 2 image with one blue pixel among red ones, so a round trip that lost, moved or
// recoloured pixels would not compare equal.
QImage testImage()
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    image.setPixelColor(1, 1, Qt::blue);
    return image;
}

TEST(QuorFeedbackService, ImageTypesComeFromTheContent)
{
    struct Case
    {
        const char *name;
        QByteArray data;
        std::optional<QString> expected;
    };
    QByteArray pngData;
    QBuffer buffer(&pngData);
    buffer.open(QIODevice::WriteOnly);
    testImage().save(&buffer, "PNG");
    // The type is judged from the leading bytes alone: a RIFF container counts as WebP only when
    // its form type is WEBP, and text, PDF, executable or empty data give nullopt.
    const Case cases[] = {
        { "a real PNG", pngData, "image/png" },
        { "JPEG", QByteArray("\xff\xd8\xff\xe0\0\x10JFIF\0", 11) + "rest", "image/jpeg" },
        { "GIF87a", "GIF87a....", "image/gif" },
        { "GIF89a", "GIF89a....", "image/gif" },
        { "WebP", QByteArray("RIFF\x24\0\0\0WEBPVP8 ", 16) + "rest", "image/webp" },
        { "a RIFF that is a sound", QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16) + "rest", std::nullopt },
        { "text", "just some words", std::nullopt },
        { "a PDF", "%PDF-1.7\n", std::nullopt },
        { "an executable",
            "\x7f"
            "ELF\x02\x01\x01",
            std::nullopt },
        { "empty", "", std::nullopt },
    };
    for (const Case &c : cases)
        EXPECT_EQ(QuorFeedbackService::imageMimeType(c.data), c.expected) << c.name;
}

TEST(QuorFeedbackService, ScreenshotFromPasteboard)
{
    FakePasteboard pasteboard;
    // An empty pasteboard offers nothing.
    EXPECT_EQ(QuorFeedbackService::readScreenshotFromPasteboard(pasteboard), std::nullopt);

    // Without PNG data, any image the pasteboard offers is converted; data that does not decode
    // is passed over.
    pasteboard.typed.insert("image/tiff", "not really a tiff");
    pasteboard.picture = testImage();
    const auto converted = QuorFeedbackService::readScreenshotFromPasteboard(pasteboard);
    ASSERT_TRUE(converted.has_value());
    EXPECT_EQ(converted->mimeType, u"image/png");
    EXPECT_TRUE(converted->data.startsWith("\x89PNG\r\n\x1a\n"));
    EXPECT_EQ(QImage::fromData(converted->data, "PNG").convertToFormat(QImage::Format_ARGB32), testImage());
    // The generated name is "clipboard-", at least ten digits, then ".png".
    EXPECT_TRUE(QRegularExpression("^clipboard-\\d{10,}\\.png$").match(converted->filename).hasMatch())
        << qPrintable(converted->filename);

    // PNG data is taken as it is.
    pasteboard.typed.insert("image/png", "\x89PNG exact bytes");
    const auto png = QuorFeedbackService::readScreenshotFromPasteboard(pasteboard);
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->data, "\x89PNG exact bytes");
    // Each read produces a new id, even from the same pasteboard.
    EXPECT_NE(png->id, converted->id);

    // With the typed data cleared and a null picture, nothing readable is left.
    pasteboard.clear();
    pasteboard.picture = QImage();
    EXPECT_EQ(QuorFeedbackService::readScreenshotFromPasteboard(pasteboard), std::nullopt);

    auto installed = std::make_shared<FakePasteboard>();
    installed->picture = testImage();
    const auto previous = QuorStandardPasteboard::install(installed);
    // The overload without a pasteboard reads the installed standard one; once the previous one is
    // back, nothing is expected to be found there.
    EXPECT_TRUE(QuorFeedbackService::readScreenshotFromPasteboard().has_value());
    QuorStandardPasteboard::install(previous);
    EXPECT_EQ(QuorFeedbackService::readScreenshotFromPasteboard(), std::nullopt);
}

TEST(QuorFeedbackService, MultipartBodyIsByteExact)
{
    // sender_name is empty, and the expected body has no part for it: empty fields are left out.
    const QList<QuorFeedbackService::FormField> fields { { "type", "bug" }, { "sender_name", "" },
        { "message", "Line one\r\nİki" } };
    const QList<QuorFeedbackScreenshot> screenshots {
        { .filename = "a\"b\r\nc.png", .mimeType = "image/png", .data = QByteArray("\x00\x01\r\n", 4) },
        { .filename = "photo.jpg", .mimeType = "image/jpeg", .data = "JPEG" },
    };
    // The expected body strips quotes and line breaks from a filename ("a\"b\r\nc.png" is sent as
    // abc.png), sends field and file data byte for byte, including their own CRLFs and a zero
    // byte, ends each part with CRLF, and closes with --B--.
    const QByteArray expected
        = QByteArray("--B\r\n"
                     "Content-Disposition: form-data; name=\"type\"\r\n\r\n"
                     "bug\r\n"
                     "--B\r\n"
                     "Content-Disposition: form-data; name=\"message\"\r\n\r\n"
                     "Line one\r\n\xc4\xb0ki\r\n"
                     "--B\r\n"
                     "Content-Disposition: form-data; name=\"screenshots[]\"; filename=\"abc.png\"\r\n"
                     "Content-Type: image/png\r\n\r\n")
        + QByteArray("\x00\x01\r\n", 4)
        + "\r\n"
          "--B\r\n"
          "Content-Disposition: form-data; name=\"screenshots[]\"; filename=\"photo.jpg\"\r\n"
          "Content-Type: image/jpeg\r\n\r\n"
          "JPEG\r\n"
          "--B--\r\n";
    EXPECT_EQ(QuorFeedbackService::buildMultipartBody("B", fields, screenshots), expected);
    // With no parts, the body is only the closing delimiter.
    EXPECT_EQ(QuorFeedbackService::buildMultipartBody("B", {}, {}), "--B--\r\n");
}

QuorFeedbackService::Submission validSubmission()
{
    // Every text carries padding so the tests can see trimming, and the base address ends in a
    // slash.
    return {
        .appName = "Swivra",
        .version = { "1.4.2", "57" },
        .kind = QuorFeedbackKind::bug,
        .email = " a@b.c ",
        .senderName = "  Ada ",
        .subject = " Crash on start ",
        .message = "  It crashes every time.  ",
        .language = QuorLanguage::en,
        .baseURL = "https://site.example/",
    };
}

TEST_F(FeedbackFixture, ChecksRunInOrderAndStopAtTheFirstFailure)
{
    using E = QuorFeedbackError;
    const QuorFeedbackScreenshot small { .filename = "s.png", .mimeType = "image/png", .data = "x" };
    // exact is exactly maxScreenshotBytes long and over is one byte longer, which pins the size
    // limit as inclusive.
    const QuorFeedbackScreenshot exact {
        .filename = "e.png", .mimeType = "image/png", .data = QByteArray(QuorFeedbackService::maxScreenshotBytes, 'e')
    };
    const QuorFeedbackScreenshot over { .filename = "o.png",
        .mimeType = "image/png",
        .data = QByteArray(QuorFeedbackService::maxScreenshotBytes + 1, 'o') };
    // The rows encode the rules: an address, trimmed, needs at least five characters, an @ and a
    // dot; the trimmed message needs from 10 to maxMessageCharacters characters counted as code
    // points, so nine emoji (eighteen UTF-16 units) are still too short, while
    // maxMessageCharacters emoji (twice as many units) fit.
    struct Case
    {
        const char *name;
        std::function<void(QuorFeedbackService::Submission &)> change;
        std::optional<E> expected;
    };
    // Checks run in this order: address, message length, screenshot count, screenshot size,
    // endpoint. Rows that break two rules show which one is reported.
    const Case cases[] = {
        { "valid", [](auto &) {}, std::nullopt },
        { "five-character address", [](auto &s) { s.email = "a@b.c"; }, std::nullopt },
        { "four characters", [](auto &s) { s.email = "@b.c"; }, E::of(E::invalidEmail) },
        { "no @", [](auto &s) { s.email = "ab.cde"; }, E::of(E::invalidEmail) },
        { "no dot", [](auto &s) { s.email = "ab@cde"; }, E::of(E::invalidEmail) },
        { "empty e-mail before short message",
            [](auto &s) {
                // A blank address is reported before the one-character message is looked at.
                s.email = " ";
                s.message = "x";
            },
            E::of(E::invalidEmail) },
        { "nine characters", [](auto &s) { s.message = "  123456789 \n"; }, E::of(E::messageTooShort) },
        { "ten characters", [](auto &s) { s.message = "1234567890"; }, std::nullopt },
        { "nine emoji are nine characters", [](auto &s) { s.message = QString::fromUtf8("😀😀😀😀😀😀😀😀😀"); },
            E::of(E::messageTooShort) },
        { "the longest details", [](auto &s) { s.message = QString(QuorFeedbackService::maxMessageCharacters, u'x'); },
            std::nullopt },
        { "one character more",
            [](auto &s) { s.message = QString(QuorFeedbackService::maxMessageCharacters + 1, u'x'); },
            E::tooLong(QuorFeedbackService::maxMessageCharacters) },
        { "the limit counts characters, not UTF-16 units",
            [](auto &s) { s.message = QString::fromUtf8("😀").repeated(QuorFeedbackService::maxMessageCharacters); },
            std::nullopt },
        { "a megabyte pasted", [](auto &s) { s.message = QString(1 << 20, u'm'); },
            E::tooLong(QuorFeedbackService::maxMessageCharacters) },
        { "long message before screenshot count",
            [&](auto &s) {
                // Both the message and the count are wrong; only the message length is reported.
                s.message = QString(1 << 20, u'm');
                s.screenshots = QList<QuorFeedbackScreenshot>(6, small);
            },
            E::tooLong(QuorFeedbackService::maxMessageCharacters) },
        { "short message before screenshot count",
            [&](auto &s) {
                // A message that is too short also wins over too many screenshots.
                s.message = "short";
                s.screenshots = QList<QuorFeedbackScreenshot>(6, small);
            },
            E::of(E::messageTooShort) },
        { "six small screenshots", [&](auto &s) { s.screenshots = QList<QuorFeedbackScreenshot>(6, small); },
            E::tooMany(5) },
        { "five screenshots", [&](auto &s) { s.screenshots = QList<QuorFeedbackScreenshot>(5, small); }, std::nullopt },
        { "count before size", [&](auto &s) { s.screenshots = QList<QuorFeedbackScreenshot>(6, over); },
            E::tooMany(5) },
        { "exactly the size limit",
            [&](auto &s) {
                // A file of exactly maxScreenshotBytes passes next to a small one.
                s.screenshots = { small, exact };
            },
            std::nullopt },
        { "one byte over",
            [&](auto &s) {
                // One byte over fails even beside a valid screenshot, and the error names the 5 MB
                // limit, not the file.
                s.screenshots = { small, over };
            },
            E::tooLarge(5) },
        { "size before endpoint",
            [&](auto &s) {
                // Size is checked before the endpoint, so the bad base address goes unreported.
                s.screenshots = { over };
                s.baseURL = "file:///x";
            },
            E::tooLarge(5) },
        { "file endpoint", [](auto &s) { s.baseURL = "file:///tmp"; }, E::of(E::invalidEndpoint) },
        { "no host", [](auto &s) { s.baseURL = "https:"; }, E::of(E::invalidEndpoint) },
        { "bad characters", [](auto &s) { s.baseURL = "https://exa mple.com"; }, E::of(E::invalidEndpoint) },
    };
    for (const Case &c : cases) {
        // Each row starts from a fresh valid submission, so only its own change applies.
        auto submission = validSubmission();
        c.change(submission);
        const auto prepared = QuorFeedbackService::prepare(submission);
        if (c.expected) {
            ASSERT_FALSE(prepared.hasValue()) << c.name;
            EXPECT_EQ(prepared.error(), *c.expected) << c.name;
        } else {
            EXPECT_TRUE(prepared.hasValue()) << c.name;
        }
    }
}

TEST_F(FeedbackFixture, PreparedRequestCarriesTheFieldsAndHeaders)
{
    auto submission = validSubmission();
    const auto prepared = QuorFeedbackService::prepare(submission);
    ASSERT_TRUE(prepared.hasValue());
    // The endpoint is the base without its trailing slash, followed by api/v1/feedback.
    EXPECT_EQ(prepared->endpoint, QUrl("https://site.example/api/v1/feedback"));
    // The boundary is "QuorFeedback-" followed by 36 upper-case hex digits and dashes, and it
    // changes with every prepare call, as the last check shows.
    EXPECT_TRUE(QRegularExpression("^QuorFeedback-[0-9A-F-]{36}$").match(prepared->boundary).hasMatch());
    QStringList fields;
    for (const auto &field : prepared->fields)
        fields.append(field.name + '=' + field.value);
    // Fields come in this fixed order with trimmed values; the slug and the name both derive from
    // appName, and the OS description is the live one.
    EXPECT_EQ(fields,
        (QStringList { "type=bug", "program_slug=swivra", "program_name=Swivra", "email=a@b.c", "sender_name=Ada",
            "subject=Crash on start", "message=It crashes every time.", "app_version=1.4.2",
            "os_info=" + QuorFeedbackService::currentOSDescription(), "locale=en", "source=desktop_app" }));
    const QList<std::pair<QByteArray, QByteArray>> headers {
        { "Content-Type", "multipart/form-data; boundary=" + prepared->boundary.toUtf8() },
        { "Accept", "application/json" },
        { "User-Agent", "Calderra/Swivra QuorKit" },
    };
    EXPECT_EQ(prepared->headers, headers);
    EXPECT_NE(QuorFeedbackService::prepare(submission)->boundary, prepared->boundary);
}

TEST_F(FeedbackFixture, HeaderValuesCarryNoControlCharacters)
{
    // Control characters in the app name are removed, not replaced: CR LF, NUL, tab, DEL and C1
    // controls vanish, so "Swivra\r\nX-Injected: yes" cannot start a header line of its own, while
    // a non-ASCII letter is kept.
    const std::pair<QString, QByteArray> cases[] = {
        { "Swivra\r\nX-Injected: yes", "Calderra/SwivraX-Injected: yes QuorKit" },
        { "Swi\nvra", "Calderra/Swivra QuorKit" },
        { QStringView(u"Swi\0vra\t\x7f", 9).toString(), "Calderra/Swivra QuorKit" },
        { QString::fromUtf16(u"Swivra\u0085\u008d"), "Calderra/Swivra QuorKit" },
        { "Şwivra", "Calderra/Şwivra QuorKit" },
    };
    for (const auto &[appName, userAgent] : cases) {
        auto submission = validSubmission();
        submission.appName = appName;
        const auto prepared = QuorFeedbackService::prepare(submission);
        ASSERT_TRUE(prepared.hasValue());
        for (const auto &[name, value] : prepared->headers) {
            if (name == "User-Agent")
                EXPECT_EQ(value, userAgent) << name.toStdString();
            // Every header value is scanned, not only User-Agent, for C0 controls and DEL.
            for (const char byte : value)
                EXPECT_FALSE(uchar(byte) < 0x20 || uchar(byte) == 0x7f) << name.toStdString();
        }
    }
}

TEST_F(FeedbackFixture, ShortSubjectsAndNewAppIdeas)
{
    struct Case
    {
        QString subject;
        QuorFeedbackKind kind;
        QuorLanguage language;
        QString expectedSubject;
        QString expectedSlug;
        QString expectedLocale;
    };
    // A subject under three characters after trimming, or an empty one, becomes the app name, an
    // em dash and the kind's title in the submission's language, while "abc" is kept. A newApp
    // submission is filed under the slug "new_app" instead of the app's own, and ptBR is sent as
    // locale "pt-BR".
    const Case cases[] = {
        { " ab ", QuorFeedbackKind::feature, QuorLanguage::en, "Swivra — Feature & Improvement", "swivra", "en" },
        { "", QuorFeedbackKind::bug, QuorLanguage::tr, "Swivra — Hata Bildirimi", "swivra", "tr" },
        { "abc", QuorFeedbackKind::newApp, QuorLanguage::ptBR, "abc", "new_app", "pt-BR" },
    };
    for (const Case &c : cases) {
        auto submission = validSubmission();
        submission.subject = c.subject;
        submission.kind = c.kind;
        submission.language = c.language;
        const auto prepared = QuorFeedbackService::prepare(submission);
        ASSERT_TRUE(prepared.hasValue());
        QHash<QString, QString> values;
        for (const auto &field : prepared->fields)
            values.insert(field.name, field.value);
        EXPECT_EQ(values["subject"], c.expectedSubject);
        EXPECT_EQ(values["program_slug"], c.expectedSlug);
        EXPECT_EQ(values["locale"], c.expectedLocale);
        EXPECT_EQ(values["type"], rawValue(c.kind));
    }
}

TEST(QuorFeedbackService, ResponsesBecomeReceiptsOrRejections)
{
    const QString thanksEN = "Thank you! Your feedback has been received.";
    struct Case
    {
        const char *name;
        int status;
        QByteArray body;
        QuorLanguage language;
        std::optional<QuorFeedbackReceipt> receipt;
        QString rejection;
    };
    // Any 2xx status gives a receipt; missing or mistyped fields (a string or fractional count, a
    // null message, an array body) fall back to QUOR-FB-OK, the attachment count passed in and a
    // localized thank-you. Every other status, 1xx and 3xx included, is a rejection carrying the
    // server's message, or "HTTP" plus the status when that message is empty after cleaning.
    const Case cases[] = {
        { "full receipt", 200, R"({"reference_code":"FB-1","attachments_count":1,"message":"Got it"})",
            QuorLanguage::en, QuorFeedbackReceipt { "FB-1", 1, "Got it" }, {} },
        { "empty 201", 201, "", QuorLanguage::en, QuorFeedbackReceipt { "QUOR-FB-OK", 3, thanksEN }, {} },
        { "Turkish default", 204, "", QuorLanguage::tr,
            QuorFeedbackReceipt { "QUOR-FB-OK", 3, "Teşekkürler! Geri bildiriminiz bize ulaştı." }, {} },
        { "array body", 200, "[1]", QuorLanguage::en, QuorFeedbackReceipt { "QUOR-FB-OK", 3, thanksEN }, {} },
        { "wrong types", 200, R"({"reference_code":7,"attachments_count":"2","message":null})", QuorLanguage::en,
            QuorFeedbackReceipt { "QUOR-FB-OK", 3, thanksEN }, {} },
        { "fractional count", 200, R"({"attachments_count":1.5})", QuorLanguage::en,
            QuorFeedbackReceipt { "QUOR-FB-OK", 3, thanksEN }, {} },
        { "422 with message", 422, R"({"message":"Blocked"})", QuorLanguage::en, std::nullopt, "Blocked" },
        { "422 empty message", 422, R"({"message":""})", QuorLanguage::en, std::nullopt, "HTTP 422" },
        { "500 HTML", 500, "<html><body>Oops</body></html>", QuorLanguage::en, std::nullopt, "HTTP 500" },
        { "302", 302, "", QuorLanguage::en, std::nullopt, "HTTP 302" },
        { "199", 199, R"({"message":"early"})", QuorLanguage::en, std::nullopt, "early" },
        { "message with a direction override and line breaks", 422,
            "{\"message\":\"Invoice \\u202Efdp.exe\\u202C\\r\\nX\\u0000Y\\u2067Z\\u2069\"}", QuorLanguage::en,
            std::nullopt, "Invoice fdp.exe XYZ" },
        { "message of controls and spaces only", 400, R"({"message":"\u202e \r\n\u0007"})", QuorLanguage::en,
            std::nullopt, "HTTP 400" },
        { "receipt texts are cleaned too", 200,
            R"({"reference_code":"FB\u202e-2","message":"Thanks\u0000\n\tfor\u200f it"})", QuorLanguage::en,
            QuorFeedbackReceipt { "FB-2", 3, "Thanks for it" }, {} },
    };
    for (const Case &c : cases) {
        // The 3 is the attachment count used when the reply lacks one. Server texts are cleaned
        // first: direction and zero-width format characters and non-space controls are dropped and
        // white space runs become one space, so the override case reads "Invoice fdp.exe XYZ".
        const auto result = QuorFeedbackService::interpretResponse(c.status, c.body, 3, c.language);
        ASSERT_EQ(result.hasValue(), c.receipt.has_value()) << c.name;
        if (c.receipt) {
            EXPECT_EQ(result.value(), *c.receipt) << c.name;
        } else {
            EXPECT_EQ(result.error(), QuorFeedbackError::rejected(c.rejection)) << c.name;
        }
    }
}

TEST(QuorFeedbackService, ServerTextsAreCutToTheirLimit)
{
    const qsizetype limit = QuorFeedbackService::maxServerTextCharacters;
    // The limit treats this flag as one character.
    const QString flag = QString::fromUtf16(u"\U0001F1F9\U0001F1F7"); // one character, four code units
    struct Case
    {
        const char *name;
        QString text;
        QString expected;
    };
    // A text over the limit keeps limit - 1 characters plus an ellipsis, exactly limit in all.
    // limit flags pass whole, one more flag is cut at a flag boundary, and white space is trimmed
    // and collapsed first.
    const Case cases[] = {
        { "at the limit", QString(limit, u'a'), QString(limit, u'a') },
        { "one beyond", QString(limit + 1, u'a'), QString(limit - 1, u'a') + u'…' },
        { "a megabyte", QString(1 << 20, u'a'), QString(limit - 1, u'a') + u'…' },
        { "counted in characters", flag.repeated(limit), flag.repeated(limit) },
        { "never cut inside a character", flag.repeated(limit + 1), flag.repeated(limit - 1) + u'…' },
        { "white space runs", "  a \t\n b  ", "a b" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(QuorFeedbackService::serverText(c.text), c.expected) << c.name;
    }
}

TEST(QuorFeedbackScreenshot, FormattedSizeUsesDecimalUnits)
{
    // 2,400,000 bytes display as 2.4 MB because 1 MB is taken as 1,000,000 bytes; binary units
    // would give about 2.3.
    const QuorFeedbackScreenshot screenshot { .data = QByteArray(2'400'000, 'x') };
    EXPECT_EQ(screenshot.formattedSize(QuorLanguage::en), u"2.4 MB");
}

} // namespace
