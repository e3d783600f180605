#pragma once

#include <QString>
#include <QUrl>

namespace swivra {

// Port: handing things to the desktop — opening a URL with its registered handler (web pages,
// settings panes, mail) and showing a file or folder in the file manager.
//
// Both calls return at once, on the calling thread (the main thread in the application); true
// means the desktop accepted the request, false that nothing could handle it. They never block
// on the opened application.
class DesktopServices
{
public:
    virtual ~DesktopServices() = default;

    virtual bool openURL(const QUrl &url) = 0;
    // `path` is an absolute local path; a folder opens in the file manager, a file is shown
    // selected where the file manager supports it, else its folder opens.
    virtual bool revealInFileManager(const QString &path) = 0;
};

} // namespace swivra
