/*
 * Drives the feedback sheet QML component end to end. Each test loads QuorFeedbackSheet in the
 * ViewHarness and takes its form object. It fills fields through properties, presses parts found
 * by objectName, and checks texts, visibility and the requests a LocalHttpServer received. The
 * fixture installs a fake pasteboard and fake desktop services for the process in SetUp and
 * restores the previous ones in TearDown. Pasting therefore reads the fake's typed data, and
 * opening a page is recorded in the fake. Sends are asynchronous: sendAndWait presses the button
 * and waits until the form leaves its submitting state. The last tests call
 * QuorFeedbackAttachmentList's thumbnail function directly.
 */
#include "ViewHarness.h"
#include "app/views/QuorFeedbackAttachmentList.h"
#include "kit/feedback/QuorFeedbackService.h"
#include "kit/foundation/QuorStandardDesktopServices.h"
#include "kit/foundation/QuorStandardPasteboard.h"
#include "kit/tests/feedback/LocalHttpServer.h"
#include "testing/EventLoopWait.h"
#include "testing/FakeDesktopServices.h"
#include "testing/FakePasteboard.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace swivra;
using namespace swivra::testing;

namespace {

QByteArray pngOf(QSize size, QColor color)
{
    // A solid image is encoded as PNG in memory. It serves both as clipboard data and as file
    // contents.
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// The form over a local server, with the pasteboard and the desktop as fakes installed for the
// process's kit operations.
class FeedbackSheet : public ViewHarness
{
protected:
    void SetUp() override
    {
        ViewHarness::SetUp();
        // install returns the service it replaces. That service is kept so TearDown can put it
        // back for the tests that follow in the same process.
        previousPasteboard = QuorStandardPasteboard::install(pasteboard);
        previousDesktop = QuorStandardDesktopServices::install(desktop);
        // The window leaves room around the 640 × 740 sheet.
        window->resize(680, 760);
    }
    void TearDown() override
    {
        ViewHarness::TearDown();
        QuorStandardPasteboard::install(previousPasteboard);
        QuorStandardDesktopServices::install(previousDesktop);
    }

    QQuickItem *loadSheet(const QString &baseURL, const QString &language = QStringLiteral("en"))
    {
        QQuickItem *sheet = load(QStringLiteral("QuorFeedbackSheet { width: 640; height: 740 }"),
            { { QStringLiteral("baseURL"), baseURL }, { QStringLiteral("language"), language } });
        // form is null when loading failed. Callers assert on the sheet before they touch form.
        form = sheet ? sheet->property("form").value<QObject *>() : nullptr;
        return sheet;
    }

    void fill(const QString &message = QStringLiteral("The switcher skips my second screen."))
    {
        form->setProperty("kind", QStringLiteral("bug"));
        form->setProperty("email", QStringLiteral("ada@example.org"));
        form->setProperty("senderName", QStringLiteral("Ada"));
        form->setProperty("subject", QStringLiteral("Second screen"));
        form->setProperty("message", message);
    }

    // Every text shown below `item` (visible or not), for the checks of the wording.
    static QStringList texts(QQuickItem *item)
    {
        QStringList found;
        const QVariant text = item->property("text");
        // Hidden items are included, so both the form's and the receipt's wording can be checked
        // without switching states. Empty texts are skipped.
        if (text.isValid() && !text.toString().isEmpty())
            found.append(text.toString());
        for (QQuickItem *child : item->childItems())
            found.append(texts(child));
        return found;
    }

    bool shown(const char *name)
    {
        QQuickItem *item = find(name);
        // A missing item counts as not shown.
        return item && item->isVisible();
    }
    QString textOf(const char *name)
    {
        QQuickItem *item = find(name);
        return item ? item->property("text").toString() : QString();
    }
    void press(const char *name)
    {
        QQuickItem *item = find(name);
        // ASSERT in a void helper returns from the helper only, but the test is still marked
        // failed.
        ASSERT_TRUE(item) << name;
        ASSERT_TRUE(item->isVisible()) << name;
        click(item);
        // Queued reactions to the click run before the caller checks anything.
        QCoreApplication::processEvents();
    }
    bool sendAndWait()
    {
        press("feedbackSendButton");
        // This returns false if waitUntil gives up. Every caller asserts on the result.
        return waitUntil([this] { return !form->property("isSubmitting").toBool(); });
    }

    std::shared_ptr<FakePasteboard> pasteboard = std::make_shared<FakePasteboard>();
    std::shared_ptr<FakeDesktopServices> desktop = std::make_shared<FakeDesktopServices>();
    std::shared_ptr<Pasteboard> previousPasteboard;
    std::shared_ptr<DesktopServices> previousDesktop;
    QObject *form = nullptr;
    QTemporaryDir folder;
};

TEST_F(FeedbackSheet, EveryTextInEnglishAndTurkish)
{
    struct Case
    {
        QString language;
        QStringList expected;
    };
    const Case cases[] = {
        { "en",
            { "We continuously improve our programs by listening to you",
                "Spotted a bug in Swivra, have a feature wish, or a new app idea? Share your email and an optional "
                "screenshot.",
                "What is this about?", "Bug Report", "Feature & Improvement", "New App Idea", "General Feedback",
                "Your Email *", "Name (optional)", "Optional", "Short Title *", "Summarize in one line…", "Details *",
                "Screenshots (optional, up to 5)", "Paste Clipboard", "Choose Image…", "Open in Browser",
                "Send Feedback", "Thank you for sharing!", "Send Another Note", "Done" } },
        { "tr",
            { "Sizi dinleyerek programlarımızı sürekli geliştiriyoruz",
                "Swivra içinde bir hata mı gördünüz, özellik öneriniz ya da yeni bir program fikriniz mi var? "
                "E-postanız ve ekran görüntüsüyle bize yazın.",
                "Konu türü", "Hata Bildirimi", "Özellik & İyileştirme", "Yeni Program Fikri", "Genel Görüş",
                "E-posta Adresiniz *", "Adınız (opsiyonel)", "Opsiyonel", "Kısa Başlık *",
                "Konuyu tek cümlede özetleyin…", "Detaylar / Fikriniz *", "Ekran Görüntüleri (opsiyonel, en fazla 5)",
                "Panodan Yapıştır", "Görsel Seç…", "Tarayıcıda Aç", "Geri Bildirimi Gönder",
                "Zaman ayırıp yazdığınız için teşekkürler!", "Yeni Bildirim Gönder", "Tamam" } },
    };
    for (const Case &c : cases) {
        reset();
        QQuickItem *sheet = loadSheet(QStringLiteral("https://site.example"), c.language);
        ASSERT_TRUE(sheet);
        const QStringList shownTexts = texts(sheet);
        for (const QString &expected : c.expected)
            EXPECT_TRUE(shownTexts.contains(expected)) << c.language.toStdString() << ": " << expected.toStdString();
        // The form starts with "feature" chosen, no error and no receipt.
        EXPECT_EQ(form->property("kind").toString(), u"feature");
        EXPECT_FALSE(shown("feedbackErrorRow"));
        EXPECT_FALSE(shown("feedbackReceipt"));
        EXPECT_TRUE(shown("feedbackScroller"));
    }
}

TEST_F(FeedbackSheet, SendingShowsTheReceiptThenAnotherNoteOrDone)
{
    // The server answers 201 with a reference code and a message. The receipt is expected to show
    // both.
    LocalHttpServer server({ .status = 201, .body = R"({"reference_code":"FB-42","message":"Got it, thanks."})" });
    QQuickItem *sheet = loadSheet(server.baseURL());
    ASSERT_TRUE(sheet);
    fill();
    // The paste button reads this typed entry from the fake pasteboard.
    pasteboard->typed.insert(QStringLiteral("image/png"), pngOf({ 40, 30 }, Qt::red));
    press("feedbackPasteButton");
    EXPECT_EQ(textOf("feedbackHint"), u"Screenshot pasted from clipboard.");

    press("feedbackSendButton");
    // The reply arrives through the event loop, so right after the press the form is still
    // submitting.
    EXPECT_TRUE(form->property("isSubmitting").toBool());
    EXPECT_EQ(textOf("feedbackSendLabel"), u"Sending…");
    ASSERT_TRUE(waitUntil([this] { return form->property("hasReceipt").toBool(); }));
    ASSERT_EQ(server.requests().size(), 1);
    const QByteArray body = LocalHttpServer::body(server.requests()[0]);
    EXPECT_TRUE(body.contains("The switcher skips my second screen."));
    // The multipart field "type" carries the chosen kind, which fill() set to bug.
    EXPECT_TRUE(body.contains("name=\"type\"\r\n\r\nbug\r\n"));
    EXPECT_TRUE(body.contains("name=\"screenshots[]\""));

    EXPECT_TRUE(shown("feedbackReceipt"));
    EXPECT_FALSE(shown("feedbackScroller"));
    EXPECT_EQ(textOf("feedbackReceiptMessage"), u"Got it, thanks.");
    EXPECT_EQ(textOf("feedbackReceiptReference"), u"Reference: FB-42");
    EXPECT_EQ(textOf("feedbackReceiptAttachments"), u"1");

    // Starting another note clears the subject, message, details field and attachments, but keeps
    // the email.
    press("feedbackSendAnother");
    EXPECT_FALSE(shown("feedbackReceipt"));
    EXPECT_TRUE(shown("feedbackScroller"));
    EXPECT_EQ(form->property("subject").toString(), QString());
    EXPECT_EQ(form->property("message").toString(), QString());
    EXPECT_EQ(find("feedbackDetails")->property("text").toString(), QString());
    EXPECT_EQ(form->property("email").toString(), u"ada@example.org");
    EXPECT_EQ(form->property("attachments").value<QObject *>()->property("count").toInt(), 0);

    fill();
    ASSERT_TRUE(sendAndWait());
    QSignalSpy closed(sheet, SIGNAL(closeRequested()));
    press("feedbackDone");
    EXPECT_EQ(closed.count(), 1);
}

// Every failure shows its text with the warning icon and keeps what was typed and attached.
TEST_F(FeedbackSheet, FailuresKeepTheInputAndSayWhy)
{
    QTcpServer closedPort;
    ASSERT_TRUE(closedPort.listen(QHostAddress::LocalHost, 0));
    // Listening on port 0 gets a free port. Closing it right away leaves a port where the
    // connection is refused.
    const QString unreachable = QStringLiteral("http://127.0.0.1:%1").arg(closedPort.serverPort());
    closedPort.close();

    LocalHttpServer rejecting(
        { .status = 422, .reason = "Unprocessable Entity", .body = R"({"message":"Blocked address"})" });
    LocalHttpServer broken({ .status = 500,
        .reason = "Internal Server Error",
        .contentType = "text/html",
        .body = "<html><body><h1>Oops</h1></body></html>" });
    struct Case
    {
        const char *name;
        QString baseURL;
        std::function<bool(const QString &)> matches;
    };
    const Case cases[] = {
        { "422 with a message", rejecting.baseURL(), [](const QString &text) { return text == u"Blocked address"; } },
        { "500 with HTML", broken.baseURL(), [](const QString &text) { return text == u"HTTP 500"; } },
        { "nothing listening", unreachable,
            [](const QString &text) {
                // The part in parentheses varies with the network error, so only the start and the
                // end are matched.
                return text.startsWith(u"Could not reach " % QuorFeedbackService::serviceHost() % u" (")
                    && text.endsWith(u"You can open the feedback page in your browser instead.");
            } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh sheet, so no error or attachment carries over.
        reset();
        ASSERT_TRUE(loadSheet(c.baseURL));
        fill();
        pasteboard->typed.insert(QStringLiteral("image/png"), pngOf({ 20, 20 }, Qt::blue));
        press("feedbackPasteButton");
        ASSERT_TRUE(sendAndWait());
        EXPECT_TRUE(shown("feedbackErrorRow"));
        EXPECT_TRUE(c.matches(textOf("feedbackError"))) << textOf("feedbackError").toStdString();
        EXPECT_FALSE(form->property("hasReceipt").toBool());
        EXPECT_EQ(textOf("feedbackSendLabel"), u"Send Feedback");
        EXPECT_EQ(form->property("email").toString(), u"ada@example.org");
        EXPECT_EQ(form->property("subject").toString(), u"Second screen");
        EXPECT_EQ(find("feedbackDetails")->property("text").toString(), u"The switcher skips my second screen.");
        EXPECT_EQ(form->property("attachments").value<QObject *>()->property("count").toInt(), 1);
    }
}

// A megabyte pasted into the details: the form takes it without stalling, and sending refuses
// it with a clear text before anything goes out; the text stays to be shortened.
TEST_F(FeedbackSheet, AMegabyteOfDetailsIsRefusedNotSent)
{
    LocalHttpServer server({ .status = 201, .body = "{}" });
    ASSERT_TRUE(loadSheet(server.baseURL()));
    fill();
    QString huge;
    huge.reserve(1 << 20);
    const QString line = QStringLiteral("2026-12-13 11:00:00 a log line pasted into the form, again and again\n");
    // Whole lines are added while they still fit, giving up to 1 << 20 = 1048576 characters
    // without going over.
    while (huge.size() + line.size() <= (1 << 20))
        huge += line;
    QQuickItem *details = find("feedbackDetails");
    ASSERT_TRUE(details);
    QElapsedTimer timer;
    timer.start();
    details->setProperty("text", huge);
    (void)window->grabWindow();
    const qint64 takenMs = timer.elapsed();
    // The time is printed, not asserted, since it depends on the machine.
    std::printf("a megabyte in the details field: %lld ms to take and draw\n", static_cast<long long>(takenMs));
    EXPECT_EQ(form->property("message").toString().size(), huge.size());

    ASSERT_TRUE(sendAndWait());
    // The refusal happens before any request, so the server has seen nothing, and the long text
    // stays in the form.
    EXPECT_EQ(textOf("feedbackError"), u"Please shorten the details to at most 20000 characters.");
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(form->property("message").toString().size(), huge.size());

    // Shortened, it goes.
    details->setProperty("text", huge.left(QuorFeedbackService::maxMessageCharacters));
    ASSERT_TRUE(sendAndWait());
    EXPECT_TRUE(form->property("hasReceipt").toBool());
    ASSERT_EQ(server.requests().size(), 1);
    // The accepted request stays under 200,000 bytes.
    EXPECT_LT(server.requests()[0].size(), 200'000);
}

TEST_F(FeedbackSheet, AttachmentsShowThumbnailsAndBadFilesAreRefused)
{
    ASSERT_TRUE(loadSheet(QStringLiteral("https://site.example")));
    const auto write = [this](const QString &name, const QByteArray &bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QUrl::fromLocalFile(file.fileName());
    };
    QFile huge(folder.filePath("huge.png"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write(pngOf({ 8, 8 }, Qt::green));
    // The file starts as a valid 8 × 8 PNG but is grown to 200 << 20 bytes, over the 5 MB limit
    // the error text names.
    ASSERT_TRUE(huge.resize(qint64(200) << 20));
    huge.close();

    const QList<QUrl> chosen { write("wide.png", pngOf({ 1600, 900 }, Qt::darkCyan)),
        write("notes.png", "just some text, not a picture"), write("tall.png", pngOf({ 300, 1200 }, Qt::magenta)) };
    // The form comes from QML as a plain QObject, so chooseFiles is reached through the
    // meta-object. One of the three files is not a picture.
    QMetaObject::invokeMethod(form, "chooseFiles", Q_ARG(QList<QUrl>, chosen));
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown("feedbackErrorRow"));
    EXPECT_EQ(textOf("feedbackError"), u"“notes.png” is not a PNG, JPEG, WebP or GIF image.");

    auto *attachments = qobject_cast<QAbstractItemModel *>(form->property("attachments").value<QObject *>());
    ASSERT_TRUE(attachments);
    // The bad file is refused with an error while both good files are added.
    ASSERT_EQ(attachments->rowCount(), 2);
    const int thumbnailRole = attachments->roleNames().key("thumbnail");
    for (int row = 0; row < 2; ++row) {
        const QString url = attachments->index(row, 0).data(thumbnailRole).toString();
        ASSERT_TRUE(url.startsWith(u"data:image/png;base64,"));
        QImage thumbnail;
        // The prefix "data:image/png;base64," is 22 characters long, so mid(22) is the base64
        // payload.
        thumbnail.loadFromData(QByteArray::fromBase64(url.mid(22).toLatin1()), "PNG");
        // Scaled into the box, never the full picture.
        EXPECT_LE(thumbnail.width(), 192);
        EXPECT_LE(thumbnail.height(), 144);
        EXPECT_FALSE(thumbnail.isNull());
    }

    QMetaObject::invokeMethod(form, "chooseFiles", Q_ARG(QList<QUrl>, { QUrl::fromLocalFile(huge.fileName()) }));
    EXPECT_EQ(textOf("feedbackError"), u"Each screenshot must be smaller than 5 MB.");
    // The oversized file is refused alone, and the two earlier rows stay.
    EXPECT_EQ(attachments->rowCount(), 2);

    // One removable thumbnail per attachment.
    QList<QQuickItem *> removeButtons;
    std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
        if (item->objectName() == u"feedbackRemoveAttachment")
            removeButtons.append(item);
        for (QQuickItem *child : item->childItems())
            collect(child);
    };
    (void)window->grabWindow();
    collect(root);
    ASSERT_EQ(removeButtons.size(), 2);
    click(removeButtons[0]);
    QCoreApplication::processEvents();
    ASSERT_EQ(attachments->rowCount(), 1);
    // The first button belongs to wide.png, so tall.png is left.
    EXPECT_EQ(attachments->index(0, 0).data(attachments->roleNames().key("filename")).toString(), u"tall.png");
}

TEST(FeedbackThumbnails, AreNeverDecodedBeyondTheirBound)
{
    const QSize box { 192, 144 };
    // A picture of more pixels than allowed gets no thumbnail: it is not decoded at all.
    EXPECT_EQ(QuorFeedbackAttachmentList::thumbnailDataURL(pngOf({ 20, 20 }, Qt::red), box, 399), QString());
    EXPECT_FALSE(QuorFeedbackAttachmentList::thumbnailDataURL(pngOf({ 20, 20 }, Qt::red), box, 400).isEmpty());
    // Bytes that are no picture, or a picture cut short, give none either.
    EXPECT_EQ(QuorFeedbackAttachmentList::thumbnailDataURL("not a picture", box), QString());
    // The first 30 bytes of a PNG are a truncated file.
    EXPECT_EQ(QuorFeedbackAttachmentList::thumbnailDataURL(pngOf({ 64, 48 }, Qt::red).left(30), box), QString());
}

TEST_F(FeedbackSheet, OpenInBrowserOpensThePageOfTheChosenKind)
{
    ASSERT_TRUE(loadSheet(QStringLiteral("https://site.example"), QStringLiteral("tr")));
    // Each kind button is named after its kind, here new_app.
    press("feedbackKind_new_app");
    EXPECT_EQ(form->property("kind").toString(), u"new_app");
    press("feedbackOpenInBrowser");
    ASSERT_EQ(desktop->openedURLs.size(), 1);
    EXPECT_EQ(desktop->openedURLs[0].host(), u"site.example");
    // The page path follows the sheet's language, tr here.
    EXPECT_EQ(desktop->openedURLs[0].path(), u"/tr/geri-bildirim");
    // The query carries the chosen kind.
    EXPECT_TRUE(desktop->openedURLs[0].query().contains(u"type=new_app"));
}

} // namespace
