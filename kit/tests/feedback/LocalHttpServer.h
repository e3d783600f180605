#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>

// An HTTP server on 127.0.0.1 for tests, run by the test thread's event loop: it records each
// request it receives, whole, and answers with the status, headers and body it was given — or
// misbehaves in one of the ways a hostile or broken server does.
class LocalHttpServer
{
public:
    enum class Misbehaviour {
        none,
        // Reads the request and closes the connection without a word.
        closeAfterRequest,
        // Sends the head of the answer, announcing `trickleLength` bytes, then one byte every
        // `trickleInterval`, for as long as the client stays.
        trickle,
        // Sends the head of the answer (announcing `endlessLength` when it is not 0, nothing
        // otherwise), then body bytes as fast as the client takes them, up to `endlessLength`
        // or, unannounced, `endlessCap`, or until the client goes.
        endlessBody,
    };

    struct Answer
    {
        int status = 201;
        QByteArray reason = "Created";
        QByteArray contentType = "application/json";
        QByteArray body;
        // Reads the request and never answers.
        bool silent = false;
        Misbehaviour misbehaviour = Misbehaviour::none;
        // Sent after Content-Type, e.g. a Location.
        QList<std::pair<QByteArray, QByteArray>> headers;
        std::chrono::milliseconds trickleInterval { 20 };
        qint64 trickleLength = 100'000;
        qint64 endlessLength = 0;
        qint64 endlessCap = qint64(64) << 20;
    };

    explicit LocalHttpServer(Answer answer)
        : answer(std::move(answer))
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                ++connectionCount;
                auto buffer = std::make_shared<QByteArray>();
                auto handled = std::make_shared<bool>(false);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer, handled] {
                    buffer->append(socket->readAll());
                    if (!*handled && isComplete(*buffer)) {
                        *handled = true;
                        handle(socket, *buffer);
                    }
                });
            }
        });
    }

    QString baseURL() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }
    const QList<QByteArray> &requests() const { return received; }
    // Connections accepted, whether or not a whole request came over them.
    int connections() const { return connectionCount; }
    // Body bytes sent so far by trickle and endlessBody.
    qint64 bodyBytesSent() const { return sent; }

    // The request's head (request line and headers, without the blank line) and its body.
    static QByteArray head(const QByteArray &request) { return request.left(request.indexOf("\r\n\r\n")); }
    static QByteArray body(const QByteArray &request) { return request.mid(request.indexOf("\r\n\r\n") + 4); }
    // A header's value; empty when absent. Names are matched ignoring case.
    static QByteArray header(const QByteArray &request, const QByteArray &name)
    {
        for (const QByteArray &line : head(request).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }

private:
    static bool isComplete(const QByteArray &request)
    {
        const qsizetype end = request.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        const qsizetype length = header(request, "Content-Length").toLongLong();
        return request.size() - end - 4 >= length;
    }

    QByteArray responseHead(std::optional<qint64> contentLength) const
    {
        QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + answer.reason + "\r\n";
        if (!answer.contentType.isEmpty())
            response += "Content-Type: " + answer.contentType + "\r\n";
        for (const auto &[name, value] : answer.headers)
            response += name + ": " + value + "\r\n";
        if (contentLength)
            response += "Content-Length: " + QByteArray::number(*contentLength) + "\r\n";
        return response + "Connection: close\r\n\r\n";
    }

    void handle(QTcpSocket *socket, const QByteArray &request)
    {
        received.append(request);
        if (answer.silent)
            return;
        switch (answer.misbehaviour) {
        case Misbehaviour::none:
            socket->write(responseHead(answer.body.size()) + answer.body);
            socket->disconnectFromHost();
            return;
        case Misbehaviour::closeAfterRequest:
            socket->abort();
            socket->deleteLater();
            return;
        case Misbehaviour::trickle: {
            socket->write(responseHead(answer.trickleLength));
            auto *timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, [this, socket] {
                if (socket->state() == QAbstractSocket::ConnectedState && sent < answer.trickleLength) {
                    socket->write("x", 1);
                    ++sent;
                }
            });
            timer->start(answer.trickleInterval);
            return;
        }
        case Misbehaviour::endlessBody: {
            socket->write(responseHead(answer.endlessLength > 0 ? std::optional(answer.endlessLength) : std::nullopt));
            const qint64 total = answer.endlessLength > 0 ? answer.endlessLength : answer.endlessCap;
            auto feed = [this, socket, total] {
                static const QByteArray piece(64 * 1024, 'x');
                while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 512 * 1024
                    && sent < total) {
                    const qint64 count = std::min<qint64>(piece.size(), total - sent);
                    socket->write(piece.constData(), count);
                    sent += count;
                }
                if (sent >= total)
                    socket->disconnectFromHost();
            };
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, feed);
            feed();
            return;
        }
        }
    }

    Answer answer;
    QTcpServer server;
    QList<QByteArray> received;
    int connectionCount = 0;
    qint64 sent = 0;
};
