#pragma once

#include "QuorFeedbackAttachmentList.h"

#include <QList>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace swivra {

class QuorFeedbackSheetState;

// The in-app feedback form for QML, over the kit's sheet state: the fields, the attachments with
// their thumbnails, the error and hint, the receipt, and what the buttons do. `appName` is read
// when the form is complete; `baseURL` and `language` follow. It goes through the
// process's installed pasteboard and desktop services and the shared feedback session. Main
// thread only.
class QuorFeedbackForm : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_NAMED_ELEMENT(FeedbackForm)
    Q_PROPERTY(QString appName READ appName WRITE setAppName NOTIFY appNameChanged)
    // Empty: the resolved service address.
    Q_PROPERTY(QString baseURL READ baseURL WRITE setBaseURL NOTIFY baseURLChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    // The kind's raw value: "bug", "feature", "new_app", "general".
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString senderName READ senderName WRITE setSenderName NOTIFY senderNameChanged)
    Q_PROPERTY(QString subject READ subject WRITE setSubject NOTIFY subjectChanged)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged)
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY isSubmittingChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(QString statusHint READ statusHint NOTIFY statusHintChanged)
    Q_PROPERTY(QuorFeedbackAttachmentList *attachments READ attachments CONSTANT)
    Q_PROPERTY(bool hasReceipt READ hasReceipt NOTIFY receiptChanged)
    Q_PROPERTY(QString receiptReference READ receiptReference NOTIFY receiptChanged)
    Q_PROPERTY(QString receiptMessage READ receiptMessage NOTIFY receiptChanged)
    Q_PROPERTY(int receiptAttachments READ receiptAttachments NOTIFY receiptChanged)
    // The four kinds in order: { raw, symbol, title } with titles in `language`.
    Q_PROPERTY(QVariantList kinds READ kinds NOTIFY languageChanged)
    Q_PROPERTY(int maxScreenshots READ maxScreenshots CONSTANT)

public:
    explicit QuorFeedbackForm(QObject *parent = nullptr);
    ~QuorFeedbackForm() override;

    QString appName() const { return name; }
    void setAppName(const QString &value);
    QString baseURL() const { return base; }
    void setBaseURL(const QString &value);
    QString language() const { return languageCode; }
    void setLanguage(const QString &value);

    QString kind() const;
    void setKind(const QString &raw);
    QString email() const;
    void setEmail(const QString &text);
    QString senderName() const;
    void setSenderName(const QString &text);
    QString subject() const;
    void setSubject(const QString &text);
    QString message() const;
    void setMessage(const QString &text);
    bool isSubmitting() const;
    QString errorMessage() const;
    QString statusHint() const;
    QuorFeedbackAttachmentList *attachments() const { return attachmentList; }
    bool hasReceipt() const;
    QString receiptReference() const;
    QString receiptMessage() const;
    int receiptAttachments() const;
    QVariantList kinds() const;
    int maxScreenshots() const;

    Q_INVOKABLE void paste();
    // Local files from the file dialog, in order; other URLs are passed over.
    Q_INVOKABLE void chooseFiles(const QList<QUrl> &urls);
    Q_INVOKABLE void remove(const QString &attachmentId);
    // True when the desktop took the page.
    Q_INVOKABLE bool openInBrowser();
    Q_INVOKABLE void send();
    Q_INVOKABLE void startAnother();

    // The kit state (made on first use).
    QuorFeedbackSheetState &state();

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void appNameChanged();
    void baseURLChanged();
    void languageChanged();
    void kindChanged();
    void emailChanged();
    void senderNameChanged();
    void subjectChanged();
    void messageChanged();
    void isSubmittingChanged();
    void errorMessageChanged();
    void statusHintChanged();
    void receiptChanged();

private:
    QString name = QStringLiteral("Swivra");
    QString base;
    QString languageCode = QStringLiteral("en");
    QuorFeedbackAttachmentList *attachmentList;
    std::unique_ptr<QuorFeedbackSheetState> sheet;
};

} // namespace swivra
