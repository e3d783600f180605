/*
 * Finds and parses the XDG desktop entries of installed applications on first lookup, and matches
 * them to windows. load walks each data directory's applications folder in order, keys entries by
 * desktop-file id and indexes StartupWMClass in lower case. parse reads only the [Desktop Entry]
 * group. Every lookup takes the mutex and then calls load, so the one-time scan runs under the
 * lock and the mutable tables are only touched while it is held.
 */
#include "backends/x11/X11DesktopEntries.h"

#include "kit/foundation/QuorBoundedFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QIcon>
#include <QLocale>

namespace swivra {

namespace {
// A per-file read cap of 64 KiB, and a cap on files read across all directories; once the count is
// reached, no further files are looked at.
constexpr qint64 entryByteCap = 64 * 1024;
constexpr int entryCountCap = 5000;
} // namespace

X11DesktopEntries::X11DesktopEntries(QStringList dataDirectories)
    : directories(std::move(dataDirectories))
{
    if (directories.isEmpty()) {
        // With no directories given, XDG_DATA_HOME (default ~/.local/share) goes first so the
        // user's entries shadow system ones. The colon-separated XDG_DATA_DIRS follows, falling
        // back to its usual default when unset or empty.
        const QString home = qEnvironmentVariable("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share"));
        directories << home;
        const QString system = qEnvironmentVariable("XDG_DATA_DIRS");
        directories << (system.isEmpty() ? QStringLiteral("/usr/local/share:/usr/share") : system)
                           .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    }
}

std::optional<X11DesktopEntries::Entry> X11DesktopEntries::parse(
    const QString &id, const QString &path, const QByteArray &contents)
{
    Entry entry { id, path, {}, {}, {} };
    // For a locale such as de_AT, Name[de_AT] beats Name[de], which beats plain Name, whatever
    // order the keys appear in.
    const QString language = QLocale().name();
    const QString shortLanguage = language.section(QLatin1Char('_'), 0, 0);
    QString localizedName, shortLocalizedName;
    bool inMain = false, isApplication = false;
    for (const QByteArray &rawLine : contents.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Any other group header ends the main group, so keys in action groups are ignored.
            inMain = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        if (!inMain || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString key = line.first(equals).trimmed();
        const QString value = line.sliced(equals + 1).trimmed();
        if (key == QStringLiteral("Type"))
            isApplication = value == QStringLiteral("Application");
        else if (key == QStringLiteral("Name"))
            entry.name = value;
        else if (key == QStringLiteral("Name[%1]").arg(language))
            localizedName = value;
        else if (key == QStringLiteral("Name[%1]").arg(shortLanguage))
            shortLocalizedName = value;
        else if (key == QStringLiteral("Icon"))
            entry.iconName = value;
        else if (key == QStringLiteral("StartupWMClass"))
            entry.startupWMClass = value;
        else if (key == QStringLiteral("Hidden") && value == QStringLiteral("true"))
            return std::nullopt;
    }
    // Hidden=true rejects the entry at once, even before Type is seen; an entry without
    // Type=Application is dropped.
    if (!isApplication)
        return std::nullopt;
    if (!localizedName.isEmpty())
        entry.name = localizedName;
    else if (!shortLocalizedName.isEmpty())
        entry.name = shortLocalizedName;
    return entry;
}

void X11DesktopEntries::load() const
{
    if (loaded)
        return;
    loaded = true;
    int count = 0;
    for (const QString &directory : directories) {
        const QString root = directory + QStringLiteral("/applications");
        QDirIterator it(root, { QStringLiteral("*.desktop") }, QDir::Files, QDirIterator::Subdirectories);
        // count only rises for files that were actually read, so unreadable files do not use up
        // the cap.
        while (it.hasNext() && count < entryCountCap) {
            const QString path = it.next();
            // For root /usr/share/applications and file kde4/foo.desktop the id becomes kde4-foo:
            // the relative path, minus the eight characters of .desktop, with slashes turned into
            // dashes.
            QString id = QDir(root).relativeFilePath(path);
            id.chop(8);
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (entries.contains(id))
                continue; // an earlier directory wins
            auto contents = QuorBoundedFile::read(path, entryByteCap);
            if (!contents)
                continue;
            ++count;
            if (auto entry = parse(id, path, contents.value())) {
                // The first entry that names a class keeps it; the key is lowercased so lookups
                // ignore case.
                if (!entry->startupWMClass.isEmpty() && !byWMClass.contains(entry->startupWMClass.toLower()))
                    byWMClass.insert(entry->startupWMClass.toLower(), id);
                entries.insert(id, *entry);
            }
        }
    }
}

std::optional<X11DesktopEntries::Entry> X11DesktopEntries::byId(const QString &id) const
{
    QMutexLocker locker(&lock);
    load();
    const auto found = entries.constFind(id);
    if (found == entries.cend())
        return std::nullopt;
    return *found;
}

std::optional<X11DesktopEntries::Entry> X11DesktopEntries::byPath(const QString &path) const
{
    QMutexLocker locker(&lock);
    load();
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // A linear scan that resolves both paths on every call, so a symlinked or relative path still
    // finds its entry.
    for (const Entry &entry : std::as_const(entries)) {
        if (QFileInfo(entry.path).canonicalFilePath() == canonical)
            return entry;
    }
    return std::nullopt;
}

std::optional<X11DesktopEntries::Entry> X11DesktopEntries::forWindow(const QString &applicationId,
    const QString &desktopFile, const QString &className, const QString &instanceName) const
{
    QMutexLocker locker(&lock);
    load();
    // Window properties may carry the suffix, so org.example.Foo.desktop looks up org.example.Foo.
    auto withId = [this](QString id) -> std::optional<Entry> {
        if (id.endsWith(QStringLiteral(".desktop")))
            id.chop(8);
        if (const auto found = entries.constFind(id); found != entries.cend())
            return *found;
        return std::nullopt;
    };
    for (const QString &id : { applicationId, desktopFile }) {
        if (!id.isEmpty())
            if (auto entry = withId(id))
                return entry;
    }
    // Exact ids win first, then the StartupWMClass index, then a case-insensitive scan of ids, so
    // a declared class beats an id that merely matches.
    for (const QString &name : { className, instanceName }) {
        if (name.isEmpty())
            continue;
        if (const auto found = byWMClass.constFind(name.toLower()); found != byWMClass.cend())
            return entries.value(*found);
    }
    for (const QString &name : { className, instanceName }) {
        if (name.isEmpty())
            continue;
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                return *it;
        }
    }
    return std::nullopt;
}

QImage X11DesktopEntries::icon(const Entry &entry, int side)
{
    // An absolute name is loaded as a file, and anything else goes through the current icon theme;
    // a missing icon yields a null image.
    if (entry.iconName.isEmpty())
        return {};
    const QIcon icon
        = QFileInfo(entry.iconName).isAbsolute() ? QIcon(entry.iconName) : QIcon::fromTheme(entry.iconName);
    if (icon.isNull())
        return {};
    return icon.pixmap(side, side).toImage();
}

} // namespace swivra
