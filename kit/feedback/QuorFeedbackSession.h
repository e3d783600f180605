#pragma once

#include "kit/feedback/QuorFeedbackService.h"

#include <QThread>
#include <functional>

class QNetworkAccessManager;
class QObject;

namespace swivra {

class QuorFeedbackUpload;

// The HTTP session feedback uploads go through: a thread of its own with an event loop and one
// network access manager, so that building a request and the exchange never block the caller.
// Destroying a session abandons the uploads still in flight: their completions never run.
class QuorFeedbackSession
{
public:
    QuorFeedbackSession();
    ~QuorFeedbackSession();
    QuorFeedbackSession(const QuorFeedbackSession &) = delete;
    QuorFeedbackSession &operator=(const QuorFeedbackSession &) = delete;

    // The process's session, made on first use.
    static QuorFeedbackSession &shared();

    // Takes `upload` over and runs it on the session's thread; its outcome goes to `completion`
    // on `context`'s thread unless `context` is gone by then.
    void start(
        QuorFeedbackUpload *upload, const QObject *context, std::function<void(const QuorFeedbackResult &)> completion);

    // The session's network access manager; only on the session's thread.
    QNetworkAccessManager &network();

private:
    QThread thread;
    QObject *worker = nullptr;
    QNetworkAccessManager *manager = nullptr;
};

} // namespace swivra
