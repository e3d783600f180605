#pragma once

#include "platform/DesktopServices.h"

#include <QStringList>
#include <functional>

namespace swivra {

// Hands URLs and folders to the desktop's default handlers through xdg-open, started detached
// and never through a shell: the URL is one argument. Only schemes a Linux desktop handles are
// passed on (web, mail, files); anything else (another platform's settings panes) opens nothing
// and answers false.
class X11DesktopServices final : public DesktopServices
{
public:
    // Starts `program` with `arguments`, detached; answers whether it started. Tests replace it.
    using Launcher = std::function<bool(const QString &program, const QStringList &arguments)>;

    explicit X11DesktopServices(Launcher launcher = {});

    bool openURL(const QUrl &url) override;
    bool revealInFileManager(const QString &path) override;

private:
    Launcher launch;
};

} // namespace swivra
