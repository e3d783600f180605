#pragma once

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <optional>

namespace swivra {

// The installed applications as the XDG desktop entries describe them ("<id>.desktop" files in
// the "applications" folders of the data directories, the user's first). Read once, on first
// use; a file is read only up to a small cap and parsed leniently (a broken entry is skipped).
class X11DesktopEntries
{
public:
    struct Entry
    {
        // The desktop-file id: the file name without ".desktop", folders joined with "-".
        QString id;
        QString path;
        QString name;
        QString iconName;
        QString startupWMClass;
    };

    // `dataDirectories` empty: $XDG_DATA_HOME and $XDG_DATA_DIRS with their defaults.
    explicit X11DesktopEntries(QStringList dataDirectories = {});

    std::optional<Entry> byId(const QString &id) const;
    // The entry of a window's application: by an application id the window names
    // (_GTK_APPLICATION_ID, _KDE_NET_WM_DESKTOP_FILE), else by StartupWMClass, else by an id
    // equal to the class or instance name (ignoring case).
    std::optional<Entry> forWindow(const QString &applicationId, const QString &desktopFile, const QString &className,
        const QString &instanceName) const;
    std::optional<Entry> byPath(const QString &path) const;
    // The icon an entry names: the theme's icon of that name, or the file when it is a path.
    static QImage icon(const Entry &entry, int side = 64);

    // Parses one desktop entry; absent when it is no application or hidden.
    static std::optional<Entry> parse(const QString &id, const QString &path, const QByteArray &contents);

private:
    void load() const;

    QStringList directories;
    mutable QMutex lock;
    mutable bool loaded = false;
    mutable QHash<QString, Entry> entries;
    mutable QHash<QString, QString> byWMClass;
};

} // namespace swivra
