/*
 * Opens URLs and folders by starting xdg-open through a replaceable launcher, after filtering what
 * may be passed to it.
 */
#include "backends/x11/X11DesktopServices.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace swivra {

X11DesktopServices::X11DesktopServices(Launcher launcher)
    : launch(std::move(launcher))
{
    if (!launch) {
        // The default searches PATH for the program and answers false, starting nothing, when it
        // is not found.
        launch = [](const QString &program, const QStringList &arguments) {
            const QString path = QStandardPaths::findExecutable(program);
            return !path.isEmpty() && QProcess::startDetached(path, arguments);
        };
    }
}

bool X11DesktopServices::openURL(const QUrl &url)
{
    static const QStringList schemes { QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
        QStringLiteral("file") };
    // Invalid or relative URLs and any scheme outside the list are refused; the scheme is compared
    // in lower case.
    if (!url.isValid() || url.isRelative() || !schemes.contains(url.scheme().toLower()))
        return false;
    // A file URL must name something that exists.
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return false;
    // The URL goes fully encoded as a single argument.
    return launch(QStringLiteral("xdg-open"), { url.toString(QUrl::FullyEncoded) });
}

bool X11DesktopServices::revealInFileManager(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isAbsolute() || !info.exists())
        return false;
    // Selecting a file is not something xdg-open can ask for: its folder opens.
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    return launch(QStringLiteral("xdg-open"), { QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded) });
}

} // namespace swivra
