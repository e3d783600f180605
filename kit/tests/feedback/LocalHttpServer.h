#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

// An HTTP server on 127.0.0.1 for tests, run by the test thread's event loop: it records each
// request it receives, whole, and answers with the status and body it was given — or, when told
// to stay silent, reads the request and never answers.
class LocalHttpServer
{
public:
    struct Answer
    {
        int status = 201;
        QByteArray reason = "Created";
        QByteArray contentType = "application/json";
        QByteArray body;
        bool silent = false;
    };

    explicit LocalHttpServer(Answer answer)
        : answer(std::move(answer))
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    buffer->append(socket->readAll());
                    if (isComplete(*buffer))
                        handle(socket, *buffer);
                });
            }
        });
    }

    QString baseURL() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }
    const QList<QByteArray> &requests() const { return received; }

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

    void handle(QTcpSocket *socket, const QByteArray &request)
    {
        received.append(request);
        if (answer.silent)
            return;
        QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + answer.reason + "\r\n";
        if (!answer.contentType.isEmpty())
            response += "Content-Type: " + answer.contentType + "\r\n";
        response += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
        response += answer.body;
        socket->write(response);
        socket->disconnectFromHost();
    }

    Answer answer;
    QTcpServer server;
    QList<QByteArray> received;
};
