#pragma once

#include "kit/feedback/QuorFeedbackError.h"
#include "kit/feedback/QuorFeedbackKind.h"
#include "kit/feedback/QuorFeedbackReceipt.h"
#include "kit/feedback/QuorFeedbackScreenshot.h"
#include "kit/foundation/QuorBundle.h"
#include "kit/foundation/QuorResult.h"
#include "kit/localization/QuorLanguage.h"
#include "kit/logging/QuorAppVersion.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>

class QObject;

namespace swivra {

class DesktopServices;
class Pasteboard;
class QuorFeedbackSession;

using QuorFeedbackResult = QuorResult<QuorFeedbackReceipt, QuorFeedbackError>;

// The maker's feedback service: its address, the web feedback page, and submissions of the
// in-app form as multipart uploads to "/api/v1/feedback". Nothing of a submission (address,
// name, message, screenshots) is ever logged.
class QuorFeedbackService
{
public:
    static constexpr int maxScreenshots = 5;
    // A screenshot of exactly this size is accepted.
    static constexpr qsizetype maxScreenshotBytes = 5'242'880;
    static constexpr int maxScreenshotMegabytes = 5;
    // The longest details accepted, in characters: far beyond any note a person types, and it
    // keeps a request's text (a paste of a whole log, say) to a few hundred kilobytes at most.
    static constexpr int maxMessageCharacters = 20'000;
    // How long an exchange may go without any data moving.
    static constexpr std::chrono::milliseconds requestTimeout { 25'000 };
    // How long a whole exchange may take, however steadily data moves: long enough to send five
    // screenshots over a slow line.
    static constexpr std::chrono::milliseconds requestDeadline { 300'000 };
    // The largest answer read; a longer one fails the submission.
    static constexpr qsizetype maxResponseBytes = 1'048'576;
    // Texts of the server's that are shown to the user are cut to this many characters.
    static constexpr qsizetype maxServerTextCharacters = 300;
    static inline const QString baseURLDefaultsKey = QStringLiteral("com.calderra.feedbackBaseURL");
    static inline const QString baseURLEnvironmentVariable = QStringLiteral("CALDERRA_FEEDBACK_BASE_URL");
    // The default of the base-address setting: the maker's web site, without a trailing slash.
    static inline const QString defaultBaseURL = QStringLiteral("https://calderra.app");

    // The host of the default service, named in the network-failure texts.
    static QString serviceHost();

    // The first non-blank of: `override`, the environment variable, the user default, the
    // default — trimmed of white space and of "/" at both ends. Values from the environment and
    // the user defaults are taken only when they are http or https addresses with a host;
    // anything else is passed over.
    static QString resolvedBaseURL(const std::optional<QString> &override = std::nullopt);
    // Lower-cased, keeping only letters and digits: "Swivra" gives "swivra".
    static QString normalizedAppSlug(const QString &name);
    // The running system: "Debian GNU/Linux 12 (x86_64)" from os-release and the CPU architecture.
    static QString currentOSDescription();
    // The same from the text of an os-release file: NAME and VERSION_ID, then the architecture.
    static QString osDescription(QByteArrayView osRelease, const QString &architecture);
    // The bundle's display name, else its name, else the process name, else `fallback`.
    static QString resolvedCurrentAppName(const QuorBundle &bundle, const QString &fallback);

    struct PageOptions
    {
        QString appName;
        QuorAppVersion version;
        QuorFeedbackKind kind = QuorFeedbackKind::feature;
        QuorLanguage language = QuorLanguage::en;
        std::optional<QString> baseURL;
    };
    // The web feedback page in the language, pre-filled through its query; absent when the base
    // address does not make an http or https URL.
    static std::optional<QUrl> webFeedbackURL(const PageOptions &options);
    // Opens the web feedback page in the browser; does nothing when there is none. True when the
    // desktop took the page (false also when nothing could open it: no browser registered).
    static bool openInBrowser(const PageOptions &options, DesktopServices &workspace);
    // The same through the process's installed desktop services.
    static bool openInBrowser(const PageOptions &options);

    // The MIME type of an image file's bytes when they are a PNG, JPEG, WebP or GIF image (from
    // their content, whatever the name says); absent for anything else.
    static std::optional<QString> imageMimeType(const QByteArray &data);

    // PNG data on the pasteboard as it is, else any image on it converted to PNG; absent when
    // the pasteboard holds no image. Main thread.
    static std::optional<QuorFeedbackScreenshot> readScreenshotFromPasteboard(const Pasteboard &pasteboard);
    // The same from the process's installed pasteboard.
    static std::optional<QuorFeedbackScreenshot> readScreenshotFromPasteboard();

    struct FormField
    {
        QString name;
        QString value;
    };
    // multipart/form-data: the non-empty fields, then the screenshots as "screenshots[]", then
    // the closing boundary; lines end in CR LF.
    static QByteArray buildMultipartBody(
        const QString &boundary, const QList<FormField> &fields, const QList<QuorFeedbackScreenshot> &screenshots);

    struct Submission
    {
        QString appName;
        QuorAppVersion version;
        QuorFeedbackKind kind = QuorFeedbackKind::feature;
        QString email;
        QString senderName;
        QString subject;
        QString message;
        QList<QuorFeedbackScreenshot> screenshots;
        QuorLanguage language = QuorLanguage::en;
        std::optional<QString> baseURL;
        // Null: the shared session.
        QuorFeedbackSession *session = nullptr;
        // How long the exchange may go without any data moving.
        std::chrono::milliseconds timeout = requestTimeout;
        // How long the whole exchange may take.
        std::chrono::milliseconds deadline = requestDeadline;
    };

    // A submission that passed the checks, ready to be sent.
    struct PreparedRequest
    {
        QUrl endpoint;
        QString boundary;
        QList<FormField> fields;
        QList<QuorFeedbackScreenshot> screenshots;
        QList<std::pair<QByteArray, QByteArray>> headers;
    };
    // The checks in order (e-mail, message length, screenshot count, screenshot size, endpoint), then
    // the boundary, subject, fields and headers. Header values carry no control characters (a line
    // break in the application's name would start a header of its own): they are left out.
    static QuorResult<PreparedRequest, QuorFeedbackError> prepare(const Submission &submission);
    // What an HTTP answer means: 2xx a receipt (with defaults for what the body lacks), anything
    // else serverRejected with the body's "message" or "HTTP <status>". The server's texts are
    // shown to the user, so they are made safe to show first (serverText()).
    static QuorFeedbackResult interpretResponse(
        int statusCode, const QByteArray &body, int screenshotsSent, QuorLanguage language);

    // A text from the server as it may be shown: without control characters and without the
    // invisible marks that reorder text (bidirectional overrides, embeddings, isolates), white
    // space runs as one space, and at most maxServerTextCharacters characters ("…" ends a cut).
    static QString serverText(const QString &text);

    // Checks and sends the submission off the calling thread and calls `completion` with the
    // outcome on `context`'s thread (which runs an event loop), never before submit() has
    // returned. `context` is required; when it is destroyed first, the outcome is dropped.
    static void submit(
        Submission submission, const QObject *context, std::function<void(const QuorFeedbackResult &)> completion);
};

} // namespace swivra
