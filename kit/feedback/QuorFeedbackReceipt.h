#pragma once

#include <QString>

namespace swivra {

// What the feedback service answered to an accepted submission.
struct QuorFeedbackReceipt
{
    QString referenceCode;
    int attachmentsCount = 0;
    QString message;

    friend bool operator==(const QuorFeedbackReceipt &, const QuorFeedbackReceipt &) = default;
};

} // namespace swivra
