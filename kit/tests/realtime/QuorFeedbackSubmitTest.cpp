/*
 * Tests QuorFeedbackService::submit end to end against a LocalHttpServer on real sockets. It
 * covers the exact multipart request, how server answers turn into receipts or errors, the idle
 * time-out and whole-exchange deadline, the cap on answer size, redirects, line breaks in header
 * values, local validation, and outcomes for receivers that are gone. submitAndWait calls submit
 * with a receiver that lives on its stack, then runs the event loop until the callback fills the
 * outcome; the callback also records whether it ran on the main thread. Each test starts its own
 * server, so its request and connection counts begin at zero.
 */
#include "kit/feedback/QuorFeedbackService.h"
#include "kit/feedback/QuorFeedbackSession.h"
#include "kit/tests/feedback/LocalHttpServer.h"
#include "testing/EventLoopWait.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

using namespace swivra;

namespace {

using namespace std::chrono_literals;

// Submits through a session of the test's own and waits (on real I/O) for the outcome.
class SubmitFixture : public ::testing::Test
{
protected:
    // The padded email and the empty sender name are deliberate. The expected body shows the email
    // trimmed and carries no part for the name.
    QuorFeedbackService::Submission submission(const QString &baseURL)
    {
        // The screenshot bytes only begin like a PNG; submit sends them unchanged, as the expected
        // body shows.
        return {
            .appName = "Swivra",
            .version = { "1.4.2", "57" },
            .kind = QuorFeedbackKind::bug,
            .email = " ada@example.org ",
            .senderName = "",
            .subject = "Crash",
            .message = "It crashes when I press Tab twice.",
            .screenshots
            = { { .filename = "shot.png", .mimeType = "image/png", .data = QByteArray("\x89PNG\r\n\0\x01", 8) } },
            .language = QuorLanguage::en,
            .baseURL = baseURL,
            .session = &session,
            .timeout = 20s,
        };
    }

    std::optional<QuorFeedbackResult> submitAndWait(QuorFeedbackService::Submission request)
    {
        std::optional<QuorFeedbackResult> outcome;
        // The receiver lives only for this call and the callback captures locals by reference, so
        // the outcome has to arrive before the function returns, which waitUntil waits for.
        QObject context;
        QuorFeedbackService::submit(std::move(request), &context, [&](const QuorFeedbackResult &result) {
            deliveredOnMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            outcome = result;
        });
        // submit must not call back synchronously, even for an error it finds before any network
        // use, as in the invalid-email test.
        EXPECT_FALSE(outcome.has_value()) << "delivered before submit() returned";
        EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }));
        return outcome;
    }

    QuorFeedbackSession session;
    bool deliveredOnMainThread = false;
};

TEST_F(SubmitFixture, SendsTheExactRequestAndReturnsTheReceipt)
{
    // The answer has no message, so the receipt falls back to the default English thank-you text.
    LocalHttpServer server({ .status = 201, .body = R"({"reference_code":"FB-77","attachments_count":1})" });
    // The trailing slash on the base URL does not double the slash in the path.
    const auto outcome = submitAndWait(submission(server.baseURL() + "/"));
    ASSERT_TRUE(outcome.has_value());
    ASSERT_TRUE(outcome->hasValue()) << outcome->error().localizedDescription(QuorLanguage::en).toStdString();
    EXPECT_EQ(outcome->value(), (QuorFeedbackReceipt { "FB-77", 1, "Thank you! Your feedback has been received." }));
    EXPECT_TRUE(deliveredOnMainThread);

    ASSERT_EQ(server.requests().size(), 1);
    const QByteArray request = server.requests().first();
    const QByteArray head = LocalHttpServer::head(request);
    EXPECT_TRUE(head.startsWith("POST /api/v1/feedback HTTP/1.1\r\n")) << head.toStdString();
    EXPECT_EQ(LocalHttpServer::header(request, "Accept"), "application/json");
    EXPECT_EQ(LocalHttpServer::header(request, "User-Agent"), "Calderra/Swivra QuorKit");
    const QByteArray contentType = LocalHttpServer::header(request, "Content-Type");
    ASSERT_TRUE(contentType.startsWith("multipart/form-data; boundary=QuorFeedback-")) << contentType.toStdString();
    // The boundary is everything after the first '=' of the Content-Type value.
    const QByteArray boundary = contentType.mid(contentType.indexOf('=') + 1);

    // The os_info value depends on the machine, so it comes from the service itself rather than a
    // literal.
    const QByteArray os = QuorFeedbackService::currentOSDescription().toUtf8();
    const auto part = [&](const char *name, const QByteArray &value) -> QByteArray {
        return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    };
    // Part order: type, program_slug (the app name in lower case), program_name, the trimmed
    // email, subject, message, app_version (the short version only, without build "57"), os_info,
    // locale and source, then the file part and the closing boundary. There is no sender part
    // because senderName is empty.
    const QByteArray expectedBody = part("type", "bug") + part("program_slug", "swivra")
        + part("program_name", "Swivra") + part("email", "ada@example.org") + part("subject", "Crash")
        + part("message", "It crashes when I press Tab twice.") + part("app_version", "1.4.2") + part("os_info", os)
        + part("locale", "en") + part("source", "desktop_app") + "--" + boundary
        + "\r\nContent-Disposition: form-data; name=\"screenshots[]\"; filename=\"shot.png\"\r\n"
          "Content-Type: image/png\r\n\r\n"
        + QByteArray("\x89PNG\r\n\0\x01", 8) + "\r\n--" + boundary + "--\r\n";
    EXPECT_EQ(LocalHttpServer::body(request), expectedBody);
    // Content-Length must equal the byte size of the body.
    EXPECT_EQ(LocalHttpServer::header(request, "Content-Length").toLongLong(), expectedBody.size());
}

TEST_F(SubmitFixture, AnswersOfTheServer)
{
    struct Case
    {
        const char *name;
        LocalHttpServer::Answer answer;
        QuorFeedbackResult expected;
    };
    const Case cases[] = {
        { "201 with an empty body", { .status = 201, .contentType = "", .body = "" },
            QuorFeedbackReceipt { "QUOR-FB-OK", 1, "Thank you! Your feedback has been received." } },
        { "422 with a JSON message",
            { .status = 422, .reason = "Unprocessable Entity", .body = R"({"message":"Blocked"})" },
            QuorFeedbackResult::failure(QuorFeedbackError::rejected("Blocked")) },
        { "500 with HTML",
            { .status = 500, .reason = "Internal Server Error", .contentType = "text/html", .body = "<h1>Down</h1>" },
            QuorFeedbackResult::failure(QuorFeedbackError::rejected("HTTP 500")) },
    };
    for (const Case &c : cases) {
        LocalHttpServer server(c.answer);
        const auto outcome = submitAndWait(submission(server.baseURL()));
        ASSERT_TRUE(outcome.has_value()) << c.name;
        ASSERT_EQ(outcome->hasValue(), c.expected.hasValue()) << c.name;
        if (c.expected.hasValue()) {
            EXPECT_EQ(outcome->value(), c.expected.value()) << c.name;
        } else {
            EXPECT_EQ(outcome->error(), c.expected.error()) << c.name;
        }
        // Each answer costs exactly one request; none of these outcomes leads to a retry.
        EXPECT_EQ(server.requests().size(), 1) << c.name;
    }
}

TEST_F(SubmitFixture, AClosedPortIsANetworkFailure)
{
    QString baseURL;
    {
        // The server is destroyed before the submit, so nothing started by this test listens on
        // that port anymore.
        LocalHttpServer closed({});
        baseURL = closed.baseURL();
    }
    const auto outcome = submitAndWait(submission(baseURL));
    ASSERT_TRUE(outcome.has_value());
    ASSERT_FALSE(outcome->hasValue());
    EXPECT_EQ(outcome->error().kind, QuorFeedbackError::networkFailure);
    EXPECT_FALSE(outcome->error().detail.isEmpty());
    // The network error keeps a non-empty detail, and its English description begins with the
    // fixed phrase checked here.
    EXPECT_TRUE(outcome->error().localizedDescription(QuorLanguage::en).startsWith(u"Could not reach "));
}

TEST_F(SubmitFixture, AServerThatNeverAnswersTimesOut)
{
    // A silent server accepts and reads the request but never answers, so only the 300 ms time-out
    // can end the exchange.
    LocalHttpServer silent({ .silent = true });
    auto request = submission(silent.baseURL());
    request.timeout = 300ms;
    const auto outcome = submitAndWait(request);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(silent.requests().size(), 1);
    ASSERT_FALSE(outcome->hasValue());
    EXPECT_EQ(outcome->error(), QuorFeedbackError::network("The request timed out."));
}

TEST_F(SubmitFixture, AWholeExchangeEndsAtItsDeadlineThoughDataKeepsTrickling)
{
    // A byte every 20 ms never lets the idle time-out (20 s here) run out.
    LocalHttpServer trickle({ .status = 200, .reason = "OK", .misbehaviour = LocalHttpServer::Misbehaviour::trickle });
    auto request = submission(trickle.baseURL());
    // The deadline bounds the whole exchange, while timeout only bounds the quiet time between
    // bytes.
    request.deadline = 400ms;
    const auto outcome = submitAndWait(request);
    ASSERT_TRUE(outcome.has_value()) << "no outcome while the server trickled";
    ASSERT_FALSE(outcome->hasValue());
    EXPECT_EQ(outcome->error(), QuorFeedbackError::network("The request timed out."));
    // Bytes of the answer were already flowing, so it is the deadline that cut off an exchange
    // that was still active.
    EXPECT_GT(trickle.bodyBytesSent(), 0);
    EXPECT_EQ(trickle.requests().size(), 1);
}

TEST_F(SubmitFixture, AnswersBeyondOneMegabyteFail)
{
    using M = LocalHttpServer::Misbehaviour;
    const QByteArray receiptJson = R"({"reference_code":"FB-9"})";
    // JSON plus trailing spaces totals exactly maxResponseBytes; spaces after the object are still
    // valid JSON.
    const QByteArray largestAnswer
        = receiptJson + QByteArray(QuorFeedbackService::maxResponseBytes - receiptJson.size(), ' ');
    struct Case
    {
        const char *name;
        LocalHttpServer::Answer answer;
        std::optional<QString> referenceCode; // absent: the submission fails as too large
    };
    const Case cases[] = {
        { "2 GiB announced", { .status = 200, .misbehaviour = M::endlessBody, .endlessLength = qint64(2) << 30 },
            std::nullopt },
        { "64 MiB unannounced", { .status = 200, .misbehaviour = M::endlessBody, .endlessCap = qint64(64) << 20 },
            std::nullopt },
        { "an error page of 64 MiB", { .status = 500, .misbehaviour = M::endlessBody }, std::nullopt },
        { "exactly the limit", { .status = 200, .body = largestAnswer }, QString("FB-9") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpServer server(c.answer);
        const auto outcome = submitAndWait(submission(server.baseURL()));
        ASSERT_TRUE(outcome.has_value());
        if (c.referenceCode) {
            ASSERT_TRUE(outcome->hasValue());
            EXPECT_EQ(outcome->value().referenceCode, *c.referenceCode);
        } else {
            ASSERT_FALSE(outcome->hasValue());
            EXPECT_EQ(outcome->error(), QuorFeedbackError::network("The server's answer is too large."));
        }
    }
}

TEST_F(SubmitFixture, AServerThatClosesWithoutAnAnswerGetsTheSubmissionOnce)
{
    // The server reads the request and then closes the connection without an answer.
    LocalHttpServer server({ .misbehaviour = LocalHttpServer::Misbehaviour::closeAfterRequest });
    const auto outcome = submitAndWait(submission(server.baseURL()));
    ASSERT_TRUE(outcome.has_value());
    ASSERT_FALSE(outcome->hasValue());
    EXPECT_EQ(outcome->error().kind, QuorFeedbackError::networkFailure);
    EXPECT_EQ(server.requests().size(), 1);
    // A single connection shows the submission was not resent on a fresh connection after the
    // close.
    EXPECT_EQ(server.connections(), 1);
}

TEST_F(SubmitFixture, RedirectsAreReportedNotFollowed)
{
    // The redirect target would answer with a receipt, so any follow would show up as a connection
    // to it.
    LocalHttpServer elsewhere({ .status = 200, .body = R"({"reference_code":"ELSEWHERE"})" });
    const QByteArray location = (elsewhere.baseURL() + "/api/v1/feedback").toUtf8();
    for (const int status : { 301, 302, 303, 307, 308 }) {
        SCOPED_TRACE(status);
        LocalHttpServer server({ .status = status, .reason = "Moved", .headers = { { "Location", location } } });
        const auto outcome = submitAndWait(submission(server.baseURL()));
        ASSERT_TRUE(outcome.has_value());
        ASSERT_FALSE(outcome->hasValue());
        // Every redirect status, 303 included, comes back as a rejection naming the status.
        EXPECT_EQ(outcome->error(), QuorFeedbackError::rejected("HTTP " + QString::number(status)))
            << outcome->error().localizedDescription(QuorLanguage::en).toStdString();
        EXPECT_EQ(server.requests().size(), 1);
    }
    // No redirect was followed, since the target never received a connection.
    EXPECT_EQ(elsewhere.connections(), 0);
}

TEST_F(SubmitFixture, ALineBreakInTheAppNameStartsNoHeader)
{
    LocalHttpServer server({ .status = 201, .body = "{}" });
    auto request = submission(server.baseURL());
    // The CR LF would end the User-Agent line early and start a new header if it were copied into
    // the request as it is.
    request.appName = "Swivra\r\nX-Injected: yes";
    const auto outcome = submitAndWait(request);
    ASSERT_TRUE(outcome.has_value());
    ASSERT_EQ(server.requests().size(), 1);
    const QByteArray sent = server.requests().first();
    EXPECT_EQ(LocalHttpServer::header(sent, "X-Injected"), "");
    // The line-break characters are dropped and the rest of the name is kept, so the injected text
    // stays inside the User-Agent value.
    EXPECT_EQ(LocalHttpServer::header(sent, "User-Agent"), "Calderra/SwivraX-Injected: yes QuorKit");
}

TEST_F(SubmitFixture, InvalidInputFailsWithoutTouchingTheNetwork)
{
    LocalHttpServer server({});
    auto request = submission(server.baseURL());
    // An address this malformed fails the local check, so nothing is sent.
    request.email = "nope";
    const auto outcome = submitAndWait(request);
    ASSERT_TRUE(outcome.has_value());
    ASSERT_FALSE(outcome->hasValue());
    EXPECT_EQ(outcome->error(), QuorFeedbackError::of(QuorFeedbackError::invalidEmail));
    // Even an error found before any network use is delivered on the main thread, after submit has
    // returned.
    EXPECT_TRUE(deliveredOnMainThread);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(SubmitFixture, AnOutcomeForAGoneReceiverIsDropped)
{
    LocalHttpServer silent({ .silent = true });
    auto request = submission(silent.baseURL());
    request.timeout = 200ms;
    auto called = std::make_shared<bool>(false);
    {
        QObject gone;
        // The shared flag is captured by value, so the lambda can still be called safely after
        // `gone`, its receiver, is destroyed at the end of the block.
        QuorFeedbackService::submit(request, &gone, [called](const QuorFeedbackResult &) { *called = true; });
    }
    // A later submission on the same session times out after the first one.
    const auto outcome = submitAndWait(request);
    ASSERT_TRUE(outcome.has_value());
    // Two requests show that the first submission was really sent even though its receiver was
    // gone.
    EXPECT_EQ(silent.requests().size(), 2);
    // The first callback never ran, because its receiver no longer existed when the outcome
    // arrived.
    EXPECT_FALSE(*called);
}

} // namespace
