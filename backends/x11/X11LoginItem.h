#pragma once

#include "platform/LoginItem.h"

namespace swivra {

// Starting at login through an XDG autostart entry: "<config home>/autostart/<name>.desktop"
// that runs this program. Registered means the entry exists and is not hidden; an entry that
// runs another program is still ours to replace.
class X11LoginItem final : public LoginItem
{
public:
    // `autostartFolder` empty: $XDG_CONFIG_HOME/autostart. `program` empty: this executable.
    X11LoginItem(QString autostartFolder = {}, QString program = {}, QString name = QStringLiteral("swivra"));

    Status status() const override;
    Outcome registerService() override;
    Outcome unregisterService() override;

    QString entryPath() const;

private:
    QString folder;
    QString program;
    QString name;
};

} // namespace swivra
