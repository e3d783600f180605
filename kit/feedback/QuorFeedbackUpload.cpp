#include "kit/feedback/QuorFeedbackUpload.h"

#include "kit/feedback/QuorFeedbackSession.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <cstring>

namespace swivra {

namespace {

// Failures of the transport itself, as opposed to an HTTP status the server chose.
bool isTransportFailure(QNetworkReply::NetworkError error)
{
    const int code = error;
    return (code >= 1 && code <= 199) || error == QNetworkReply::ProtocolUnknownError
        || error == QNetworkReply::ProtocolFailure;
}

// The request body as a stream that can be read once. The network stack sends a request again
// when its connection ends before an answer, rewinding the body for it; this one cannot be
// rewound once any of it was read, so a body that may have reached the server is never sent a
// second time and the exchange fails instead. (Rewinding an untouched body is harmless: nothing
// of it left, as when a kept-alive connection turns out to be closed.)
class OneShotBody : public QIODevice
{
public:
    OneShotBody(QByteArray data, QObject *parent)
        : QIODevice(parent)
        , data(std::move(data))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return data.size() - offset + QIODevice::bytesAvailable(); }
    bool atEnd() const override { return offset >= data.size(); }
    bool reset() override { return offset == 0; }

protected:
    qint64 readData(char *out, qint64 maxSize) override
    {
        if (offset >= data.size())
            return -1;
        const qint64 count = std::min<qint64>(maxSize, data.size() - offset);
        std::memcpy(out, data.constData() + offset, size_t(count));
        offset += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const QByteArray data;
    qint64 offset = 0;
};

} // namespace

QuorFeedbackUpload::QuorFeedbackUpload(Job job)
    : job(std::move(job))
{ }

void QuorFeedbackUpload::start(QuorFeedbackSession &session)
{
    const auto &request = job.request;
    QNetworkRequest http(request.endpoint);
    for (const auto &[name, value] : request.headers)
        http.setRawHeader(name, value);
    http.setTransferTimeout(int(job.timeout.count()));
    // An answer of 3xx is the outcome, reported with its status: the submission was not accepted
    // where it was sent, and following would send it (or a bodiless GET) somewhere else.
    http.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Streamed from the body device as it is, not from a copy the network stack could replay.
    http.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    const QByteArray body
        = QuorFeedbackService::buildMultipartBody(request.boundary, request.fields, request.screenshots);
    http.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    auto *device = new OneShotBody(body, this);
    reply = session.network().post(http, device);
    device->setParent(reply);
    connect(reply, &QNetworkReply::metaDataChanged, this, &QuorFeedbackUpload::checkAnnouncedLength);
    connect(reply, &QNetworkReply::readyRead, this, &QuorFeedbackUpload::readAnswer);
    connect(reply, &QNetworkReply::finished, this, &QuorFeedbackUpload::replyFinished);
    // On the session's thread, and gone with this upload.
    QTimer::singleShot(job.deadline, this, [this] { fail(QStringLiteral("The request timed out.")); });
}

void QuorFeedbackUpload::checkAnnouncedLength()
{
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > QuorFeedbackService::maxResponseBytes)
        fail(QStringLiteral("The server's answer is too large."));
}

void QuorFeedbackUpload::readAnswer()
{
    // Closed once the exchange was aborted.
    if (!reply || !failure.isEmpty() || !reply->isOpen())
        return;
    // One byte beyond the limit tells that the answer is too large.
    answer += reply->read(QuorFeedbackService::maxResponseBytes + 1 - answer.size());
    if (answer.size() > QuorFeedbackService::maxResponseBytes)
        fail(QStringLiteral("The server's answer is too large."));
}

void QuorFeedbackUpload::fail(const QString &reason)
{
    if (reported || !failure.isEmpty() || !reply)
        return;
    failure = reason;
    // Finishes the reply, at once or from the event loop; replyFinished() reports the failure.
    reply->abort();
}

void QuorFeedbackUpload::replyFinished()
{
    if (reported)
        return;
    reported = true;
    readAnswer();
    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!failure.isEmpty()) {
        // Decided here already: the deadline or the size limit.
    } else if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError) {
        // Nothing else cancels the exchange: the transfer time-out ran out.
        failure = QStringLiteral("The request timed out.");
    } else if (error == QNetworkReply::ContentReSendError) {
        // The body would have had to go again: the connection ended after it had left and before
        // any answer, or the answer was a redirect that keeps the method (307, 308), which is an
        // answer like any other.
        if (!status.isValid())
            failure = QStringLiteral("The server closed the connection without an answer.");
    } else if (isTransportFailure(error)) {
        failure = reply->errorString();
    } else if (!status.isValid()) {
        failure = QStringLiteral("Invalid HTTP response");
    }

    const QuorFeedbackResult result = failure.isEmpty()
        ? QuorFeedbackService::interpretResponse(
            status.toInt(), answer, int(job.request.screenshots.size()), job.language)
        : QuorFeedbackResult::failure(QuorFeedbackError::network(failure));
    reply->deleteLater();
    Q_EMIT finished(result);
    deleteLater();
}

} // namespace swivra
