/*
 * Validates feedback submissions, builds their upload requests and builds the browser fallback
 * page URL. resolvedBaseURL takes an explicit override first, then an environment variable, then a
 * stored default, then the built-in address. The environment and stored values must be http(s)
 * addresses with a host. prepare checks the email, message, screenshots and endpoint, then
 * assembles form fields and headers. buildMultipartBody serializes fields and screenshots into a
 * multipart body. interpretResponse turns a status code and JSON reply into a receipt or an error,
 * passing all server text through serverText. submit either starts an upload on a session or
 * reports the validation error through a queued call.
 */
#include "kit/feedback/QuorFeedbackService.h"

#include "kit/feedback/QuorFeedbackSession.h"
#include "kit/feedback/QuorFeedbackUpload.h"
#include "kit/foundation/QuorJson.h"
#include "kit/foundation/QuorStandardDefaults.h"
#include "kit/foundation/QuorStandardDesktopServices.h"
#include "kit/foundation/QuorStandardPasteboard.h"
#include "kit/localization/QuorText.h"
#include "kit/text/QuorGraphemes.h"
#include "platform/DesktopServices.h"
#include "platform/Pasteboard.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QOperatingSystemVersion>
#include <QSysInfo>
#include <QUrlQuery>
#include <QUuid>

namespace swivra {

namespace {

// Trimmed of white space and line breaks, then of "/" at both ends.
QString cleanedBaseURL(const QString &candidate)
{
    // Example: "//a/b//" becomes "a/b". Leading slashes are removed too, not only trailing ones.
    QStringView text = QStringView(candidate).trimmed();
    while (text.startsWith(u'/'))
        text = text.sliced(1);
    while (text.endsWith(u'/'))
        text.chop(1);
    return text.toString();
}

bool isWebURL(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

// Values from outside the program only count when they name a web address; a file: or custom
// scheme would hand the feedback (or the browser) to something other than a web server.
std::optional<QString> acceptedOutsideBaseURL(const std::optional<QString> &candidate)
{
    if (!candidate)
        return std::nullopt;
    const QString cleaned = cleanedBaseURL(*candidate);
    // StrictMode makes a malformed address invalid instead of being tolerantly corrected.
    if (cleaned.isEmpty() || !isWebURL(QUrl(cleaned, QUrl::StrictMode)))
        return std::nullopt;
    return cleaned;
}

// os-release values may be quoted in the shell's way.
QString osReleaseValue(QStringView raw)
{
    // Single quotes are stripped with their contents kept literally. Double quotes are stripped
    // and their escapes resolved. Anything else is returned trimmed.
    raw = raw.trimmed();
    if (raw.size() >= 2 && raw.front() == u'\'' && raw.back() == u'\'')
        return raw.sliced(1, raw.size() - 2).toString();
    if (raw.size() >= 2 && raw.front() == u'"' && raw.back() == u'"') {
        const QStringView inner = raw.sliced(1, raw.size() - 2);
        QString value;
        for (qsizetype i = 0; i < inner.size(); ++i) {
            // A backslash counts as an escape only before ", \, $ or `. Before any other character
            // it is kept.
            if (inner[i] == u'\\' && i + 1 < inner.size() && QStringView(u"\"\\$`").contains(inner[i + 1]))
                ++i;
            value.append(inner[i]);
        }
        return value;
    }
    return raw.toString();
}

// Characters that change the order or direction in which the text around them is shown, without
// being seen themselves: a message could pass for another one (U+202E turns "gpj.exe" around).
bool isDirectionalFormatting(char32_t c)
{
    // Covers U+061C, U+200E and U+200F, the embedding and override range U+202A–U+202E, and the
    // isolate range U+2066–U+2069.
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// A header value with its control characters (C0, DEL, C1) left out.
QByteArray headerValue(const QString &value)
{
    QString cleaned;
    cleaned.reserve(value.size());
    for (const QChar c : value) {
        // Removing CR and LF along with the other control characters keeps a value from splitting
        // the header line.
        if (c.category() != QChar::Other_Control)
            cleaned.append(c);
    }
    return cleaned.toUtf8();
}

QByteArray pngData(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // An empty array signals that encoding failed. The pasteboard reader treats empty as "no
    // screenshot".
    if (!image.save(&buffer, "PNG"))
        return {};
    return png;
}

} // namespace

QString QuorFeedbackService::serviceHost()
{
    return QUrl(defaultBaseURL).host();
}

QString QuorFeedbackService::resolvedBaseURL(const std::optional<QString> &override)
{
    // An override is accepted as soon as anything is left after cleaning, without the web-address
    // check. A non-web override is caught later, by the callers' isWebURL checks.
    if (override) {
        const QString cleaned = cleanedBaseURL(*override);
        if (!cleaned.isEmpty())
            return cleaned;
    }
    // If the variable is set but is not a web address, resolution falls through to the stored
    // default.
    if (qEnvironmentVariableIsSet(qPrintable(baseURLEnvironmentVariable))) {
        if (const auto fromEnvironment
            = acceptedOutsideBaseURL(qEnvironmentVariable(qPrintable(baseURLEnvironmentVariable))))
            return *fromEnvironment;
    }
    if (const auto fromDefaults = acceptedOutsideBaseURL(QuorStandardDefaults::get().string(baseURLDefaultsKey)))
        return *fromDefaults;
    return defaultBaseURL;
}

QString QuorFeedbackService::normalizedAppSlug(const QString &name)
{
    // NFC composition runs first, so "e" followed by a combining accent becomes one letter.
    // Example: "Café Tool!" gives "cafétool".
    const QString folded = name.normalized(QString::NormalizationForm_C).toLower();
    QString slug;
    bool keptBase = false;
    for (const char32_t c : folded.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        const bool isMark = category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
            || category == QChar::Mark_Enclosing;
        // Accents that did not compose stay with the letter they belong to.
        const bool keep = QChar::isLetterOrNumber(c) || (isMark && keptBase);
        if (keep)
            slug.append(QStringView(QChar::fromUcs4(c)));
        // keptBase records whether the last non-mark character was kept. Marks do not change it,
        // so stacked accents follow a kept letter, and marks after a dropped symbol are dropped
        // too.
        if (!isMark)
            keptBase = keep;
    }
    return slug;
}

QString QuorFeedbackService::osDescription(QByteArrayView osRelease, const QString &architecture)
{
    QString name;
    QString versionId;
    const QString text = QString::fromUtf8(osRelease);
    // Every line is trimmed. If a key appears more than once, its last occurrence wins.
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u"NAME="))
            name = osReleaseValue(line.sliced(5));
        else if (line.startsWith(u"VERSION_ID="))
            versionId = osReleaseValue(line.sliced(11));
    }
    // Example: NAME="Foo", VERSION_ID="2" and architecture x86_64 give "Foo 2 (x86_64)". Empty
    // input gives "Linux (x86_64)".
    if (name.isEmpty())
        name = QStringLiteral("Linux");
    const QString system = versionId.isEmpty() ? name : name % u' ' % versionId;
    return system % u" (" % architecture % u')';
}

QString QuorFeedbackService::currentOSDescription()
{
#if defined(Q_OS_MACOS)
    const auto version = QOperatingSystemVersion::current();
    // An "arm" architecture prefix selects the Apple Silicon label. A negative micro version
    // (unknown) is shown as 0.
    const bool appleSilicon = QSysInfo::currentCpuArchitecture().startsWith(u"arm");
    return u"macOS " % QString::number(version.majorVersion()) % u'.' % QString::number(version.minorVersion()) % u'.'
        % QString::number(std::max(version.microVersion(), 0)) % (appleSilicon ? u" (Apple Silicon)" : u" (Intel)");
#else
    // The first of the two files that opens is used, and at most 64 KiB of it is read. If neither
    // opens, the generic Linux name is used.
    for (const char *path : { "/etc/os-release", "/usr/lib/os-release" }) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly))
            return osDescription(file.read(64 * 1024), QSysInfo::currentCpuArchitecture());
    }
    return osDescription({}, QSysInfo::currentCpuArchitecture());
#endif
}

QString QuorFeedbackService::resolvedCurrentAppName(const QuorBundle &bundle, const QString &fallback)
{
    // The display name comes first, then the bundle name, then the application name. The fallback
    // is used only when all three are missing or empty.
    if (const auto displayName = bundle.trimmedString(QStringLiteral("CFBundleDisplayName")))
        return *displayName;
    if (const auto name = bundle.trimmedString(QStringLiteral("CFBundleName")))
        return *name;
    const QString processName = QCoreApplication::applicationName();
    return processName.isEmpty() ? fallback : processName;
}

std::optional<QUrl> QuorFeedbackService::webFeedbackURL(const PageOptions &options)
{
    const QString base = resolvedBaseURL(options.baseURL);
    // Turkish has its own path. Every other language uses "/<code>/feedback".
    const QString path = options.language == QuorLanguage::tr ? QStringLiteral("/tr/geri-bildirim")
                                                              : u'/' % options.language.rawValue() % u"/feedback";
    QUrl url(base % path, QUrl::StrictMode);
    // The check runs on the full URL, so an override that is not a web address ends here with
    // nullopt.
    if (!isWebURL(url))
        return std::nullopt;

    QUrlQuery query;
    // Example: the app "C++" is sent with each plus written as %2B.
    const auto add = [&query](const QString &key, const QString &value) {
        // QUrlQuery leaves "+" as it is, which web servers read as a space.
        query.addQueryItem(key, QString(value).replace(u'+', QStringLiteral("%2B")));
    };
    add(QStringLiteral("type"), rawValue(options.kind));
    add(QStringLiteral("source"), QStringLiteral("desktop_app"));
    add(QStringLiteral("os"), currentOSDescription());
    // The app parameter is omitted when the name contains no letters or digits.
    if (const QString slug = normalizedAppSlug(options.appName); !slug.isEmpty())
        add(QStringLiteral("app"), slug);
    if (!options.version.shortVersion.isEmpty())
        add(QStringLiteral("version"), options.version.shortVersion);
    url.setQuery(query);
    return url;
}

bool QuorFeedbackService::openInBrowser(const PageOptions &options, DesktopServices &workspace)
{
    const auto url = webFeedbackURL(options);
    // Returns false both when no valid URL can be built and when the desktop service fails to open
    // it.
    return url && workspace.openURL(*url);
}

bool QuorFeedbackService::openInBrowser(const PageOptions &options)
{
    return openInBrowser(options, QuorStandardDesktopServices::get());
}

std::optional<QString> QuorFeedbackService::imageMimeType(const QByteArray &data)
{
    static const QStringList accepted { QStringLiteral("image/png"), QStringLiteral("image/jpeg"),
        QStringLiteral("image/webp"), QStringLiteral("image/gif") };
    // The content's magic numbers only: a name is no evidence of what a file holds.
    const QString type = QMimeDatabase().mimeTypeForData(data).name();
    // Anything sniffed as another type, such as TIFF or plain text, gives nullopt.
    if (accepted.contains(type))
        return type;
    return std::nullopt;
}

std::optional<QuorFeedbackScreenshot> QuorFeedbackService::readScreenshotFromPasteboard(const Pasteboard &pasteboard)
{
    QByteArray png;
    // Order of preference: non-empty PNG bytes used as they are, then TIFF data decoded and
    // re-encoded, then the platform's image re-encoded as PNG.
    if (const auto data = pasteboard.data(QStringLiteral("image/png")); data && !data->isEmpty()) {
        png = *data;
    } else {
        QImage image;
        if (const auto tiff = pasteboard.data(QStringLiteral("image/tiff")); tiff && !tiff->isEmpty())
            image.loadFromData(*tiff, "TIFF");
        if (image.isNull())
            image = pasteboard.image().value_or(QImage());
        if (!image.isNull())
            png = pngData(image);
    }
    if (png.isEmpty())
        return std::nullopt;
    // The name is stamped with the current seconds since the epoch. The id comes from the struct's
    // default, a new UUID.
    return QuorFeedbackScreenshot {
        .filename = u"clipboard-" % QString::number(QDateTime::currentSecsSinceEpoch()) % u".png",
        .mimeType = QStringLiteral("image/png"),
        .data = png,
    };
}

std::optional<QuorFeedbackScreenshot> QuorFeedbackService::readScreenshotFromPasteboard()
{
    return readScreenshotFromPasteboard(QuorStandardPasteboard::get());
}

QByteArray QuorFeedbackService::buildMultipartBody(
    const QString &boundary, const QList<FormField> &fields, const QList<QuorFeedbackScreenshot> &screenshots)
{
    const QByteArray delimiter = "--" + boundary.toUtf8() + "\r\n";
    QByteArray body;
    for (const FormField &field : fields) {
        // Fields with empty values are left out completely. For example, a blank sender_name sends
        // no part.
        if (field.value.isEmpty())
            continue;
        body += delimiter;
        body += "Content-Disposition: form-data; name=\"" + field.name.toUtf8() + "\"\r\n\r\n";
        body += field.value.toUtf8() + "\r\n";
    }
    for (const QuorFeedbackScreenshot &screenshot : screenshots) {
        QString filename = screenshot.filename;
        // Removing quotes and line breaks keeps the filename from ending the quoted parameter or
        // the header line.
        filename.remove(u'"').remove(u'\r').remove(u'\n');
        body += delimiter;
        body += "Content-Disposition: form-data; name=\"screenshots[]\"; filename=\"" + filename.toUtf8() + "\"\r\n";
        body += "Content-Type: " + screenshot.mimeType.toUtf8() + "\r\n\r\n";
        body += screenshot.data + "\r\n";
    }
    // The final delimiter ends in "--" and closes the multipart body.
    body += "--" + boundary.toUtf8() + "--\r\n";
    return body;
}

QuorResult<QuorFeedbackService::PreparedRequest, QuorFeedbackError> QuorFeedbackService::prepare(
    const Submission &submission)
{
    using Result = QuorResult<PreparedRequest, QuorFeedbackError>;
    const QString email = submission.email.trimmed();
    if (!email.contains(u'@') || !email.contains(u'.') || quorCharacterCount(email) <= 4)
        return Result::failure(QuorFeedbackError::of(QuorFeedbackError::invalidEmail));
    // Only the first failure is reported, in this order: email, message length, screenshot count,
    // screenshot size, endpoint.
    const QString message = submission.message.trimmed();
    const qsizetype characters = quorCharacterCount(message);
    // Example: a trimmed message of 9 characters gives messageTooShort.
    if (characters < 10)
        return Result::failure(QuorFeedbackError::of(QuorFeedbackError::messageTooShort));
    if (characters > maxMessageCharacters)
        return Result::failure(QuorFeedbackError::tooLong(maxMessageCharacters));
    if (submission.screenshots.size() > maxScreenshots)
        return Result::failure(QuorFeedbackError::tooMany(maxScreenshots));
    for (const QuorFeedbackScreenshot &screenshot : submission.screenshots) {
        // The first oversized screenshot stops validation. The error reports the megabyte limit,
        // not the file's size.
        if (screenshot.data.size() > maxScreenshotBytes)
            return Result::failure(QuorFeedbackError::tooLarge(maxScreenshotMegabytes));
    }
    // With a non-web override, this address fails the check below and gives invalidEndpoint.
    const QUrl endpoint(resolvedBaseURL(submission.baseURL) % u"/api/v1/feedback", QUrl::StrictMode);
    if (!isWebURL(endpoint))
        return Result::failure(QuorFeedbackError::of(QuorFeedbackError::invalidEndpoint));

    // A fresh random UUID, uppercased, goes into the boundary, so each request gets a different
    // boundary.
    const QString boundary = u"QuorFeedback-" % QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    QString subject = submission.subject.trimmed();
    // A subject shorter than three characters is replaced with "<app name> — <kind title>" in the
    // submission's language.
    if (quorCharacterCount(subject) < 3)
        subject = submission.appName % u" — " % title(submission.kind, submission.language);
    // For newApp the slug is fixed to "new_app" instead of being derived from the app name.
    const QString programSlug = submission.kind == QuorFeedbackKind::newApp ? QStringLiteral("new_app")
                                                                            : normalizedAppSlug(submission.appName);
    return PreparedRequest {
        .endpoint = endpoint,
        .boundary = boundary,
        .fields = {
            {QStringLiteral("type"), rawValue(submission.kind)},
            {QStringLiteral("program_slug"), programSlug},
            {QStringLiteral("program_name"), submission.appName},
            {QStringLiteral("email"), email},
            {QStringLiteral("sender_name"), submission.senderName.trimmed()},
            {QStringLiteral("subject"), subject},
            {QStringLiteral("message"), message},
            {QStringLiteral("app_version"), submission.version.shortVersion},
            {QStringLiteral("os_info"), currentOSDescription()},
            {QStringLiteral("locale"), submission.language.rawValue()},
            {QStringLiteral("source"), QStringLiteral("desktop_app")},
        },
        .screenshots = submission.screenshots,
        .headers = {
            {"Content-Type", headerValue(u"multipart/form-data; boundary=" % boundary)},
            {"Accept", "application/json"},
            {"User-Agent", headerValue(u"Calderra/" % submission.appName % u" QuorKit")},
        },
    };
}

QuorFeedbackResult QuorFeedbackService::interpretResponse(
    int statusCode, const QByteArray &body, int screenshotsSent, QuorLanguage language)
{
    // A body that is not a JSON object is read as an empty object, so the defaults below apply.
    const QJsonObject json = quorJsonObject(body).value_or(QJsonObject());
    if (statusCode >= 200 && statusCode <= 299) {
        const QJsonValue reference = json.value(QLatin1StringView("reference_code"));
        const QJsonValue message = json.value(QLatin1StringView("message"));
        // The range check stops a large count from being truncated to int. A missing or
        // out-of-range count falls back to the number of screenshots sent.
        const auto count = quorJsonInteger(json.value(QLatin1StringView("attachments_count")));
        return QuorFeedbackReceipt {
            .referenceCode = reference.isString() ? serverText(reference.toString()) : QStringLiteral("QUOR-FB-OK"),
            .attachmentsCount = count && *count >= INT_MIN && *count <= INT_MAX ? int(*count) : screenshotsSent,
            .message = message.isString() ? serverText(message.toString())
                                          : quorText(QStringLiteral("Thank you! Your feedback has been received."),
                                              QStringLiteral("Teşekkürler! Geri bildiriminiz bize ulaştı."), language),
        };
    }
    // A missing or non-string message becomes empty, which leads to text such as "HTTP 503".
    const QString message = serverText(json.value(QLatin1StringView("message")).toString());
    if (!message.isEmpty())
        return QuorFeedbackResult::failure(QuorFeedbackError::rejected(message));
    return QuorFeedbackResult::failure(QuorFeedbackError::rejected(u"HTTP " % QString::number(statusCode)));
}

QString QuorFeedbackService::serverText(const QString &text)
{
    QString shown;
    // The reserve is capped at four times the display limit, since reading stops soon after that
    // size is passed.
    shown.reserve(std::min(text.size(), 4 * maxServerTextCharacters));
    bool pendingSpace = false;
    for (const char32_t c : text.toUcs4()) {
        // Beyond what can be shown no more is looked at (enough to tell that it was cut).
        if (shown.size() > 4 * maxServerTextCharacters)
            break;
        // A run of white space becomes one space, and only if something visible was already kept.
        // The space is written only before the next visible character, so trailing white space is
        // dropped.
        if (QChar::isSpace(c)) {
            pendingSpace = !shown.isEmpty();
            continue;
        }
        // Skipped characters leave pendingSpace as it is, so "a \x01 b" becomes "a b".
        if (QChar::category(c) == QChar::Other_Control || isDirectionalFormatting(c))
            continue;
        if (pendingSpace)
            shown.append(u' ');
        pendingSpace = false;
        shown.append(QStringView(QChar::fromUcs4(c)));
    }
    // Example with limit N: a text of N+1 characters keeps its first N−1 characters plus "…", N
    // characters in all.
    if (quorCharacterCount(shown) <= maxServerTextCharacters)
        return shown;
    return quorCharacterPrefix(shown, maxServerTextCharacters - 1) % u'…';
}

void QuorFeedbackService::submit(
    Submission submission, const QObject *context, std::function<void(const QuorFeedbackResult &)> completion)
{
    auto prepared = prepare(submission);
    // A failed validation is delivered as a queued call on the context object, so the completion
    // runs from the event loop and never before submit returns.
    if (!prepared) {
        QMetaObject::invokeMethod(
            const_cast<QObject *>(context),
            [completion = std::move(completion), error = prepared.error()] {
                completion(QuorFeedbackResult::failure(error));
            },
            Qt::QueuedConnection);
        return;
    }
    // The submission's own session is used if it has one; otherwise the shared session is used.
    QuorFeedbackSession &session = submission.session ? *submission.session : QuorFeedbackSession::shared();
    // The prepared request is moved into the upload along with the language, timeout and deadline.
    // The completion is handed to the session with the context.
    session.start(new QuorFeedbackUpload({
                      .request = std::move(prepared).value(),
                      .language = submission.language,
                      .timeout = submission.timeout,
                      .deadline = submission.deadline,
                  }),
        context, std::move(completion));
}

} // namespace swivra
