#pragma once

#include "kit/localization/QuorLanguage.h"

#include <QString>

namespace swivra {

// Why a feedback submission failed. The text is made in a language when asked for.
struct QuorFeedbackError
{
    enum Case : unsigned char {
        tooManyScreenshots,
        screenshotTooLarge,
        serverRejected,
        networkFailure,
        invalidEndpoint,
        invalidEmail,
        messageTooShort,
    };

    Case kind = networkFailure;
    int limit = 0; // tooManyScreenshots: the count; screenshotTooLarge: megabytes
    QString detail; // serverRejected: the server's message; networkFailure: what went wrong

    static QuorFeedbackError tooMany(int max) { return { .kind = tooManyScreenshots, .limit = max }; }
    static QuorFeedbackError tooLarge(int maxMB) { return { .kind = screenshotTooLarge, .limit = maxMB }; }
    static QuorFeedbackError rejected(QString message)
    {
        return { .kind = serverRejected, .detail = std::move(message) };
    }
    static QuorFeedbackError network(QString detail) { return { .kind = networkFailure, .detail = std::move(detail) }; }
    static QuorFeedbackError of(Case kind) { return { .kind = kind }; }

    // In the language the user has chosen at the time of asking.
    QString localizedDescription() const;
    QString localizedDescription(QuorLanguage language) const;

    friend bool operator==(const QuorFeedbackError &, const QuorFeedbackError &) = default;
};

} // namespace swivra
