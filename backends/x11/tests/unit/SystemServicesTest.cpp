/*
 * Checks the X11 system services with their side effects kept local: URL opening and file
 * revealing go through an injected launcher that only records calls. Login items write into a
 * temporary autostart folder, and geometry conversions are fed a hand-made desktop state. The
 * geometry cases trace between root coordinates, window space relative to the primary monitor, and
 * y-up screen space measured from the primary's bottom edge.
 */
#include "backends/x11/X11DesktopServices.h"
#include "backends/x11/X11Geometry.h"
#include "backends/x11/X11LoginItem.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace swivra;

TEST(X11DesktopServices, HandsOnlyDesktopSchemesToXdgOpenAsOneArgument)
{
    QList<QStringList> launched;
    // The launcher records every call and reports success, so any refusal below comes from the
    // services themselves.
    X11DesktopServices services([&](const QString &program, const QStringList &arguments) {
        launched.append(QStringList { program } + arguments);
        return true;
    });
    // The URL reaches the launcher percent-encoded as one argument, so spaces and shell characters
    // stay inside it.
    EXPECT_TRUE(services.openURL(QUrl(QStringLiteral("https://example.org/a b?q=1;rm -rf"))));
    // A scheme no desktop handler knows is refused without launching.
    EXPECT_FALSE(services.openURL(QUrl(QStringLiteral("x-apple.systempreferences:com.apple.preference.security"))));
    EXPECT_FALSE(services.openURL(QUrl(QStringLiteral("relative/path"))));
    // A local file that does not exist is refused too.
    EXPECT_FALSE(services.openURL(QUrl::fromLocalFile(QStringLiteral("/no/such/file"))));
    // Of the four URLs only the first caused a launch.
    ASSERT_EQ(launched.size(), 1);
    EXPECT_EQ(launched[0],
        (QStringList { QStringLiteral("xdg-open"), QStringLiteral("https://example.org/a%20b?q=1;rm%20-rf") }));

    QTemporaryDir folder;
    QFile file(folder.path() + QStringLiteral("/note.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(services.revealInFileManager(file.fileName()));
    // Revealing a file opens its containing folder as a file URL, the last argument of the last
    // launch.
    EXPECT_EQ(launched.last().last(), QUrl::fromLocalFile(folder.path()).toString()) << "a file opens its folder";
    EXPECT_FALSE(services.revealInFileManager(QStringLiteral("relative")));
}

TEST(X11LoginItem, WritesAndRemovesAnAutostartEntry)
{
    QTemporaryDir folder;
    const QString program = QCoreApplication::applicationFilePath();
    X11LoginItem item(folder.path() + QStringLiteral("/autostart"), program);
    EXPECT_EQ(item.status(), LoginItem::Status::notRegistered);
    // Registering writes the entry file; status then reads enabled.
    ASSERT_TRUE(item.registerService().succeeded);
    EXPECT_EQ(item.status(), LoginItem::Status::enabled);
    QFile entry(item.entryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    // The program path is quoted in Exec so a path with spaces stays one argument.
    EXPECT_TRUE(entry.readAll().contains(QByteArray(QByteArray("Exec=\"") + program.toUtf8() + "\"")));
    EXPECT_TRUE(item.unregisterService().succeeded);
    EXPECT_EQ(item.status(), LoginItem::Status::notRegistered);

    X11LoginItem missing(folder.path(), folder.path() + QStringLiteral("/no-such-program"));
    // A program path that does not exist gives notFound, and registering it fails.
    EXPECT_EQ(missing.status(), LoginItem::Status::notFound);
    EXPECT_FALSE(missing.registerService().succeeded);
}

TEST(X11Geometry, ConvertsRootCoordinatesToBothPortSpaces)
{
    // Primary on the right at (1280, 0), 1280 x 1024; another monitor left of it.
    X11DesktopState state;
    state.rootRect = QRect(0, 0, 2560, 1024);
    state.monitors = { X11Monitor { QRect(0, 0, 1280, 1024), false }, X11Monitor { QRect(1280, 0, 1280, 1024), true } };
    const X11Geometry geometry(state);
    EXPECT_EQ(geometry.primary().rect, QRect(1280, 0, 1280, 1024));
    EXPECT_EQ(geometry.monitors().first().rect, QRect(1280, 0, 1280, 1024)) << "primary first";
    // Window space subtracts the primary's origin: 1300 - 1280 = 20, and y 100 stays 100.
    EXPECT_EQ(geometry.toWindowSpace(QRect(1300, 100, 200, 100)), QRectF(20, 100, 200, 100));
    // The left monitor lies fully left of the primary: x 0 - 1280 = -1280, y 1024 - (0 + 1024) =
    // 0.
    EXPECT_EQ(geometry.toScreenSpace(QRect(0, 0, 1280, 1024)), QRectF(-1280, 0, 1280, 1024));
    // A 40-pixel band at the primary's bottom, y 984 to 1024, lands at y 1024 - (984 + 40) = 0 in
    // y-up space.
    EXPECT_EQ(geometry.toScreenSpace(QRect(1280, 984, 1280, 40)), QRectF(0, 0, 1280, 40));
    // Point (1290, 1014) becomes (1290 - 1280, 1024 - 1014) = (10, 10), and fromScreenSpace
    // reverses it exactly.
    EXPECT_EQ(geometry.toScreenSpace(QPoint(1290, 1014)), QPointF(10, 10));
    EXPECT_EQ(geometry.fromScreenSpace(QPointF(10, 10)), QPoint(1290, 1014));
}

TEST(X11Geometry, VisibleAreaLeavesOutThePanelStrutOnlyOnItsMonitor)
{
    X11DesktopState state;
    state.rootRect = QRect(0, 0, 2560, 1024);
    const X11Monitor left { QRect(0, 0, 1280, 1024), true }, right { QRect(1280, 0, 1280, 1024), false };
    state.monitors = { left, right };
    X11WindowRecord panel;
    panel.window = 7;
    panel.kind = X11WindowRecord::Kind::dock;
    // A 40-pixel bottom strut across the left monitor only.
    panel.strut = { 0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 1279 };
    state.windows.insert(7, panel);
    // The left monitor loses its bottom 40 rows: 1024 - 40 = 984.
    EXPECT_EQ(X11Geometry::visibleArea(left, state), QRect(0, 0, 1280, 984));
    // The strut's x range ends at 1279, so the right monitor starting at 1280 keeps its whole
    // rect.
    EXPECT_EQ(X11Geometry::visibleArea(right, state), right.rect);

    state.windows.clear();
    state.workArea = QRect(0, 30, 2560, 994);
    // With no strut windows the work area clips the monitor: y 30 to 1024 intersected with the
    // right monitor gives (1280, 30, 1280, 994).
    EXPECT_EQ(X11Geometry::visibleArea(right, state), QRect(1280, 30, 1280, 994)) << "without struts, the work area";
}
