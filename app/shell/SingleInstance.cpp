#include "app/shell/SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace swivra {

namespace {

const QByteArray reopenMessage = QByteArrayLiteral("reopen\n");
// A running instance answers on its event loop; one that does not within this is not running.
constexpr int answerTimeoutMs = 1500;

} // namespace

QString SingleInstance::defaultSocketPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath() + QStringLiteral("/swivra-") + qEnvironmentVariable("USER", QStringLiteral("user"));
    QDir().mkpath(folder);
    return QDir(folder).filePath(QStringLiteral("swivra.socket"));
}

std::unique_ptr<SingleInstance> SingleInstance::claim(const QString &socketPath)
{
    {
        QLocalSocket probe;
        probe.connectToServer(socketPath);
        if (probe.waitForConnected(answerTimeoutMs)) {
            probe.write(reopenMessage);
            probe.waitForBytesWritten(answerTimeoutMs);
            probe.disconnectFromServer();
            return nullptr;
        }
    }
    // Nobody answers: whatever is at the path is left over from a run that ended.
    QLocalServer::removeServer(socketPath);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(socketPath)) {
        // Still the only instance as far as anyone can tell; run without the socket.
        qWarning("swivra: cannot listen on %s: %s", qPrintable(socketPath), qPrintable(server->errorString()));
    }
    return std::unique_ptr<SingleInstance>(new SingleInstance(std::move(server)));
}

SingleInstance::SingleInstance(std::unique_ptr<QLocalServer> listening)
    : server(std::move(listening))
{
    connect(server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *peer = server->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                // Only the one message is understood; anything else (or more than a line) is dropped.
                const QByteArray line = peer->readLine(64);
                if (line == reopenMessage)
                    Q_EMIT reopenRequested();
                peer->disconnectFromServer();
            });
        }
    });
}

SingleInstance::~SingleInstance() = default;

} // namespace swivra
