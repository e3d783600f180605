// Submits feedback, over and over, to a server on 127.0.0.1 that misbehaves in every way a hostile
// or broken one does: it trickles its answer, answers without end (announced or not), reads the
// request and closes, redirects elsewhere, never answers, or answers with a huge message full of
// direction overrides. Every submission must fail in bounded time, reach the server exactly once,
// never reach the redirect's target, keep the process's memory small, and show only safe text.
// Prints one verdict line; exits 1 on any failure.

#include "StressVerdict.h"
#include "kit/feedback/QuorFeedbackService.h"
#include "kit/feedback/QuorFeedbackSession.h"
#include "kit/tests/feedback/LocalHttpServer.h"
#include "testing/EventLoopWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <cstdio>
#include <optional>

using namespace swivra;

namespace {

using namespace std::chrono_literals;
using M = LocalHttpServer::Misbehaviour;

// Rejects any control character (category Other_Control, which includes CR and LF), the
// bidirectional embedding and override range U+202A to U+202E and the isolate range U+2066 to
// U+2069, then bounds the length.
bool isSafeToShow(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (c.category() == QChar::Other_Control || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069))
            return false;
    }
    // The bound is four times the service's limit on server text, so a description may add words
    // of its own around the server's text. The hostile body, with its fragment repeated 20000
    // times, is far past that.
    return text.size() <= 4 * QuorFeedbackService::maxServerTextCharacters;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A positive SWIVRA_STRESS_ROUNDS sets the rounds; unset, zero, negative or unparsable values
    // give 20.
    const int rounds = qEnvironmentVariableIntValue("SWIVRA_STRESS_ROUNDS") > 0
        ? qEnvironmentVariableIntValue("SWIVRA_STRESS_ROUNDS")
        : 20;

    // The message field repeats a JSON-escaped fragment 20000 times. The fragment holds a
    // direction override, an escaped CR LF and a header-like line, so a description that passes it
    // through fails isSafeToShow.
    const QByteArray hostileMessage
        = "{\"message\":\"" + QByteArray("\\u202Eexe.gpj\\r\\nX-Evil: 1 ").repeated(20000) + "\"}";
    // The redirect target. Its connection count must still be zero at the end, or the verdict
    // fails.
    LocalHttpServer elsewhere({ .status = 200, .body = R"({"reference_code":"ELSEWHERE"})" });
    const QByteArray location = (elsewhere.baseURL() + "/api/v1/feedback").toUtf8();
    struct Behaviour
    {
        const char *name;
        LocalHttpServer::Answer answer;
    };
    const Behaviour behaviours[] = {
        { "trickle", { .status = 200, .misbehaviour = M::trickle } },
        { "2 GiB announced", { .status = 200, .misbehaviour = M::endlessBody, .endlessLength = qint64(2) << 30 } },
        { "2 GiB unannounced", { .status = 200, .misbehaviour = M::endlessBody, .endlessCap = qint64(2) << 30 } },
        { "read and close", { .misbehaviour = M::closeAfterRequest } },
        { "302 elsewhere", { .status = 302, .reason = "Found", .headers = { { "Location", location } } } },
        { "307 elsewhere", { .status = 307, .reason = "Temporary Redirect", .headers = { { "Location", location } } } },
        { "308 elsewhere", { .status = 308, .reason = "Permanent Redirect", .headers = { { "Location", location } } } },
        { "silent", { .silent = true } },
        { "hostile message", { .status = 422, .reason = "Unprocessable", .body = hostileMessage } },
    };

    QuorFeedbackSession session;
    int failures = 0;
    int duplicates = 0;
    int submissions = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    // SWIVRA_STRESS_ONLY=<name> runs one behaviour, for looking into it.
    const QByteArray only = qgetenv("SWIVRA_STRESS_ONLY");
    int behavioursRun = 0;
    for (const Behaviour &behaviour : behaviours) {
        if (!only.isEmpty() && only != behaviour.name)
            continue;
        ++behavioursRun;
        // A new server for each behaviour, so requests() and connections() below count only this
        // behaviour's rounds.
        LocalHttpServer server(behaviour.answer);
        for (int round = 0; round < rounds; ++round) {
            // The CR LF inside appName would start a header of its own if it reached the request
            // unescaped. The check over the server's requests below catches that.
            QuorFeedbackService::Submission submission {
                .appName = QStringLiteral("Swivra\r\nX-Injected: yes"),
                .version = { QStringLiteral("1.0.0"), QStringLiteral("100") },
                .kind = QuorFeedbackKind::bug,
                .email = QStringLiteral("ada@example.org"),
                .subject = QStringLiteral("Stress"),
                .message = QStringLiteral("A submission of the stress run."),
                .baseURL = server.baseURL(),
                .session = &session,
                .timeout = 500ms,
                .deadline = 1500ms,
            };
            std::optional<QuorFeedbackResult> outcome;
            // A new context is created each round and passed to submit together with the callback,
            // which writes into this round's outcome.
            QObject context;
            QuorFeedbackService::submit(
                submission, &context, [&](const QuorFeedbackResult &result) { outcome = result; });
            ++submissions;
            // Twenty seconds is far beyond the 1500 ms deadline, so a missing outcome means the
            // submission never finished. That round is counted as a failure and skipped.
            if (!waitUntil([&] { return outcome.has_value(); }, 20s)) {
                std::fprintf(stderr, "%s: no outcome\n", behaviour.name);
                ++failures;
                continue;
            }
            // Every behaviour is meant to end in an error, so any accepted result fails the round.
            if (outcome->hasValue()) {
                std::fprintf(stderr, "%s: reported as accepted\n", behaviour.name);
                ++failures;
            } else if (!isSafeToShow(outcome->error().localizedDescription(QuorLanguage::en))) {
                std::fprintf(stderr, "%s: unsafe text\n", behaviour.name);
                ++failures;
            }
        }
        // Whatever Qt might still retry would arrive within this.
        waitUntil([] { return false; }, 100ms);
        // Each behaviour needs exactly one request and one connection per round. For example, with
        // 20 rounds, one retry makes 21 requests and adds 1 to duplicates.
        if (server.requests().size() != rounds || server.connections() != rounds) {
            std::fprintf(stderr, "%s: %lld requests over %d connections for %d submissions\n", behaviour.name,
                qlonglong(server.requests().size()), server.connections(), rounds);
            duplicates += int(server.requests().size()) - rounds;
            ++failures;
        }
        for (const QByteArray &request : server.requests()) {
            if (!LocalHttpServer::header(request, "X-Injected").isEmpty()) {
                std::fprintf(stderr, "%s: a header was injected\n", behaviour.name);
                ++failures;
            }
        }
    }
    // ru_maxrss is in kilobytes here, so dividing by 1024 gives MiB for the 512 MiB bound.
    const long peak = stressPeakKilobytes() / 1024;
    const int followed = elsewhere.connections();
    // A pass needs no failed round, no connection to the redirect target, and a peak below 512
    // MiB.
    const bool ok = failures == 0 && followed == 0 && peak >= 0 && peak < 512;
    std::printf("stress feedback-hostile-server: %s (%d behaviours x %d submissions in %.1f s, %d duplicates, "
                "%d followed redirects, peak RSS %ld MiB)\n",
        ok ? "ok" : "FAILED", behavioursRun, rounds, double(elapsed.elapsed()) / 1000, duplicates, followed, peak);
    return ok ? 0 : 1;
}
