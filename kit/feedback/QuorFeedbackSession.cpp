#include "kit/feedback/QuorFeedbackSession.h"

#include "kit/feedback/QuorFeedbackUpload.h"

#include <QNetworkAccessManager>

namespace swivra {

QuorFeedbackSession::QuorFeedbackSession()
    : worker(new QObject)
{
    thread.setObjectName(QStringLiteral("QuorFeedbackSession"));
    worker->moveToThread(&thread);
    thread.start();
}

QuorFeedbackSession::~QuorFeedbackSession()
{
    // The manager and the uploads belong to the session's thread and are deleted there; the
    // manager goes first so no reply outlives it.
    QMetaObject::invokeMethod(
        worker,
        [this] {
            delete manager;
            manager = nullptr;
            delete worker;
        },
        Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
}

QuorFeedbackSession &QuorFeedbackSession::shared()
{
    static QuorFeedbackSession session;
    return session;
}

QNetworkAccessManager &QuorFeedbackSession::network()
{
    Q_ASSERT(QThread::currentThread() == &thread);
    if (!manager)
        manager = new QNetworkAccessManager;
    return *manager;
}

void QuorFeedbackSession::start(
    QuorFeedbackUpload *upload, const QObject *context, std::function<void(const QuorFeedbackResult &)> completion)
{
    // Connected before the upload moves, so no outcome can be missed; the connection dies with
    // `context`, which makes a late outcome harmless.
    QObject::connect(upload, &QuorFeedbackUpload::finished, context, std::move(completion), Qt::QueuedConnection);
    upload->moveToThread(&thread);
    QMetaObject::invokeMethod(
        worker,
        [this, upload] {
            upload->setParent(worker);
            upload->start(*this);
        },
        Qt::QueuedConnection);
}

} // namespace swivra
