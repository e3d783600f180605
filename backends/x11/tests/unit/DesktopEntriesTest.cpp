/*
 * Checks how desktop entry files are parsed and how a window is matched to one. The parser must
 * read only the main group and refuse non-applications, hidden entries and unreadable bytes.
 * Lookup over an ordered list of data folders is tried by application id, by desktop file name, by
 * StartupWMClass without regard to case, and by an id equal to the window class, with earlier
 * folders shadowing later ones.
 */
#include "backends/x11/X11DesktopEntries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace swivra;

namespace {
void write(const QString &path, const QByteArray &contents)
{
    // Parent folders are created first since the entries live in nested applications folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}
} // namespace

TEST(X11DesktopEntries, ParsesTheMainGroupOnly)
{
    // The action group after the main one must not override the main group's Name.
    const auto entry = X11DesktopEntries::parse(QStringLiteral("org.example.Editor"), QStringLiteral("/x.desktop"),
        "[Desktop Entry]\nType=Application\nName=Editor\nIcon=accessories-text-editor\nStartupWMClass=Edit\n"
        "[Desktop Action new]\nName=New Window\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, QStringLiteral("Editor"));
    EXPECT_EQ(entry->iconName, QStringLiteral("accessories-text-editor"));
    EXPECT_EQ(entry->startupWMClass, QStringLiteral("Edit"));

    // Entries that are not applications, that are hidden, or whose bytes cannot be parsed all
    // yield no entry.
    EXPECT_FALSE(X11DesktopEntries::parse(QStringLiteral("l"), {}, "[Desktop Entry]\nType=Link\nName=L\n"));
    EXPECT_FALSE(X11DesktopEntries::parse(QStringLiteral("h"), {}, "[Desktop Entry]\nType=Application\nHidden=true\n"));
    EXPECT_FALSE(X11DesktopEntries::parse(QStringLiteral("b"), {}, QByteArray("\xFF\xFE\0garbage", 10)));
}

TEST(X11DesktopEntries, FindsAWindowsEntryByIdThenWMClassThenName)
{
    QTemporaryDir home, system;
    write(home.path() + QStringLiteral("/applications/org.example.Editor.desktop"),
        "[Desktop Entry]\nType=Application\nName=Editor\nStartupWMClass=EditWin\n");
    write(system.path() + QStringLiteral("/applications/org.example.Editor.desktop"),
        "[Desktop Entry]\nType=Application\nName=Shadowed\n");
    write(system.path() + QStringLiteral("/applications/kde/xterm.desktop"),
        "[Desktop Entry]\nType=Application\nName=XTerm\n");
    write(system.path() + QStringLiteral("/applications/plain.desktop"),
        "[Desktop Entry]\nType=Application\nName=Plain\n");
    // The home folder comes first, so its entry with the same id wins over the system one.
    const X11DesktopEntries entries({ home.path(), system.path() });

    struct Case
    {
        const char *name;
        QString applicationId, desktopFile, className, instanceName;
        QString expectedId;
    };
    const Case cases[] = {
        { "application id", QStringLiteral("org.example.Editor"), {}, QStringLiteral("Other"), {},
            QStringLiteral("org.example.Editor") },
        { "desktop file with suffix", {}, QStringLiteral("org.example.Editor.desktop"), {}, {},
            QStringLiteral("org.example.Editor") },
        { "StartupWMClass ignoring case", {}, {}, QStringLiteral("editwin"), {}, QStringLiteral("org.example.Editor") },
        { "id equal to the class", {}, {}, QStringLiteral("PLAIN"), {}, QStringLiteral("plain") },
        { "sub-folder ids join with a dash", {}, {}, QStringLiteral("kde-xterm"), {}, QStringLiteral("kde-xterm") },
        { "nothing", {}, {}, QStringLiteral("unknown"), QStringLiteral("unknown"), QString() },
    };
    for (const Case &c : cases) {
        const auto entry = entries.forWindow(c.applicationId, c.desktopFile, c.className, c.instanceName);
        EXPECT_EQ(entry ? entry->id : QString(), c.expectedId) << c.name;
    }
    EXPECT_EQ(entries.byId(QStringLiteral("org.example.Editor"))->name, QStringLiteral("Editor"))
        << "the user's entry shadows the system's";
}
