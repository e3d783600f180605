#pragma once

#include "kit/feedback/QuorFeedbackService.h"

#include <QObject>
#include <QPointer>

class QNetworkReply;

namespace swivra {

class QuorFeedbackSession;

// One submission in flight on a session's thread: it builds the body, sends the request once,
// reads the answer and reports the outcome once, then deletes itself. It never sends the body a
// second time and never follows a redirect: a submission counts only as the endpoint's answer to
// the one request. The answer is read up to QuorFeedbackService::maxResponseBytes, and the whole
// exchange ends at the job's deadline however slowly the server keeps it alive.
class QuorFeedbackUpload : public QObject
{
    Q_OBJECT

public:
    struct Job
    {
        QuorFeedbackService::PreparedRequest request;
        QuorLanguage language = QuorLanguage::en;
        // Without any data moving.
        std::chrono::milliseconds timeout = QuorFeedbackService::requestTimeout;
        // For the whole exchange.
        std::chrono::milliseconds deadline = QuorFeedbackService::requestDeadline;
    };

    explicit QuorFeedbackUpload(Job job);

    // On the session's thread.
    void start(QuorFeedbackSession &session);

Q_SIGNALS:
    void finished(const QuorFeedbackResult &result);

private:
    void readAnswer();
    void checkAnnouncedLength();
    // Ends the exchange with `reason` as its network failure.
    void fail(const QString &reason);
    void replyFinished();

    Job job;
    QPointer<QNetworkReply> reply;
    QByteArray answer;
    QString failure;
    bool reported = false;
};

} // namespace swivra
