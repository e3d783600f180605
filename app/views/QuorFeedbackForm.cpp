/*
 * Exposes the feedback sheet state to QML, creating that state lazily and forwarding its change
 * signals as the form's own. Until the state exists, each field getter returns a default (empty
 * text, "feature", false, zero), while each field setter except setKind with an unknown value, and
 * each button action, goes through state() and so creates it. appName, baseURL and language go
 * into the state's options at creation; afterwards only baseURL and language are pushed into it.
 * The attachment list is refilled from the state's screenshots when they change or when the
 * language changes.
 */
#include "QuorFeedbackForm.h"

#include "kit/feedback/QuorFeedbackKind.h"
#include "kit/feedback/QuorFeedbackSheetState.h"
#include "kit/localization/QuorLanguage.h"
#include "kit/logging/QuorAppVersion.h"

#include <QVariantMap>

namespace swivra {

namespace {

// Maps a language code to the kit's language, falling back to English for any code it does not
// know, so "xx" or an empty string yields en.
QuorLanguage languageOf(const QString &code)
{
    return QuorLanguage::fromRawValue(code).value_or(QuorLanguage::en);
}

} // namespace

QuorFeedbackForm::QuorFeedbackForm(QObject *parent)
    : QObject(parent)
    , attachmentList(new QuorFeedbackAttachmentList(this))
{ }

// Defaulted here rather than in the header because the unique_ptr member needs
// QuorFeedbackSheetState as a complete type where it is destroyed.
QuorFeedbackForm::~QuorFeedbackForm() = default;

QuorFeedbackSheetState &QuorFeedbackForm::state()
{
    if (sheet)
        return *sheet;
    // The options are fixed here, at first creation; a baseURL that is empty or only whitespace
    // becomes nullopt, and a later setAppName never reaches the state.
    sheet = std::make_unique<QuorFeedbackSheetState>(QuorFeedbackSheetState::Options {
        .appName = name,
        .version = QuorAppVersion::current(),
        .language = languageOf(languageCode),
        .baseURL = base.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(base),
    });
    QuorFeedbackSheetState *s = sheet.get();
    connect(s, &QuorFeedbackSheetState::kindChanged, this, &QuorFeedbackForm::kindChanged);
    connect(s, &QuorFeedbackSheetState::emailChanged, this, &QuorFeedbackForm::emailChanged);
    connect(s, &QuorFeedbackSheetState::senderNameChanged, this, &QuorFeedbackForm::senderNameChanged);
    connect(s, &QuorFeedbackSheetState::subjectChanged, this, &QuorFeedbackForm::subjectChanged);
    connect(s, &QuorFeedbackSheetState::messageChanged, this, &QuorFeedbackForm::messageChanged);
    connect(s, &QuorFeedbackSheetState::isSubmittingChanged, this, &QuorFeedbackForm::isSubmittingChanged);
    connect(s, &QuorFeedbackSheetState::errorMessageChanged, this, &QuorFeedbackForm::errorMessageChanged);
    connect(s, &QuorFeedbackSheetState::statusHintChanged, this, &QuorFeedbackForm::statusHintChanged);
    connect(s, &QuorFeedbackSheetState::receiptChanged, this, &QuorFeedbackForm::receiptChanged);
    // The lambda has this form as its context object, so the connection ends with the form; it
    // passes the state's language so the list is built in the current language.
    connect(s, &QuorFeedbackSheetState::screenshotsChanged, this,
        [this, s] { attachmentList->setScreenshots(s->screenshots(), s->language()); });
    return *sheet;
}

void QuorFeedbackForm::componentComplete()
{
    // Forces creation once QML has applied the declared properties, so the declared appName,
    // baseURL and language are in the options.
    state();
}

void QuorFeedbackForm::setAppName(const QString &value)
{
    if (name == value)
        return;
    name = value;
    Q_EMIT appNameChanged();
}

void QuorFeedbackForm::setBaseURL(const QString &value)
{
    if (base == value)
        return;
    base = value;
    // Before the state exists the new value waits for state() to read it; afterwards blank text
    // becomes nullopt just as at creation.
    if (sheet)
        sheet->setBaseURL(base.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(base));
    Q_EMIT baseURLChanged();
}

void QuorFeedbackForm::setLanguage(const QString &value)
{
    if (languageCode == value)
        return;
    languageCode = value;
    if (sheet) {
        sheet->setLanguage(languageOf(value));
        // Refills the attachment list so it is rebuilt for the new language too.
        attachmentList->setScreenshots(sheet->screenshots(), sheet->language());
    }
    Q_EMIT languageChanged();
}

QString QuorFeedbackForm::kind() const
{
    return rawValue(sheet ? sheet->kind() : QuorFeedbackKind::feature);
}

void QuorFeedbackForm::setKind(const QString &raw)
{
    // An unknown raw value is ignored without creating the state or emitting anything.
    if (const auto kind = quorFeedbackKindFromRawValue(raw))
        state().setKind(*kind);
}

QString QuorFeedbackForm::email() const
{
    return sheet ? sheet->email() : QString();
}

void QuorFeedbackForm::setEmail(const QString &text)
{
    state().setEmail(text);
}

QString QuorFeedbackForm::senderName() const
{
    return sheet ? sheet->senderName() : QString();
}

void QuorFeedbackForm::setSenderName(const QString &text)
{
    state().setSenderName(text);
}

QString QuorFeedbackForm::subject() const
{
    return sheet ? sheet->subject() : QString();
}

void QuorFeedbackForm::setSubject(const QString &text)
{
    state().setSubject(text);
}

QString QuorFeedbackForm::message() const
{
    return sheet ? sheet->message() : QString();
}

void QuorFeedbackForm::setMessage(const QString &text)
{
    state().setMessage(text);
}

bool QuorFeedbackForm::isSubmitting() const
{
    return sheet && sheet->isSubmitting();
}

QString QuorFeedbackForm::errorMessage() const
{
    return sheet ? sheet->errorMessageText() : QString();
}

QString QuorFeedbackForm::statusHint() const
{
    return sheet ? sheet->statusHintText() : QString();
}

bool QuorFeedbackForm::hasReceipt() const
{
    return sheet && sheet->hasReceipt();
}

QString QuorFeedbackForm::receiptReference() const
{
    // hasReceipt() is checked first, so receipt() is dereferenced only when the state exists and
    // holds one.
    return hasReceipt() ? sheet->receipt()->referenceCode : QString();
}

QString QuorFeedbackForm::receiptMessage() const
{
    return hasReceipt() ? sheet->receipt()->message : QString();
}

int QuorFeedbackForm::receiptAttachments() const
{
    return hasReceipt() ? sheet->receipt()->attachmentsCount : 0;
}

QVariantList QuorFeedbackForm::kinds() const
{
    const QuorLanguage language = languageOf(languageCode);
    QVariantList list;
    // Titles follow the form's own language code rather than the state's, so the list is available
    // before the state exists; that is why kinds notifies on languageChanged.
    for (const QuorFeedbackKind kind : quorFeedbackKindAllCases)
        list.append(QVariantMap { { QStringLiteral("raw"), rawValue(kind) },
            { QStringLiteral("symbol"), symbolName(kind) }, { QStringLiteral("title"), title(kind, language) } });
    return list;
}

int QuorFeedbackForm::maxScreenshots() const
{
    return QuorFeedbackService::maxScreenshots;
}

void QuorFeedbackForm::paste()
{
    state().pasteFromClipboard();
}

void QuorFeedbackForm::chooseFiles(const QList<QUrl> &urls)
{
    QStringList paths;
    for (const QUrl &url : urls) {
        // Only local files are kept, in order; a qrc: or remote URL is dropped, and the remaining
        // paths go to the state even when none remain.
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    state().addChosenFiles(paths);
}

void QuorFeedbackForm::remove(const QString &attachmentId)
{
    state().removeScreenshot(QUuid::fromString(attachmentId));
}

bool QuorFeedbackForm::openInBrowser()
{
    return state().openInBrowser();
}

void QuorFeedbackForm::send()
{
    state().send();
}

void QuorFeedbackForm::startAnother()
{
    state().startAnother();
}

} // namespace swivra
