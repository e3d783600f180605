/*
 * Drives the kit's QML controls through ViewHarness: load builds a scene from a QML snippet, find
 * looks items up by objectName, click presses them, driver.advanceBy moves time on so menus and
 * sheets finish opening, and reset drops the scene. The cases cover the version badge, the
 * language menu button, the language picker, the feedback button and the badge button with its
 * sheet. The current language and the installed desktop services are process-wide, so each case
 * that changes them sets them first and puts them back at its end.
 */
#include "ViewHarness.h"
#include "kit/foundation/QuorStandardDesktopServices.h"
#include "kit/localization/QuorLanguage.h"
#include "kit/localization/QuorLocalizationStore.h"
#include "kit/logging/QuorAppVersion.h"
#include "testing/FakeDesktopServices.h"

#include <QElapsedTimer>
#include <QFile>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <sys/stat.h>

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
    // The current language is shared by the whole process, so the case fixes it here and restores
    // it at the end.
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
        // Matched by prefix because the item's text also carries the English name, as in "Deutsch
        // (German)".
        if (item && item->property("text").toString().startsWith(QStringLiteral("Deutsch")))
            german = item;
    }
    ASSERT_TRUE(german);
    // Emitting triggered directly chooses the item without depending on where the popup placed it.
    QMetaObject::invokeMethod(german, "triggered");
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toString(), QStringLiteral("de"));
    EXPECT_EQ(QuorLanguage::current(), QuorLanguage::de);
    EXPECT_FALSE(QuorLanguage::isFollowingSystem());

    QObject *system = button->findChild<QObject *>(QStringLiteral("systemLanguageItem"));
    ASSERT_TRUE(system);
    QMetaObject::invokeMethod(system, "triggered");
    EXPECT_TRUE(QuorLanguage::isFollowingSystem());
    // The system item reports the resolved system language code, not a separate marker.
    EXPECT_EQ(selected.at(1).at(0).toString(), QuorLanguage::systemResolved().rawValue());
    QuorLanguage::setCurrent(QuorLanguage::en);
}

TEST_F(KitViews, FeedbackButtonHasBothStyles)
{
    QQuickItem *icon = load(QStringLiteral("QuorFeedbackButton { language: 'tr' }"));
    ASSERT_TRUE(icon);
    // The default style is the 24-wide icon; the second scene checks the wider labelled pill.
    EXPECT_EQ(icon->width(), 24);
    reset();
    QQuickItem *pill = load(QStringLiteral("QuorFeedbackButton { buttonStyle: 'labeledPill' }"));
    ASSERT_TRUE(pill);
    EXPECT_GT(pill->width(), 120);
}

// A desktop without a browser: the button says so, so that its owner can offer the form instead.
TEST_F(KitViews, FeedbackButtonTellsWhenThePageCannotOpen)
{
    auto desktop = std::make_shared<FakeDesktopServices>();
    // install returns the services it replaces, which the case puts back at its end so later cases
    // get them again.
    const auto previous = QuorStandardDesktopServices::install(desktop);
    QQuickItem *button = load(QStringLiteral("QuorFeedbackButton { x: 10; y: 10 }"));
    ASSERT_TRUE(button);
    QSignalSpy unavailable(button, SIGNAL(pageUnavailable()));
    click(button);
    // The fake accepts by default, so the first click opens the page and signals nothing.
    EXPECT_EQ(unavailable.count(), 0);
    desktop->accepts = false;
    click(button);
    EXPECT_EQ(unavailable.count(), 1);
    // Both clicks reached the desktop: the button still tries to open the page and only then
    // reports that it could not.
    EXPECT_EQ(desktop->openedURLs.size(), 2);
    QuorStandardDesktopServices::install(previous);
}

TEST_F(KitViews, VersionBadgeButtonTogglesTheSheetAndOffersFeedback)
{
    QQuickItem *row = load(QStringLiteral("QuorVersionBadgeButton { x: 10; y: 10; language: 'tr' }"));
    ASSERT_TRUE(row);
    QQuickItem *badge = find("versionBadgeButtonBadge");
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->property("text").toString(), QuorAppVersion::current().tag());
    EXPECT_FALSE(find("versionBadgeFeedbackButton")->isVisible());
    QObject *attached = nullptr;
    // The ToolTip's attached object is a child of the badge and is picked out by its class name.
    for (QObject *child : badge->children()) {
        if (QString::fromLatin1(child->metaObject()->className()).contains(QLatin1String("ToolTipAttached")))
            attached = child;
    }
    ASSERT_TRUE(attached);
    EXPECT_EQ(attached->property("text").toString(),
        u"Sürüm " % QuorAppVersion::current().detailedDisplay() % u" — Sürüm Geçmişi ve Logları görmek için tıklayın");
    // Switching the row to English relabels the same tooltip object, so the text follows the
    // language property live.
    row->setProperty("language", QStringLiteral("en"));
    EXPECT_EQ(attached->property("text").toString(),
        u"Version " % QuorAppVersion::current().detailedDisplay() % u" — Click to view Release History & Logs");

    click(badge);
    driver.advanceBy(300);
    EXPECT_TRUE(row->property("isPresented").toBool());
    QObject *sheet = row->findChild<QObject *>(QStringLiteral("versionBadgeSheet"));
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->property("visible").toBool());
    // Clearing isPresented from outside closes the sheet, so the owner can dismiss it too.
    row->setProperty("isPresented", false);
    driver.advanceBy(300);
    EXPECT_FALSE(sheet->property("visible").toBool());

    row->setProperty("showBuild", true);
    row->setProperty("showFeedbackButton", true);
    EXPECT_EQ(badge->property("text").toString(), QuorAppVersion::current().detailedDisplay());
    EXPECT_TRUE(find("versionBadgeFeedbackButton")->isVisible());
    // Badge, then the feedback button, 5 apart (once laid out).
    (void)window->grabWindow();
    EXPECT_EQ(find("versionBadgeFeedbackButton")->x(), badge->width() + 5);
}

// The menu's items in order: the system item, a divider, every language by its display name.
QStringList menuTexts(QObject *menu)
{
    QStringList texts;
    for (int i = 0; i < menu->property("count").toInt(); ++i) {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, i));
        // An index with no item gives an empty string, so texts stay aligned with menu positions.
        texts.append(item ? item->property("text").toString() : QString());
    }
    return texts;
}

// Returns the first item whose text matches exactly, or nullptr if none does.
QObject *menuItem(QObject *menu, const QString &text)
{
    for (int i = 0; i < menu->property("count").toInt(); ++i) {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, i));
        if (item && item->property("text").toString() == text)
            return item;
    }
    return nullptr;
}

TEST_F(KitViews, LanguagePickerTitleItemsAndChoices)
{
    QuorLanguage::setCurrent(QuorLanguage::en);
    // Each case pairs a scene with the title text it should show and whether the title is visible.
    struct TitleCase
    {
        QString scene;
        QString title;
        bool titleShown;
    };
    const TitleCase titles[] = {
        { "QuorLanguagePicker { language: 'en' }", "Language", true },
        { "QuorLanguagePicker { language: 'tr' }", "Dil", true },
        { "QuorLanguagePicker { language: 'tr'; title: 'Arayüz' }", "Arayüz", true },
        { "QuorLanguagePicker { language: 'en'; showTitle: false }", "Language", false },
    };
    for (const TitleCase &c : titles) {
        reset();
        ASSERT_TRUE(load(c.scene));
        EXPECT_EQ(find("languagePickerTitle")->property("text").toString(), c.title) << c.scene.toStdString();
        EXPECT_EQ(find("languagePickerTitle")->isVisible(), c.titleShown) << c.scene.toStdString();
    }

    reset();
    QQuickItem *picker = load(QStringLiteral("QuorLanguagePicker { x: 20; y: 20; language: 'en' }"));
    ASSERT_TRUE(picker);
    // The button shows the display name followed by two spaces and a down arrow.
    EXPECT_EQ(find("languagePickerButton")->property("text").toString(), u"English  ▾");
    QSignalSpy selected(picker, SIGNAL(selected(QString)));
    click(find("languagePickerButton"));
    driver.advanceBy(300);
    QObject *menu = picker->findChild<QObject *>(QStringLiteral("languagePickerMenu"));
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->property("visible").toBool());

    // Expected order: the system item naming the resolved language natively, an empty-text
    // divider, then each language by display name in sortedCases order.
    QStringList expected { u"System Language (" % QuorLanguage::systemResolved().nativeName() % u')', QString() };
    for (const QuorLanguage language : QuorLanguage::sortedCases())
        expected.append(language.displayName());
    EXPECT_EQ(menuTexts(menu), expected);

    QMetaObject::invokeMethod(menuItem(menu, QStringLiteral("Deutsch (German)")), "triggered");
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toString(), u"de");
    EXPECT_EQ(QuorLanguage::current(), QuorLanguage::de);
    EXPECT_FALSE(QuorLanguage::isFollowingSystem());

    QMetaObject::invokeMethod(picker->findChild<QObject *>(QStringLiteral("systemLanguageItem")), "triggered");
    ASSERT_EQ(selected.count(), 2);
    EXPECT_EQ(selected.at(1).at(0).toString(), QuorLanguage::systemResolved().rawValue());
    EXPECT_TRUE(QuorLanguage::isFollowingSystem());
    // While following the system, the button shows the system item's label.
    EXPECT_EQ(find("languagePickerButton")->property("text").toString(),
        u"System Language (" % QuorLanguage::systemResolved().nativeName() % u")  ▾");
    QuorLanguage::setCurrent(QuorLanguage::en);
}

// Packs that cannot be read (broken text, a pipe that would never end) while the picker is open:
// the choice is taken, the texts stay English, and the picker opens again at once.
TEST_F(KitViews, LanguagePickerStaysUsableWhenAPackFailsToLoad)
{
    QTemporaryDir packs;
    QFile broken(packs.filePath(QStringLiteral("de.json")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // Cut off mid-object, so the German pack is not valid JSON.
    broken.write("{\"Language\": \"Sprache\", ");
    broken.close();
    // A FIFO opened for reading blocks until a writer opens it; a loader that reads it like a
    // plain file would hang, which the timer below catches. mkfifo returns 0 on success.
    ASSERT_EQ(::mkfifo(QFile::encodeName(packs.filePath(QStringLiteral("fr.json"))).constData(), 0600), 0);
    QuorLocalizationStore &store = QuorLocalizationStore::shared();
    // Adds the folder to the shared store's search path; it is removed again at the end so later
    // cases do not see these packs.
    store.registerSearchDirectory(packs.path());

    QuorLanguage::setCurrent(QuorLanguage::en);
    QQuickItem *picker = load(QStringLiteral("QuorLanguagePicker { x: 20; y: 20; language: 'en'; "
                                             "onSelected: code => language = code }"));
    ASSERT_TRUE(picker);
    QObject *menu = picker->findChild<QObject *>(QStringLiteral("languagePickerMenu"));
    ASSERT_TRUE(menu);
    for (const auto &[name, code] :
        { std::pair { "Deutsch (German)", "de" }, std::pair { "Français (French)", "fr" } }) {
        SCOPED_TRACE(code);
        click(find("languagePickerButton"));
        driver.advanceBy(300);
        ASSERT_TRUE(menu->property("visible").toBool());
        QElapsedTimer timer;
        timer.start();
        QMetaObject::invokeMethod(menuItem(menu, QString::fromUtf8(name)), "triggered");
        // Choosing a language must return within 5 s even with the French pack being a FIFO.
        EXPECT_LT(timer.elapsed(), 5000);
        driver.advanceBy(300);
        EXPECT_EQ(QuorLanguage::current().rawValue(), QString::fromLatin1(code));
        EXPECT_EQ(picker->property("language").toString(), QString::fromLatin1(code));
        // Neither pack can be read, so the title falls back to English.
        EXPECT_EQ(find("languagePickerTitle")->property("text").toString(), u"Language");
        EXPECT_EQ(find("languagePickerButton")->property("text").toString(), QString::fromUtf8(name) + u"  ▾");
    }
    // After two failed loads the menu still opens.
    click(find("languagePickerButton"));
    driver.advanceBy(300);
    EXPECT_TRUE(menu->property("visible").toBool());

    store.unregisterSearchDirectory(packs.path());
    QuorLanguage::setCurrent(QuorLanguage::en);
}

} // namespace
