/*
 * Holds the feedback form's fields, attachments, error, hint and receipt, and turns its button
 * presses into calls on QuorFeedbackService. The field setters go through assign(), so a signal
 * fires only when a value really changes. Screenshots come in through pasteFromClipboard() or
 * addChosenFiles(), each checked against maxScreenshots and maxScreenshotBytes before append().
 * send() copies the form into a Submission and raises submitting; finishSending() later lowers it
 * and stores either the receipt or a localized error, and startAnother() clears the note for a new
 * one.
 */
#include "kit/feedback/QuorFeedbackSheetState.h"

#include "kit/foundation/QuorBoundedFile.h"
#include "kit/foundation/QuorStandardDesktopServices.h"
#include "kit/foundation/QuorStandardPasteboard.h"
#include "kit/localization/QuorText.h"

#include <QFileInfo>

namespace swivra {

QuorFeedbackSheetState::QuorFeedbackSheetState(Options options, QObject *parent)
    : QObject(parent)
    , options(std::move(options))
{ }

namespace {

// Stores `value` and answers whether that changed anything.
template<typename T> bool assign(T &field, const T &value)
{
    // Equal values leave the field alone and report no change, so writing the same text twice
    // emits the change signal only once.
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

// No signal and no rewrite: an error or hint already shown stays in the old language, because
// errorText() and quorText() read options.language only when a text is set.
void QuorFeedbackSheetState::setLanguage(QuorLanguage language)
{
    options.language = language;
}

void QuorFeedbackSheetState::setBaseURL(const std::optional<QString> &baseURL)
{
    options.baseURL = baseURL;
}

void QuorFeedbackSheetState::setKind(QuorFeedbackKind kind)
{
    if (assign(feedbackKind, kind))
        Q_EMIT kindChanged();
}

void QuorFeedbackSheetState::setEmail(const QString &text)
{
    if (assign(emailText, text))
        Q_EMIT emailChanged();
}

void QuorFeedbackSheetState::setSenderName(const QString &text)
{
    if (assign(senderNameText, text))
        Q_EMIT senderNameChanged();
}

void QuorFeedbackSheetState::setSubject(const QString &text)
{
    if (assign(subjectText, text))
        Q_EMIT subjectChanged();
}

void QuorFeedbackSheetState::setMessage(const QString &text)
{
    if (assign(messageText, text))
        Q_EMIT messageChanged();
}

void QuorFeedbackSheetState::setError(const std::optional<QString> &text)
{
    if (assign(error, text))
        Q_EMIT errorMessageChanged();
}

void QuorFeedbackSheetState::setHint(const std::optional<QString> &text)
{
    if (assign(hint, text))
        Q_EMIT statusHintChanged();
}

void QuorFeedbackSheetState::setSubmitting(bool value)
{
    if (assign(submitting, value))
        Q_EMIT isSubmittingChanged();
}

QString QuorFeedbackSheetState::errorText(const QuorFeedbackError &failure) const
{
    return failure.localizedDescription(options.language);
}

void QuorFeedbackSheetState::append(QuorFeedbackScreenshot screenshot)
{
    attachments.append(std::move(screenshot));
    Q_EMIT screenshotsChanged();
}

void QuorFeedbackSheetState::pasteFromClipboard()
{
    // Cleared first so an error left from an earlier attempt does not stay beside a new hint or a
    // success.
    setError(std::nullopt);
    // The count is checked before the pasteboard is read, so a full list is refused without
    // converting any image.
    if (attachments.size() >= QuorFeedbackService::maxScreenshots) {
        setError(errorText(QuorFeedbackError::tooMany(QuorFeedbackService::maxScreenshots)));
        return;
    }
    const Pasteboard &pasteboard = options.pasteboard ? *options.pasteboard : QuorStandardPasteboard::get();
    auto screenshot = QuorFeedbackService::readScreenshotFromPasteboard(pasteboard);
    if (!screenshot) {
        setHint(quorText(
            QStringLiteral("No image found on the clipboard right now. Take a screenshot first, then click Paste."),
            QStringLiteral("Panoda görsel bulunamadı. Önce ekran görüntüsü alıp ardından Panodan Yapıştır'a tıklayın."),
            options.language));
        return;
    }
    // A pasted image is measured only after it is read: exactly 5,242,880 bytes passes, one byte
    // more sets tooLarge.
    if (screenshot->data.size() > QuorFeedbackService::maxScreenshotBytes) {
        setError(errorText(QuorFeedbackError::tooLarge(QuorFeedbackService::maxScreenshotMegabytes)));
        return;
    }
    append(std::move(*screenshot));
    setHint(quorText(QStringLiteral("Screenshot pasted from clipboard."),
        QStringLiteral("Panodaki ekran görüntüsü eklendi."), options.language));
}

void QuorFeedbackSheetState::addChosenFiles(const QStringList &paths)
{
    setError(std::nullopt);
    for (const QString &path : paths) {
        // Checked once per file: with four attached and three chosen, the first is taken, the
        // second sets tooMany, and the third is never looked at.
        if (attachments.size() >= QuorFeedbackService::maxScreenshots) {
            setError(errorText(QuorFeedbackError::tooMany(QuorFeedbackService::maxScreenshots)));
            return;
        }
        // Only regular files are read (a pipe would block), and never more than the limit.
        auto read = QuorBoundedFile::read(path, QuorFeedbackService::maxScreenshotBytes);
        if (!read) {
            // Any other read failure skips the file without a message; only a too-large file
            // reports one, and the loop still goes on to the next path.
            if (read.error().kind == QuorBoundedFileError::Kind::tooLarge)
                setError(errorText(QuorFeedbackError::tooLarge(QuorFeedbackService::maxScreenshotMegabytes)));
            continue;
        }
        QByteArray data = std::move(read).value();
        // An empty file is skipped silently rather than refused as not an image.
        if (data.isEmpty())
            continue;
        const QFileInfo info(path);
        // Sent under the type of what it holds: a JPEG named ".png" goes as image/jpeg, and a
        // document named ".png" does not go at all.
        const std::optional<QString> mimeType = QuorFeedbackService::imageMimeType(data);
        if (!mimeType) {
            // The file name is cleaned like a server text (no control or reordering marks, at most
            // 300 characters) before it goes into the shown message.
            setError(errorText(QuorFeedbackError::notImage(QuorFeedbackService::serverText(info.fileName()))));
            continue;
        }
        append({
            .filename = info.fileName(),
            .mimeType = *mimeType,
            .data = std::move(data),
        });
    }
}

void QuorFeedbackSheetState::removeScreenshot(const QUuid &id)
{
    // removeIf returns how many went; an id that matches nothing emits no signal.
    if (attachments.removeIf([&id](const QuorFeedbackScreenshot &screenshot) { return screenshot.id == id; }) > 0)
        Q_EMIT screenshotsChanged();
}

QuorFeedbackService::PageOptions QuorFeedbackSheetState::pageOptions() const
{
    return {
        .appName = options.appName,
        .version = options.version,
        .kind = feedbackKind,
        .language = options.language,
        .baseURL = options.baseURL,
    };
}

bool QuorFeedbackSheetState::openInBrowser()
{
    return QuorFeedbackService::openInBrowser(
        pageOptions(), options.workspace ? *options.workspace : QuorStandardDesktopServices::get());
}

void QuorFeedbackSheetState::send()
{
    // Guards against a second press starting a parallel upload while the first is still in flight.
    if (submitting)
        return;
    setError(std::nullopt);
    setSubmitting(true);
    // The Submission is taken by value, so edits or removals made while sending do not change what
    // goes out; deadline keeps its default, and passing this drops the outcome if the state is
    // destroyed first.
    QuorFeedbackService::submit(
        {
            .appName = options.appName,
            .version = options.version,
            .kind = feedbackKind,
            .email = emailText,
            .senderName = senderNameText,
            .subject = subjectText,
            .message = messageText,
            .screenshots = attachments,
            .language = options.language,
            .baseURL = options.baseURL,
            .session = options.session,
            .timeout = options.timeout,
        },
        this, [this](const QuorFeedbackResult &result) { finishSending(result); });
}

void QuorFeedbackSheetState::finishSending(const QuorFeedbackResult &result)
{
    // submitting is lowered before the receipt or error is set, so the form is enabled again in
    // both outcomes.
    setSubmitting(false);
    if (result) {
        sentReceipt = result.value();
        Q_EMIT receiptChanged();
    } else {
        setError(errorText(result.error()));
    }
}

void QuorFeedbackSheetState::startAnother()
{
    // receiptChanged is emitted even when there was no receipt to clear.
    sentReceipt.reset();
    Q_EMIT receiptChanged();
    setSubject({});
    setMessage({});
    if (!attachments.isEmpty()) {
        attachments.clear();
        Q_EMIT screenshotsChanged();
    }
    setError(std::nullopt);
    setHint(std::nullopt);
}

} // namespace swivra
