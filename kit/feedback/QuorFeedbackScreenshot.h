#pragma once

#include "kit/localization/QuorLanguage.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

namespace swivra {

// An image attached to a piece of feedback.
struct QuorFeedbackScreenshot
{
    QUuid id = QUuid::createUuid();
    QString filename;
    QString mimeType; // "image/png", "image/jpeg", "image/webp" or "image/gif"
    QByteArray data;

    // The size in decimal units as file sizes are shown ("2.4 MB").
    QString formattedSize(QuorLanguage language) const;

    friend bool operator==(const QuorFeedbackScreenshot &, const QuorFeedbackScreenshot &) = default;
};

} // namespace swivra
