/*
 * Tests the feedback sheet's state: attaching screenshots from the pasteboard or from chosen files
 * within a count and size limit, the error and hint texts it shows and in which language, opening
 * the web form, and a send that moves from submitting to a receipt or an error. Each test builds a
 * sheet through makeSheet, which wires in the fixture's fake pasteboard, fake desktop services and
 * session. Tests then steer the sheet by filling pasteboard.typed, writing files into the
 * temporary folder or pointing baseURL at a LocalHttpServer. Sending finishes later, so tests poll
 * isSubmitting with waitUntil before checking the outcome.
 */
#include "kit/feedback/QuorFeedbackSheetState.h"

#include "kit/feedback/QuorFeedbackService.h"
#include "kit/feedback/QuorFeedbackSession.h"
#include "kit/tests/feedback/LocalHttpServer.h"
#include "testing/EventLoopWait.h"
#include "testing/FakeDesktopServices.h"
#include "testing/FakePasteboard.h"
#include "testing/SignalCounter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace swivra;

namespace {

// Exact English texts the sheet must produce; errorMessage and statusHint are compared with these
// strings, so any change of wording in the sheet has to be copied here.
const QString tooManyText = "You can attach up to 5 screenshots.";
const QString tooLargeText = "Each screenshot must be smaller than 5 MB.";
const QString pastedHint = "Screenshot pasted from clipboard.";
const QString noImageHint = "No image found on the clipboard right now. Take a screenshot first, then click Paste.";

// The first bytes of each accepted image format (what tells one from another), then `body`.
QByteArray png(const QByteArray &body = "png")
{
    // The explicit length keeps the embedded zero bytes, which the plain C-string constructor
    // would stop at.
    return QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + body;
}
QByteArray jpeg(const QByteArray &body = "jpeg")
{
    return QByteArray("\xff\xd8\xff\xe0\0\x10JFIF\0", 11) + body;
}
QByteArray gif(const QByteArray &body = "gif")
{
    // This header holds no zero bytes, so plain concatenation with `body` is enough.
    return "GIF89a" + body;
}
QByteArray webp(const QByteArray &body = "webp")
{
    return QByteArray("RIFF\x24\0\0\0WEBPVP8 ", 16) + body;
}
// Padded with `fill` to exactly `size` bytes.
QByteArray sized(QByteArray head, qsizetype size)
{
    // Worked example: png() is 16 + 3 = 19 bytes, so sized(png(), 100) appends 81 'z' bytes and
    // returns 100 bytes that still begin with the PNG header.
    return head + QByteArray(size - head.size(), 'z');
}

// The members are declared after makeSheet but live as long as the fixture; a sheet held in a
// test's local unique_ptr is destroyed when the test body ends, before the pasteboard, desktop and
// session it points to.
class SheetFixture : public ::testing::Test
{
protected:
    // Tests that send pass a LocalHttpServer URL; with the default host, only URLs that are
    // checked by their path and query are ever built.
    std::unique_ptr<QuorFeedbackSheetState> makeSheet(
        QuorLanguage language = QuorLanguage::en, std::optional<QString> baseURL = "https://site.example")
    {
        return std::make_unique<QuorFeedbackSheetState>(QuorFeedbackSheetState::Options {
            .appName = "Swivra",
            .version = { "1.4.2", "57" },
            .language = language,
            .baseURL = std::move(baseURL),
            .pasteboard = &pasteboard,
            .workspace = &desktop,
            .session = &session,
        });
    }

    // The full path is returned even if opening failed, because EXPECT_TRUE records the failure
    // without stopping the test.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // A named pipe: opening it for reading would wait for a writer forever.
    QString makePipe(const QString &name)
    {
        const QString path = folder.filePath(name);
        // mkfifo returns 0 on success; the 0600 mode lets only the current user open the pipe.
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return path;
    }

    FakePasteboard pasteboard;
    FakeDesktopServices desktop;
    QuorFeedbackSession session;
    QTemporaryDir folder;
};

// The defaults a fresh sheet shows: feature kind, no input, no screenshots, and no error, hint or
// receipt.
TEST_F(SheetFixture, StartsEmptyWithFeatureSelected)
{
    auto sheet = makeSheet();
    EXPECT_EQ(sheet->kind(), QuorFeedbackKind::feature);
    EXPECT_TRUE(sheet->email().isEmpty());
    EXPECT_TRUE(sheet->screenshots().isEmpty());
    EXPECT_FALSE(sheet->isSubmitting());
    EXPECT_EQ(sheet->errorMessage(), std::nullopt);
    EXPECT_EQ(sheet->statusHint(), std::nullopt);
    EXPECT_EQ(sheet->receipt(), std::nullopt);
}

TEST_F(SheetFixture, PasteAttachesTheClipboardImageOrExplains)
{
    auto sheet = makeSheet();
    SignalCounter screenshotsChanged(sheet.get(), &QuorFeedbackSheetState::screenshotsChanged);

    // An empty pasteboard gives a hint and not an error, and nothing is attached.
    sheet->pasteFromClipboard();
    EXPECT_EQ(sheet->statusHint(), noImageHint);
    EXPECT_TRUE(sheet->screenshots().isEmpty());

    // One byte over maxScreenshotBytes is refused. The bytes are not a real PNG, yet the
    // pasteboard type alone decides the MIME type on paste.
    pasteboard.typed.insert("image/png", QByteArray(QuorFeedbackService::maxScreenshotBytes + 1, 'p'));
    sheet->pasteFromClipboard();
    EXPECT_EQ(sheet->errorMessage(), tooLargeText);
    EXPECT_TRUE(sheet->screenshots().isEmpty());

    // Exactly maxScreenshotBytes is accepted, so the size limit includes its bound; a successful
    // paste also clears the earlier size error.
    pasteboard.typed.insert("image/png", QByteArray(QuorFeedbackService::maxScreenshotBytes, 'p'));
    sheet->pasteFromClipboard();
    EXPECT_EQ(sheet->errorMessage(), std::nullopt);
    EXPECT_EQ(sheet->statusHint(), pastedHint);
    ASSERT_EQ(sheet->screenshots().size(), 1);
    EXPECT_EQ(sheet->screenshots()[0].mimeType, u"image/png");
    // Only the successful paste emitted screenshotsChanged; the two refused attempts did not.
    EXPECT_EQ(screenshotsChanged.size(), 1);

    // Pasting the same bytes again adds another copy each time, so four more pastes reach five. A
    // sixth paste is refused with the count message and leaves the list unchanged.
    for (int i = 0; i < 4; ++i)
        sheet->pasteFromClipboard();
    EXPECT_EQ(sheet->screenshots().size(), 5);
    sheet->pasteFromClipboard();
    EXPECT_EQ(sheet->screenshots().size(), 5);
    EXPECT_EQ(sheet->errorMessage(), tooManyText);
}

TEST_F(SheetFixture, HintsFollowTheSheetsLanguage)
{
    // The language passed at construction decides the language of the hints as well.
    auto sheet = makeSheet(QuorLanguage::tr);
    sheet->pasteFromClipboard();
    EXPECT_EQ(sheet->statusHint(),
        u"Panoda görsel bulunamadı. Önce ekran görüntüsü alıp ardından Panodan Yapıştır'a tıklayın.");
    pasteboard.typed.insert("image/png", "png");
    sheet->pasteFromClipboard();
    EXPECT_EQ(sheet->statusHint(), u"Panodaki ekran görüntüsü eklendi.");
}

// Walkthrough: the content decides the type, not the extension, so one.JPG is JPEG and four.bmp is
// PNG. The missing, empty, pipe and oversized paths add nothing. five.jpeg sits exactly at the
// size limit and is accepted. six.png would be the sixth attachment, so the run ends there and
// seven.png is never looked at.
TEST_F(SheetFixture, ChosenFilesAreAttachedInOrderWithinTheLimits)
{
    auto sheet = makeSheet();
    const QStringList paths {
        writeFile("one.JPG", jpeg()),
        folder.filePath("missing.png"),
        writeFile("empty.png", ""),
        makePipe("pipe.png"),
        writeFile("huge.png", sized(png(), QuorFeedbackService::maxScreenshotBytes + 1)),
        writeFile("two.webp", webp()),
        writeFile("three.gif", gif()),
        writeFile("four.bmp", png()),
        writeFile("five.jpeg", sized(jpeg(), QuorFeedbackService::maxScreenshotBytes)),
        writeFile("six.png", png()),
        writeFile("seven.png", png()),
    };
    sheet->addChosenFiles(paths);
    QStringList attached;
    for (const auto &screenshot : sheet->screenshots())
        attached.append(screenshot.filename + ' ' + screenshot.mimeType);
    EXPECT_EQ(attached,
        (QStringList { "one.JPG image/jpeg", "two.webp image/webp", "three.gif image/gif", "four.bmp image/png",
            "five.jpeg image/jpeg" }));
    // The stored data are the file's bytes unchanged.
    EXPECT_EQ(sheet->screenshots()[0].data, jpeg());
    // The sixth file stops the run with the count message.
    EXPECT_EQ(sheet->errorMessage(), tooManyText);
}

TEST_F(SheetFixture, AnOversizedChoiceIsReportedAndTheRestStillAttached)
{
    auto sheet = makeSheet();
    // The oversized file comes first, and the files after it are still read.
    sheet->addChosenFiles({ writeFile("huge.png", sized(png(), QuorFeedbackService::maxScreenshotBytes + 1)),
        writeFile("fine.png", png()) });
    ASSERT_EQ(sheet->screenshots().size(), 1);
    EXPECT_EQ(sheet->screenshots()[0].filename, u"fine.png");
    EXPECT_EQ(sheet->errorMessage(), tooLargeText);

    // A later choice starts without the old message.
    sheet->addChosenFiles({ writeFile("more.png", png()) });
    EXPECT_EQ(sheet->errorMessage(), std::nullopt);

    // Screenshots are removed by their generated id. The other attachments keep their order.
    const QUuid first = sheet->screenshots()[0].id;
    sheet->removeScreenshot(first);
    ASSERT_EQ(sheet->screenshots().size(), 1);
    EXPECT_EQ(sheet->screenshots()[0].filename, u"more.png");
}

TEST_F(SheetFixture, FilesThatAreNotImagesAreRefusedByName)
{
    auto sheet = makeSheet();
    // Email and message are set first, to show that refusing files leaves the typed input alone.
    sheet->setEmail("ada@example.org");
    sheet->setMessage("Kept while files come and go.");
    sheet->addChosenFiles({ writeFile("kept.png", png()) });
    // All three files carry image extensions, but report.png and notes.gif are refused by content.
    // The message names notes.gif, the last file refused in the batch.
    sheet->addChosenFiles({ writeFile("report.png", "%PDF-1.7 not a picture"), writeFile("photo.png", jpeg()),
        writeFile("notes.gif", "plain text") });
    QStringList attached;
    for (const auto &screenshot : sheet->screenshots())
        attached.append(screenshot.filename + ' ' + screenshot.mimeType);
    // A JPEG named .png is sent as what it is.
    EXPECT_EQ(attached, (QStringList { "kept.png image/png", "photo.png image/jpeg" }));
    EXPECT_EQ(sheet->errorMessage(), u"“notes.gif” is not a PNG, JPEG, WebP or GIF image.");
    EXPECT_EQ(sheet->message(), u"Kept while files come and go.");
    EXPECT_EQ(sheet->email(), u"ada@example.org");

    // Switching the language after construction changes the language of the messages raised later.
    sheet->setLanguage(QuorLanguage::tr);
    sheet->addChosenFiles({ writeFile("a\u202Egnp.exe", "MZ") });
    // Marks that would turn the shown name around are left out of the message.
    EXPECT_EQ(sheet->errorMessage(), u"“agnp.exe” bir PNG, JPEG, WebP veya GIF görseli değil.");
}

TEST_F(SheetFixture, AHugeFileIsRefusedByItsSizeAlone)
{
    auto sheet = makeSheet();
    // 200 MB that take no room on disk: only the size is ever looked at.
    QFile huge(folder.filePath("huge.png"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write(png());
    // qint64(200) << 20 is 209,715,200 bytes; the shift is done in 64 bits. Only the first png()
    // bytes were actually written.
    ASSERT_TRUE(huge.resize(qint64(200) << 20));
    huge.close();
    sheet->addChosenFiles({ huge.fileName(), writeFile("small.gif", gif()) });
    EXPECT_EQ(sheet->errorMessage(), tooLargeText);
    ASSERT_EQ(sheet->screenshots().size(), 1);
    EXPECT_EQ(sheet->screenshots()[0].filename, u"small.gif");
}

TEST_F(SheetFixture, OpenInBrowserUsesTheFormsKind)
{
    auto sheet = makeSheet(QuorLanguage::tr);
    // The kind set on the sheet travels into the URL query as type=bug, and the Turkish sheet
    // gives the path its Turkish prefix and slug.
    sheet->setKind(QuorFeedbackKind::bug);
    // The return value reports that the URL was handed to the workspace, which the fake records in
    // openedURLs.
    EXPECT_TRUE(sheet->openInBrowser());
    ASSERT_EQ(desktop.openedURLs.size(), 1);
    EXPECT_EQ(desktop.openedURLs[0].path(), u"/tr/geri-bildirim");
    EXPECT_TRUE(desktop.openedURLs[0].query().contains(u"type=bug"));
}

TEST_F(SheetFixture, SendingShowsProgressThenTheReceipt)
{
    // The server's JSON carries a reference code and a message, and the receipt shows both back.
    LocalHttpServer server({ .status = 201, .body = R"({"reference_code":"FB-9","message":"Merci"})" });
    auto sheet = makeSheet(QuorLanguage::en, server.baseURL());
    sheet->setKind(QuorFeedbackKind::bug);
    sheet->setEmail("ada@example.org");
    sheet->setSenderName("Ada");
    sheet->setSubject("Crash");
    sheet->setMessage("It crashes when I press Tab twice.");
    pasteboard.typed.insert("image/png", "png");
    sheet->pasteFromClipboard();

    sheet->send();
    // send() marks the sheet as submitting before it returns; the answer arrives later on the
    // event loop.
    EXPECT_TRUE(sheet->isSubmitting());
    sheet->send(); // ignored while the first one runs
    ASSERT_TRUE(waitUntil([&] { return !sheet->isSubmitting(); }));
    // The receipt holds the server's reference, an attachment count of 1 that matches the one
    // pasted screenshot, and the server's own message.
    ASSERT_EQ(sheet->receipt(), (QuorFeedbackReceipt { "FB-9", 1, "Merci" }));
    EXPECT_EQ(sheet->errorMessage(), std::nullopt);
    // A single request shows that the second send() was ignored and not queued.
    EXPECT_EQ(server.requests().size(), 1);

    // startAnother clears what belongs to one report (receipt, subject, message, screenshots) and
    // keeps the sender's email, name and chosen kind.
    sheet->startAnother();
    EXPECT_EQ(sheet->receipt(), std::nullopt);
    EXPECT_TRUE(sheet->message().isEmpty());
    EXPECT_TRUE(sheet->subject().isEmpty());
    EXPECT_TRUE(sheet->screenshots().isEmpty());
    EXPECT_EQ(sheet->email(), u"ada@example.org");
    EXPECT_EQ(sheet->senderName(), u"Ada");
    EXPECT_EQ(sheet->kind(), QuorFeedbackKind::bug);
}

TEST_F(SheetFixture, AFailureKeepsTheInputAndShowsTheText)
{
    LocalHttpServer server({ .status = 422, .reason = "Unprocessable Entity", .body = R"({"message":"Blocked"})" });
    auto sheet = makeSheet(QuorLanguage::en, server.baseURL());
    sheet->setEmail("ada@example.org");
    // "short" has 5 characters, under the 10 the sheet requires, so the check fails locally and no
    // request reaches the server.
    sheet->setMessage("short");
    sheet->send();
    ASSERT_TRUE(waitUntil([&] { return !sheet->isSubmitting(); }));
    EXPECT_EQ(sheet->errorMessage(), u"Please write a bit more detail (at least 10 characters).");
    EXPECT_TRUE(server.requests().isEmpty());

    sheet->setMessage("Long enough this time.");
    sheet->send();
    // A new send clears the previous error at once, before any answer arrives.
    EXPECT_EQ(sheet->errorMessage(), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return !sheet->isSubmitting(); }));
    // The text of the 422 JSON message is shown as it is, and all input stays in place for another
    // try.
    EXPECT_EQ(sheet->errorMessage(), u"Blocked");
    EXPECT_EQ(sheet->receipt(), std::nullopt);
    EXPECT_EQ(sheet->message(), u"Long enough this time.");
    EXPECT_EQ(sheet->email(), u"ada@example.org");
}

} // namespace
