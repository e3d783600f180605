#pragma once

#include "kit/feedback/QuorFeedbackKind.h"
#include "kit/feedback/QuorFeedbackReceipt.h"
#include "kit/feedback/QuorFeedbackScreenshot.h"
#include "kit/feedback/QuorFeedbackService.h"
#include "kit/localization/QuorLanguage.h"
#include "kit/logging/QuorAppVersion.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace swivra {

class DesktopServices;
class Pasteboard;
class QuorFeedbackSession;

// The state of the in-app feedback form and what its buttons do: paste or choose screenshots
// (at most five, each at most 5 MiB), open the web page, send, and start over after a receipt.
// Main thread only; sending runs in the background and its outcome comes back here.
class QuorFeedbackSheetState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString senderName READ senderName WRITE setSenderName NOTIFY senderNameChanged)
    Q_PROPERTY(QString subject READ subject WRITE setSubject NOTIFY subjectChanged)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged)
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY isSubmittingChanged)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY errorMessageChanged)
    Q_PROPERTY(QString statusHint READ statusHintText NOTIFY statusHintChanged)
    Q_PROPERTY(int screenshotCount READ screenshotCount NOTIFY screenshotsChanged)
    Q_PROPERTY(bool hasReceipt READ hasReceipt NOTIFY receiptChanged)

public:
    struct Options
    {
        QString appName;
        QuorAppVersion version;
        QuorLanguage language = QuorLanguage::en;
        std::optional<QString> baseURL;
        // Null: the process's installed ports and the shared session.
        Pasteboard *pasteboard = nullptr;
        DesktopServices *workspace = nullptr;
        QuorFeedbackSession *session = nullptr;
        std::chrono::milliseconds timeout = QuorFeedbackService::requestTimeout;
    };

    explicit QuorFeedbackSheetState(Options options, QObject *parent = nullptr);

    QuorLanguage language() const { return options.language; }
    // The language of the texts set from now on (hints, errors, the default receipt message).
    void setLanguage(QuorLanguage language);

    // The service address the next send and "Open in Browser" use (none: the resolved one).
    void setBaseURL(const std::optional<QString> &baseURL);

    QuorFeedbackKind kind() const { return feedbackKind; }
    void setKind(QuorFeedbackKind kind);
    QString email() const { return emailText; }
    void setEmail(const QString &text);
    QString senderName() const { return senderNameText; }
    void setSenderName(const QString &text);
    QString subject() const { return subjectText; }
    void setSubject(const QString &text);
    QString message() const { return messageText; }
    void setMessage(const QString &text);

    const QList<QuorFeedbackScreenshot> &screenshots() const { return attachments; }
    int screenshotCount() const { return int(attachments.size()); }
    bool isSubmitting() const { return submitting; }
    const std::optional<QString> &errorMessage() const { return error; }
    QString errorMessageText() const { return error.value_or(QString()); }
    const std::optional<QString> &statusHint() const { return hint; }
    QString statusHintText() const { return hint.value_or(QString()); }
    const std::optional<QuorFeedbackReceipt> &receipt() const { return sentReceipt; }
    bool hasReceipt() const { return sentReceipt.has_value(); }

    // "Paste Clipboard": attaches the image on the pasteboard.
    void pasteFromClipboard();
    // "Choose Image…": attaches the chosen files in order (the view runs the file dialog). A file
    // whose content is not a PNG, JPEG, WebP or GIF image is refused with a message naming it, and
    // the files after it are still taken.
    void addChosenFiles(const QStringList &paths);
    void removeScreenshot(const QUuid &id);
    // "Open in Browser": true when the desktop took the page.
    bool openInBrowser();
    // "Send Feedback": ignored while a submission is running.
    void send();
    // "Send Another Note": back to the form for a new note; kind, e-mail and name stay.
    void startAnother();

Q_SIGNALS:
    void kindChanged();
    void emailChanged();
    void senderNameChanged();
    void subjectChanged();
    void messageChanged();
    void screenshotsChanged();
    void isSubmittingChanged();
    void errorMessageChanged();
    void statusHintChanged();
    void receiptChanged();

private:
    void setError(const std::optional<QString> &text);
    void setHint(const std::optional<QString> &text);
    void setSubmitting(bool value);
    void append(QuorFeedbackScreenshot screenshot);
    QString errorText(const QuorFeedbackError &failure) const;
    QuorFeedbackService::PageOptions pageOptions() const;
    void finishSending(const QuorFeedbackResult &result);

    Options options;
    QuorFeedbackKind feedbackKind = QuorFeedbackKind::feature;
    QString emailText;
    QString senderNameText;
    QString subjectText;
    QString messageText;
    QList<QuorFeedbackScreenshot> attachments;
    bool submitting = false;
    std::optional<QString> error;
    std::optional<QString> hint;
    std::optional<QuorFeedbackReceipt> sentReceipt;
};

} // namespace swivra
