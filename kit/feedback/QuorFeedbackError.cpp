/*
 * Turns a feedback error into text for the user in English or Turkish, with quorText choosing by
 * language. `limit` is formatted once and spliced into the screenshot-count, size and length
 * messages. `detail` supplies the server's message, the network failure text or a file name,
 * depending on the case.
 */
#include "kit/feedback/QuorFeedbackError.h"

#include "kit/feedback/QuorFeedbackService.h"
#include "kit/localization/QuorText.h"

namespace swivra {

QString QuorFeedbackError::localizedDescription() const
{
    // The language is read when this is called, so the text follows whatever language is current
    // at that moment.
    return localizedDescription(QuorLanguage::current());
}

QString QuorFeedbackError::localizedDescription(QuorLanguage language) const
{
    // This is formatted for every case, even those that ignore it. For example, tooManyScreenshots
    // with limit 5 gives "You can attach up to 5 screenshots."
    const QString number = QString::number(limit);
    switch (kind) {
    case tooManyScreenshots:
        return quorText(u"You can attach up to " % number % u" screenshots.",
            u"En fazla " % number % u" ekran görüntüsü ekleyebilirsiniz.", language);
    case screenshotTooLarge:
        return quorText(u"Each screenshot must be smaller than " % number % u" MB.",
            u"Her ekran görüntüsü en fazla " % number % u" MB olabilir.", language);
    case serverRejected:
        // The server's own message is returned unchanged in either language, with no translated
        // text around it.
        return detail;
    case networkFailure: {
        // The host named here comes from the built-in default address, even when a base-URL
        // override is in effect.
        const QString host = QuorFeedbackService::serviceHost();
        return quorText(
            u"Could not reach " % host % u" (" % detail % u"). You can open the feedback page in your browser instead.",
            host % u" adresine ulaşılamadı (" % detail % u"). Dilerseniz tarayıcıdan göndermeyi deneyebilirsiniz.",
            language);
    }
    case invalidEndpoint:
        return quorText(QStringLiteral("Feedback server address could not be resolved."),
            QStringLiteral("Geri bildirim sunucu adresi çözümlenemedi."), language);
    case invalidEmail:
        return quorText(QStringLiteral("Please enter a valid email address."),
            QStringLiteral("Lütfen geçerli bir e-posta adresi girin."), language);
    case messageTooShort:
        return quorText(QStringLiteral("Please write a bit more detail (at least 10 characters)."),
            QStringLiteral("Lütfen en az 10 karakterlik kısa bir açıklama yazın."), language);
    case messageTooLong:
        return quorText(u"Please shorten the details to at most " % number % u" characters.",
            u"Lütfen açıklamayı en fazla " % number % u" karaktere kısaltın.", language);
    case notAnImage:
        return quorText(u"“" % detail % u"” is not a PNG, JPEG, WebP or GIF image.",
            u"“" % detail % u"” bir PNG, JPEG, WebP veya GIF görseli değil.", language);
    }
    // Only a kind value outside the enum's cases gets here, and it yields an empty string.
    return {};
}

} // namespace swivra
