/*
 * Backs the QML Kit singleton by reading version and language facts from the kit and handing
 * language choices to the one QuorLanguagePickerState it owns. After the picker acts, each choice
 * method emits languageChoiceChanged, and the picker's follow-system signal is relayed the same
 * way, so isFollowingSystem and currentLanguage are read again. Feedback opens in the browser,
 * with fallbacks for unknown kinds and languages.
 */
#include "QuorKitBridge.h"

#include "kit/feedback/QuorFeedbackKind.h"
#include "kit/feedback/QuorFeedbackService.h"
#include "kit/localization/QuorLanguage.h"
#include "kit/localization/QuorLanguagePickerState.h"
#include "kit/localization/QuorText.h"
#include "kit/logging/QuorAppVersion.h"

#include <QLoggingCategory>
#include <QVariantMap>

namespace swivra {

namespace {

Q_LOGGING_CATEGORY(kitViewsLog, "swivra.views.kit")

// A QML function as the pickers' setter; anything else sets nothing.
QuorLanguagePickerState::Setter qmlSetter(const QJSValue &function)
{
    // A missing or non-function value gives an empty setter, so nothing is called back.
    if (!function.isCallable())
        return {};
    return [function](QuorLanguage language) {
        const QJSValue result = QJSValue(function).call({ QJSValue(language.rawValue()) });
        // A script error from the setter is only logged; it does not reach the caller.
        if (result.isError())
            qCWarning(kitViewsLog).noquote() << "language setter failed:" << result.toString();
    };
}

} // namespace

QuorKitBridge::QuorKitBridge(QObject *parent)
    : QObject(parent)
    , picker(new QuorLanguagePickerState(this))
{
    connect(picker, &QuorLanguagePickerState::isFollowingSystemChanged, this, &QuorKitBridge::languageChoiceChanged);
}

QString QuorKitBridge::versionTag() const
{
    return QuorAppVersion::current().tag();
}

QString QuorKitBridge::versionDetailed() const
{
    return QuorAppVersion::current().detailedDisplay();
}

bool QuorKitBridge::isFollowingSystem() const
{
    return picker->isFollowingSystem();
}

QString QuorKitBridge::currentLanguage() const
{
    return QuorLanguage::current().rawValue();
}

QVariantList QuorKitBridge::languages() const
{
    QVariantList result;
    for (const QuorLanguage language : QuorLanguage::sortedCases()) {
        result.append(QVariantMap { { QStringLiteral("code"), language.rawValue() },
            { QStringLiteral("displayName"), language.displayName() },
            { QStringLiteral("shortCode"), language.shortCode() } });
    }
    return result;
}

QString QuorKitBridge::systemItemTitle(const QString &language) const
{
    // An unknown code titles the item in English; the name in brackets is the native name of the
    // resolved system language.
    const QuorLanguage in = QuorLanguage::fromRawValue(language).value_or(QuorLanguage::en);
    return quorText(QStringLiteral("System Language"), QStringLiteral("Sistem Dili"), std::nullopt, in)
        + QStringLiteral(" (") + QuorLanguage::systemResolved().nativeName() + QStringLiteral(")");
}

QString QuorKitBridge::systemLanguage() const
{
    return QuorLanguage::systemResolved().rawValue();
}

QString QuorKitBridge::shortCodeOf(const QString &code) const
{
    const std::optional<QuorLanguage> language = QuorLanguage::fromRawValue(code);
    return language ? language->shortCode() : QString();
}

bool QuorKitBridge::chooseLanguage(const QString &code, const QJSValue &setter)
{
    const std::optional<QuorLanguage> language = QuorLanguage::fromRawValue(code);
    // An unknown code returns before the picker or the signal is touched.
    if (!language)
        return false;
    picker->choose(*language, qmlSetter(setter));
    Q_EMIT languageChoiceChanged();
    return true;
}

void QuorKitBridge::followSystem(const QJSValue &setter)
{
    picker->chooseSystem(qmlSetter(setter));
    Q_EMIT languageChoiceChanged();
}

void QuorKitBridge::syncLanguageChoice()
{
    picker->sync();
    Q_EMIT languageChoiceChanged();
}

bool QuorKitBridge::openFeedback(const QString &appName, const QString &kind, const QString &language) const
{
    QuorFeedbackKind feedbackKind = QuorFeedbackKind::feature;
    // Each candidate whose raw value equals kind is taken; with no match the kind stays feature.
    for (const QuorFeedbackKind candidate : quorFeedbackKindAllCases) {
        if (rawValue(candidate) == kind)
            feedbackKind = candidate;
    }
    // baseURL is nullopt, leaving the address to the service; an unknown language falls back to
    // English.
    return QuorFeedbackService::openInBrowser({ .appName = appName,
        .version = QuorAppVersion::current(),
        .kind = feedbackKind,
        .language = QuorLanguage::fromRawValue(language).value_or(QuorLanguage::en),
        .baseURL = std::nullopt });
}

} // namespace swivra
