/*
 * Simulated URL opening and file revealing. Each accepted request is appended to the desktop's
 * opened or revealed list while the desktop lock is held. A rejected request returns false and
 * records nothing.
 */
#include "backends/sim/SimDesktopServices.h"

#include "backends/sim/SimDesktop.h"

#include <QDir>
#include <QFileInfo>

namespace swivra {

SimDesktopServices::SimDesktopServices(SimDesktop &desktop)
    : desktop(desktop)
{ }

bool SimDesktopServices::openURL(const QUrl &url)
{
    // The lock is taken before the scheme test because it reads the desktop's openableSchemes
    // list; the scheme is matched without regard to case.
    QMutexLocker locker(&desktop.lock);
    if (!url.isValid() || !desktop.openableSchemes.contains(url.scheme(), Qt::CaseInsensitive))
        return false;
    desktop.opened << url;
    return true;
}

bool SimDesktopServices::revealInFileManager(const QString &path)
{
    // These checks come before the lock because they read the real filesystem, not simulated
    // state.
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || !QFileInfo::exists(path))
        return false;
    QMutexLocker locker(&desktop.lock);
    desktop.revealed << path;
    return true;
}

} // namespace swivra
