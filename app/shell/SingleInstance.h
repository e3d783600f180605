#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <memory>

namespace swivra {

// One running application per user session. The first start listens on a local socket in the
// user's runtime folder (private to the user); a later start finds it, asks it to come forward
// and ends. A socket left behind by a crashed run is taken over.
class SingleInstance final : public QObject
{
    Q_OBJECT

public:
    // The socket of this user's session: <runtime folder>/swivra.socket.
    static QString defaultSocketPath();

    // Listens at `socketPath` when no running instance answers there; null when one does, after
    // asking it to come forward.
    static std::unique_ptr<SingleInstance> claim(const QString &socketPath);

    ~SingleInstance() override;

Q_SIGNALS:
    // A later start asked this instance to come forward.
    void reopenRequested();

private:
    explicit SingleInstance(std::unique_ptr<QLocalServer> server);

    std::unique_ptr<QLocalServer> server;
};

} // namespace swivra
