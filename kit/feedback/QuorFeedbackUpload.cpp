#include "kit/feedback/QuorFeedbackUpload.h"

#include "kit/feedback/QuorFeedbackSession.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace swivra {

namespace {

// Failures of the transport itself, as opposed to an HTTP status the server chose.
bool isTransportFailure(QNetworkReply::NetworkError error)
{
    const int code = error;
    return (code >= 1 && code <= 199) || error == QNetworkReply::ProtocolUnknownError
        || error == QNetworkReply::ProtocolFailure;
}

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
    const QByteArray body
        = QuorFeedbackService::buildMultipartBody(request.boundary, request.fields, request.screenshots);
    reply = session.network().post(http, body);
    connect(reply, &QNetworkReply::finished, this, &QuorFeedbackUpload::replyFinished);
}

void QuorFeedbackUpload::replyFinished()
{
    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    QString failure;
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        // Nothing else cancels the exchange: the transfer time-out ran out.
        failure = QStringLiteral("The request timed out.");
    else if (isTransportFailure(error))
        failure = reply->errorString();
    else if (!status.isValid())
        failure = QStringLiteral("Invalid HTTP response");

    const QuorFeedbackResult result = failure.isEmpty()
        ? QuorFeedbackService::interpretResponse(
            status.toInt(), reply->readAll(), int(job.request.screenshots.size()), job.language)
        : QuorFeedbackResult::failure(QuorFeedbackError::network(failure));
    reply->deleteLater();
    Q_EMIT finished(result);
    deleteLater();
}

} // namespace swivra
