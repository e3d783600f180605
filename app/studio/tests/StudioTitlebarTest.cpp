// The studio header under the window's own buttons: the room it leaves for them, full screen, and
// where the keyboard focus is when the window opens.

#include "app/studio/tests/StudioWorld.h"
#include "app/viewmodel/StudioExplorer.h"
#include "app/views/QuorUnifiedTitlebarWindow.h"
#include "app/views/QuorViewEngine.h"

#include <QQmlComponent>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace swivra;
using namespace swivra::testing;

namespace {

// Where the header's content starts: its first element stands at the leading padding.
qreal headerLeading(QQuickItem *view)
{
    QQuickItem *mark = one(view, "brandMark");
    return mark ? mark->mapToItem(view, QPointF(0, 0)).x() : -1;
}

int focusTakers(QQuickWindow &window)
{
    int count = 0;
    for (QQuickItem *child : window.contentItem()->childItems())
        count += child->objectName() == QuorUnifiedTitlebarWindow::initialFocusName ? 1 : 0;
    return count;
}

} // namespace

TEST(StudioTitlebar, HeaderKeepsTheFallbackPaddingUntilTheButtonsAreMeasured)
{
    StudioWorld s;
    TabStudioViewModel &vm = s.w.start();
    StudioViewActions actions(vm);
    QQmlComponent component(&s.w.engine, viewComponentUrl(QStringLiteral("MainTabStudioView")));
    std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({ { QStringLiteral("viewModel"), QVariant::fromValue<QObject *>(&vm) },
            { QStringLiteral("actions"), QVariant::fromValue<QObject *>(&actions) } })));
    ASSERT_TRUE(view) << component.errorString().toStdString();
    view->setSize(QSizeF(1200, 760));
    EXPECT_EQ(headerLeading(view.get()), 93) << "no window yet, nothing measured";

    QQuickWindow window;
    window.resize(1200, 760);
    view->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    s.settle();
    (void)window.grabWindow();
    // Two 22-point buttons 4 apart from x 14, and the gap of 14.
    EXPECT_EQ(headerLeading(view.get()), 76);
    view.reset();
}

TEST(StudioTitlebar, FullScreenMovesTheHeaderToTheInsetAndBack)
{
    StudioWorld s;
    s.start();
    QObject *titlebar = s.view()->findChild<QObject *>(QStringLiteral("unifiedTitlebar"));
    ASSERT_NE(titlebar, nullptr);
    const auto metrics = [&] { return titlebar->property("metrics").value<QuorUnifiedTitlebarMetrics>(); };
    EXPECT_EQ(headerLeading(s.view()), 76);
    EXPECT_EQ(metrics(), (QuorUnifiedTitlebarMetrics { 76, 26, 37, 51, false }));
    QSignalSpy published(titlebar, SIGNAL(metricsChanged()));

    QTest::keyClick(s.window.get(), Qt::Key_F11);
    s.settle();
    EXPECT_TRUE(s.window->windowStates().testFlag(Qt::WindowFullScreen));
    EXPECT_EQ(headerLeading(s.view()), 16);
    EXPECT_TRUE(metrics().isFullScreen);
    EXPECT_EQ(one(s.view(), "windowCloseButton"), nullptr) << "full screen shows no window buttons";

    QTest::keyClick(s.window.get(), Qt::Key_F11);
    s.settle();
    EXPECT_FALSE(s.window->windowStates().testFlag(Qt::WindowFullScreen));
    EXPECT_EQ(headerLeading(s.view()), 76);
    EXPECT_NE(one(s.view(), "windowCloseButton"), nullptr);
    EXPECT_EQ(published.size(), 2) << "once into full screen, once out";

    // A resize or a new activation that moves no button publishes nothing.
    s.window->resize(1300, 820);
    s.settle();
    s.window->requestActivate();
    s.settle();
    EXPECT_EQ(published.size(), 2);
    EXPECT_EQ(headerLeading(s.view()), 76);
}

TEST(StudioTitlebar, WindowIsConfiguredOnceAndOpensWithNoTextFieldFocused)
{
    StudioWorld s;
    TabStudioViewModel &vm = s.start();
    EXPECT_TRUE(s.window->flags().testFlag(Qt::FramelessWindowHint));
    ASSERT_EQ(focusTakers(*s.window), 1);
    QQuickItem *focusTaker = QuorUnifiedTitlebarWindow::configureWindow(*s.window);
    EXPECT_EQ(QuorUnifiedTitlebarWindow::configureWindow(*s.window), focusTaker);
    // A second title-bar item in the same window (the treatment applied twice) adds nothing.
    QQmlComponent component(&s.w.engine);
    component.setData("import Swivra\nUnifiedTitlebarWindow {}", QUrl(QStringLiteral("file:///second.qml")));
    std::unique_ptr<QQuickItem> second(qobject_cast<QQuickItem *>(component.create()));
    ASSERT_TRUE(second) << component.errorString().toStdString();
    second->setParentItem(s.view());
    s.settle();
    EXPECT_EQ(focusTakers(*s.window), 1);

    EXPECT_EQ(s.window->activeFocusItem(), focusTaker);
    for (const char key : { 'a', 'b', 'c' })
        QTest::keyClick(s.window.get(), key);
    s.settle();
    EXPECT_EQ(vm.explorer().explorerSearchQuery(), QString()) << "typing reaches no field";

    // Focus given to the search field goes back to nothing the next time the window opens.
    one(s.view(), "searchInput")->forceActiveFocus();
    EXPECT_EQ(s.window->activeFocusItem(), one(s.view(), "searchInput"));
    s.window->close();
    s.window->open();
    (void)QTest::qWaitForWindowExposed(s.window.get());
    s.settle();
    EXPECT_EQ(s.window->activeFocusItem(), focusTaker);
    second.reset();
}
