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
        // The details run past QuorFeedbackService::maxMessageCharacters (the limit is `limit`).
        messageTooLong,
        // A chosen file is not a PNG, JPEG, WebP or GIF image (its name is `detail`).
        notAnImage,
    };

    Case kind = networkFailure;
    int limit = 0; // tooManyScreenshots: the count; screenshotTooLarge: megabytes; messageTooLong: characters
    // serverRejected: the server's message; networkFailure: what went wrong; notAnImage: the file's name
    QString detail;

    static QuorFeedbackError tooMany(int max) { return { .kind = tooManyScreenshots, .limit = max }; }
    static QuorFeedbackError tooLarge(int maxMB) { return { .kind = screenshotTooLarge, .limit = maxMB }; }
    static QuorFeedbackError rejected(QString message)
    {
        return { .kind = serverRejected, .detail = std::move(message) };
    }
    static QuorFeedbackError network(QString detail) { return { .kind = networkFailure, .detail = std::move(detail) }; }
    static QuorFeedbackError of(Case kind) { return { .kind = kind }; }
    static QuorFeedbackError tooLong(int maxCharacters) { return { .kind = messageTooLong, .limit = maxCharacters }; }
    static QuorFeedbackError notImage(QString fileName)
    {
        return { .kind = notAnImage, .detail = std::move(fileName) };
    }

    // In the language the user has chosen at the time of asking.
    QString localizedDescription() const;
    QString localizedDescription(QuorLanguage language) const;

    friend bool operator==(const QuorFeedbackError &, const QuorFeedbackError &) = default;
};

} // namespace swivra
