#pragma once

#include "kit/feedback/QuorFeedbackService.h"

#include <QObject>
#include <QPointer>

class QNetworkReply;

namespace swivra {

class QuorFeedbackSession;

// One submission in flight on a session's thread: it builds the body, sends the request,
// reads the answer and reports the outcome once, then deletes itself.
class QuorFeedbackUpload : public QObject
{
    Q_OBJECT

public:
    struct Job
    {
        QuorFeedbackService::PreparedRequest request;
        QuorLanguage language = QuorLanguage::en;
        std::chrono::milliseconds timeout = QuorFeedbackService::requestTimeout;
    };

    explicit QuorFeedbackUpload(Job job);

    // On the session's thread.
    void start(QuorFeedbackSession &session);

Q_SIGNALS:
    void finished(const QuorFeedbackResult &result);

private:
    void replyFinished();

    Job job;
    QPointer<QNetworkReply> reply;
};

} // namespace swivra
