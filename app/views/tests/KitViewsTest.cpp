#include "ViewHarness.h"
#include "kit/localization/QuorLanguage.h"
#include "kit/logging/QuorAppVersion.h"

#include <QQuickWindow>
#include <QSignalSpy>

using namespace swivra;
using namespace swivra::testing;

namespace {

using KitViews = ViewHarness;

TEST_F(KitViews, VersionBadgeShowsTheTagOrTheBuild)
{
    QQuickItem *badge = load(QStringLiteral("QuorVersionBadge {}"));
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->property("text").toString(), QuorAppVersion::current().tag());
    badge->setProperty("showBuild", true);
    EXPECT_EQ(badge->property("text").toString(), QuorAppVersion::current().detailedDisplay());
}

// The menu lists the system item and every language; choosing one stores it and tells the owner,
// choosing the system item follows the system again.
TEST_F(KitViews, LanguageMenuChoosesAndFollowsTheSystem)
{
    QuorLanguage::setCurrent(QuorLanguage::en);
    QQuickItem *button = load(QStringLiteral("QuorLanguageMenuButton { x: 20; y: 20; language: 'en' }"));
    ASSERT_TRUE(button);
    EXPECT_EQ(find("languageShortCode")->property("text").toString(), QuorLanguage(QuorLanguage::en).shortCode());
    QSignalSpy selected(button, SIGNAL(selected(QString)));
    click(button);
    driver.advanceBy(300);

    QObject *menu = button->findChild<QObject *>(QStringLiteral("languageMenu"));
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->property("visible").toBool());
    // The system item, a divider and every language.
    EXPECT_EQ(menu->property("count").toInt(), 2 + QuorLanguage::caseCount);

    QObject *german = nullptr;
    for (int i = 0; i < menu->property("count").toInt(); ++i) {
        QObject *item = nullptr;
        QMetaObject::invokeMethod(
            menu, "itemAt", Q_RETURN_ARG(QQuickItem *, reinterpret_cast<QQuickItem *&>(item)), Q_ARG(int, i));
        if (item && item->property("text").toString().startsWith(QStringLiteral("Deutsch")))
            german = item;
    }
    ASSERT_TRUE(german);
    QMetaObject::invokeMethod(german, "triggered");
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toString(), QStringLiteral("de"));
    EXPECT_EQ(QuorLanguage::current(), QuorLanguage::de);
    EXPECT_FALSE(QuorLanguage::isFollowingSystem());

    QObject *system = button->findChild<QObject *>(QStringLiteral("systemLanguageItem"));
    ASSERT_TRUE(system);
    QMetaObject::invokeMethod(system, "triggered");
    EXPECT_TRUE(QuorLanguage::isFollowingSystem());
    EXPECT_EQ(selected.at(1).at(0).toString(), QuorLanguage::systemResolved().rawValue());
    QuorLanguage::setCurrent(QuorLanguage::en);
}

TEST_F(KitViews, FeedbackButtonHasBothStyles)
{
    QQuickItem *icon = load(QStringLiteral("QuorFeedbackButton { language: 'tr' }"));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width(), 24);
    reset();
    QQuickItem *pill = load(QStringLiteral("QuorFeedbackButton { buttonStyle: 'labeledPill' }"));
    ASSERT_TRUE(pill);
    EXPECT_GT(pill->width(), 120);
}

} // namespace
