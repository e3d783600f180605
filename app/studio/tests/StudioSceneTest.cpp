// The studio's view is let go some time after the window was closed, and built again, showing
// the same state, when it opens.

#include "app/studio/tests/StudioWorld.h"
#include "app/viewmodel/StudioExplorer.h"

#include <QPointer>
#include <gtest/gtest.h>

using namespace swivra;
using namespace swivra::testing;

TEST(StudioScene, ClosedWindowLetsItsViewGoAfterTheDelayAndBuildsItAgainOnOpen)
{
    StudioWorld s;
    s.w.addApps(3);
    TabStudioViewModel &vm = s.start();
    vm.setSelectedTab(TabStudioTab::settings);
    vm.explorer().setExplorerSearchQuery(QStringLiteral("Document 2"));
    s.settle();
    const QPointer<QQuickItem> first = s.view();
    ASSERT_TRUE(first);

    // Opened again within the delay: the same view, and the delay starts over at the next close.
    s.window->close();
    s.w.h.advance(int(StudioWindow::sceneReleaseDelay.count()) - 1000);
    s.window->open();
    s.settle();
    s.w.h.advance(int(StudioWindow::sceneReleaseDelay.count()));
    EXPECT_EQ(s.view(), first.data());

    s.window->close();
    s.w.h.advance(int(StudioWindow::sceneReleaseDelay.count()) - 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first) << "kept until the delay is over";
    s.w.h.advance(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first) << "let go";
    EXPECT_EQ(s.view(), nullptr);
    EXPECT_EQ(s.window->actions(), nullptr);

    s.window->open();
    (void)QTest::qWaitForWindowExposed(s.window.get());
    s.settle();
    ASSERT_NE(s.view(), nullptr);
    EXPECT_NE(one(s.view(), "tabSettingsView"), nullptr) << "the tab lives in the view model";
    vm.setSelectedTab(TabStudioTab::explorer);
    s.settle();
    EXPECT_EQ(one(s.view(), "searchInput")->property("text").toString(), QStringLiteral("Document 2"));
    EXPECT_EQ(all(s.view(), "explorerCard").size(), int(vm.explorer().filteredExplorerWindows().size()));
    // A minimised window is not closed: its view stays.
    const QPointer<QQuickItem> rebuilt = s.view();
    s.window->showMinimized();
    s.w.h.advance(int(StudioWindow::sceneReleaseDelay.count()) * 2);
    EXPECT_TRUE(rebuilt);
    EXPECT_EQ(s.view(), rebuilt.data());
}
