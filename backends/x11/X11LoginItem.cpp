/*
 * Keeps an XDG autostart desktop entry that starts a program at login. The constructor fills in
 * the folder and the program when they are empty. entryPath joins folder and name into the entry's
 * path, and the three service methods all work from that path: status reads and scans the entry,
 * registerService writes it in one atomic replace, and unregisterService deletes it. Nothing is
 * cached beyond the three strings, so every call looks at the file system afresh.
 */
#include "backends/x11/X11LoginItem.h"

#include "kit/foundation/QuorBoundedFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace swivra {

namespace {

// Quotes one argument of an Exec key: the desktop-entry rules escape ", `, $ and \ inside
// double quotes, and a literal % is doubled.
QString quoted(QString argument)
{
    // Worked example: the argument a"b% escapes to a\"b%, then has its percent doubled to a\"b%%,
    // and is returned as "a\"b%%" with the surrounding quotes.
    QString escaped;
    for (QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    // Percent doubling runs after the backslash pass, so a % never picks up a backslash and the
    // two escapes do not interfere.
    escaped.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace

X11LoginItem::X11LoginItem(QString autostartFolder, QString program, QString name)
    : folder(std::move(autostartFolder))
    , program(std::move(program))
    , name(std::move(name))
{
    // The default under the home folder applies only when XDG_CONFIG_HOME is not set in the
    // environment.
    if (folder.isEmpty())
        folder = qEnvironmentVariable("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config"))
            + QStringLiteral("/autostart");
    // Without a QCoreApplication the executable path cannot be asked for, so program stays empty
    // and status and registerService then report the program as not found.
    if (this->program.isEmpty() && QCoreApplication::instance())
        this->program = QCoreApplication::applicationFilePath();
}

QString X11LoginItem::entryPath() const
{
    return folder + QLatin1Char('/') + name + QStringLiteral(".desktop");
}

LoginItem::Status X11LoginItem::status() const
{
    // This check comes before the entry is read, so a missing or non-executable program reports
    // notFound even when an entry exists.
    if (program.isEmpty() || !QFileInfo(program).isExecutable())
        return Status::notFound;
    const auto contents = QuorBoundedFile::read(entryPath(), 64 * 1024);
    // When the capped read yields no value, the entry counts as not registered.
    if (!contents)
        return Status::notRegistered;
    // Any line that disables the entry, in any section, makes it not registered; the Exec line is
    // never compared with program.
    for (const QByteArray &line : contents.value().split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed == "Hidden=true" || trimmed == "X-GNOME-Autostart-enabled=false")
            return Status::notRegistered;
    }
    return Status::enabled;
}

LoginItem::Outcome X11LoginItem::registerService()
{
    if (program.isEmpty() || !QFileInfo(program).isExecutable())
        return Outcome::failure(QStringLiteral("The program to start at login was not found."));
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return Outcome::failure(QStringLiteral("The autostart folder %1 cannot be created.").arg(folder));
    // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failed
    // write leaves any earlier entry as it was.
    QSaveFile file(entryPath());
    if (!file.open(QIODevice::WriteOnly))
        return Outcome::failure(file.errorString());
    // The Name key is fixed and does not follow the name member, which sets only the file name.
    // The Exec value is the quoted program path.
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=Swivra\nExec=%1\n"
                                         "X-GNOME-Autostart-enabled=true\nTerminal=false\n")
                              .arg(quoted(program));
    file.write(entry.toUtf8());
    if (!file.commit())
        return Outcome::failure(file.errorString());
    return Outcome::success();
}

LoginItem::Outcome X11LoginItem::unregisterService()
{
    QFile file(entryPath());
    // A missing entry counts as success, so unregistering twice is harmless.
    if (!file.exists())
        return Outcome::success();
    if (!file.remove())
        return Outcome::failure(file.errorString());
    return Outcome::success();
}

} // namespace swivra
