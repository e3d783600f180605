// Renders the studio window with its real views over the view model on the simulated desktop, each
// tab in English and Turkish at the smallest and the default window size, to PNG files for a
// person to look at: swivra_studio_screenshots <output folder>. Needs a display
// (testing/with-xvfb.sh).

#include "app/studio/tests/StudioWorld.h"
#include "app/viewmodel/StudioExplorer.h"
#include "app/viewmodel/StudioServices.h"
#include "app/viewmodel/StudioShared.h"
#include "app/viewmodel/StudioToasts.h"
#include "backends/sim/SimDesktop.h"
#include "kit/logging/QuorAppLogger.h"
#include "kit/tests/feedback/LocalHttpServer.h"
#include "testing/EventLoopWait.h"

#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <functional>

// Registers the statically linked plugin's QML types, so the studio window can load its views.
Q_IMPORT_QML_PLUGIN(SwivraPlugin)

using namespace swivra;
using namespace swivra::testing;

namespace {

// Runs before the world starts, so the view model's first window list already holds these five
// applications and seven windows.
void addWindows(StudioWorld &s)
{
    const QList<std::pair<QString, QStringList>> apps {
        { QStringLiteral("Editor"), { QStringLiteral("notes.txt — Editor"), QStringLiteral("draft.md — Editor") } },
        { QStringLiteral("Mail"), { QStringLiteral("Inbox (3)") } },
        { QStringLiteral("Browser"), { QStringLiteral("Release checklist — Browser"), QStringLiteral("Docs") } },
        { QStringLiteral("Terminal"), { QStringLiteral("~/src/swivra") } },
        { QStringLiteral("Files"), { QStringLiteral("Downloads") } },
    };
    // Each application gets its own x, growing by 60 per entry: 80, 140, 200, 260 and 320 for the
    // five listed.
    int x = 80;
    for (const auto &[name, titles] : apps) {
        s.w.h.addApp(name, titles, x);
        x += 60;
    }
    // Index 1 needs at least two recorded window numbers; the first application alone adds two
    // titles.
    s.w.h.desktop->setWindowMinimized(s.w.h.windowNumbers[1], true);
}

// A few runtime log lines of every level (the program runs with the test data folders).
void writeLogLines()
{
    // Clearing first keeps lines left by earlier shots in this process out of the sheet, so each
    // picture shows just these five.
    const auto logger = QuorAppLogger::shared(QStringLiteral("Swivra"));
    logger->clear();
    logger->debug(QStringLiteral("Window list refreshed: 7 windows in 5 applications"), QStringLiteral("catalog"));
    logger->info(QStringLiteral("Studio window opened"), QStringLiteral("lifecycle"));
    logger->warn(QStringLiteral("Thumbnail capture took 412 ms for window cg-1042"), QStringLiteral("thumbnails"));
    logger->error(
        QStringLiteral("Keyboard tap refused; falling back to registered hot keys"), QStringLiteral("keyboard"));
    logger->info(QStringLiteral("A rather long message that wraps over more than one line in the sheet, so that the "
                                "layout of the entry rows can be judged at the smallest window size too"),
        QStringLiteral("lifecycle"));
}

// Shows the version-and-logs sheet, scrolled down by `share` of what it can scroll.
void showVersionLogs(StudioWorld &s, TabStudioViewModel &vm, qreal share)
{
    // The lines are written before the sheet is presented, so it has them when it opens.
    writeLogLines();
    vm.setVersionLogsSheetPresented(true);
    s.settle();
    if (QQuickItem *scroller = one(s.view(), "versionLogsScroller")) {
        // The range is how far the sheet can scroll, and it is negative when the content fits. For
        // example, a contentHeight of 900 and a height of 600 give 300, and share 1 scrolls to
        // 300. A contentHeight of 400 gives -200, which the max clamps to 0.
        const qreal range = scroller->property("contentHeight").toReal() - scroller->height();
        scroller->setProperty("contentY", std::max<qreal>(0, range * share));
    }
}

// The in-app feedback form, filled in (in the view model's language), over the window.
QObject *showFeedbackForm(StudioWorld &s, const QString &baseURL)
{
    // The sheet is presented through the window's actions rather than the view model.
    s.window->actions()->setFeedbackSheetPresented(true);
    s.settle();
    QQuickItem *sheet = one(s.view(), "feedbackSheet");
    // A missing sheet yields null, and both feedback shots that use the result stop there.
    if (!sheet)
        return nullptr;
    // The plain preview gets a placeholder address. The error and receipt shots pass the local
    // servers' addresses so their send goes to those servers.
    sheet->setProperty("baseURL", baseURL);
    QObject *form = sheet->property("form").value<QObject *>();
    // The language was set in main before prepare runs, so the filled text matches the rest of the
    // picture.
    const bool tr = s.vm().shared().languageCode() == QLatin1String("tr");
    form->setProperty("kind", QStringLiteral("bug"));
    form->setProperty("email", QStringLiteral("ada@example.org"));
    form->setProperty("senderName", QStringLiteral("Ada"));
    form->setProperty("subject",
        tr ? QStringLiteral("İkinci ekran atlanıyor") : QStringLiteral("The switcher skips my second screen"));
    form->setProperty("message",
        tr ? QStringLiteral("Alt+Tab ile açtığımda ikinci ekrandaki pencereler listede görünmüyor. Ekranlar yan yana, "
                            "ikincisi solda.")
           : QStringLiteral("When I open the switcher, windows on my second screen are missing from the list. The "
                            "screens sit side by side, the second one on the left."));
    // Settling lets the view show the filled fields before anything grabs the window.
    s.settle();
    return form;
}

// Two pictures of the studio window itself attached through the form's file choice.
void attachTwoScreenshots(StudioWorld &s, QObject *form, const QTemporaryDir &folder)
{
    // One grab makes both files: the whole window as PNG and its top-left quarter as JPEG. For
    // example, a 900×700 grab gives a 450×350 JPEG, so the list shows two types and sizes.
    const QImage picture = s.window->grabWindow();
    const QString first = folder.filePath(QStringLiteral("studio.png"));
    const QString second = folder.filePath(QStringLiteral("studio-detail.jpg"));
    picture.save(first);
    picture.copy(QRect(0, 0, picture.width() / 2, picture.height() / 2)).save(second, "JPEG");
    // Passes the files to the form's chooseFiles as a list of local-file URLs.
    QMetaObject::invokeMethod(form, "chooseFiles",
        Q_ARG(QList<QUrl>, (QList<QUrl> { QUrl::fromLocalFile(first), QUrl::fromLocalFile(second) })));
    s.settle();
}

// One kind of picture, taken in each language at each window size unless it sets a size of its
// own.
struct Shot
{
    QString name;
    // Runs after start, the language change and a window refresh, with the world settled around
    // it.
    std::function<void(StudioWorld &, TabStudioViewModel &)> prepare;
    // When false, the desktop starts without the applications addWindows adds.
    bool withWindows = true;
    // Runs on the world before start, so desktop state such as refused event taps is in place when
    // the view model starts.
    std::function<void(StudioWorld &)> before;
    // A size of its own (every form shown at once) in place of the two window sizes.
    QSize size;
};

} // namespace

// Each language, size and shot gets a fresh StudioWorld, so no view-model state carries from one
// picture to the next. Thirteen shots, one with its own size, make 25 pictures per language and 50
// in all.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // The runtime log the sheet shows goes to the test data folders, not the user's.
    QStandardPaths::setTestModeEnabled(true);
    // Without an argument the pictures go to a folder under the working directory.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/screenshots/studio");
    QDir().mkpath(folder);

    // Holds the attachment files for the feedback shots and is removed when main returns.
    QTemporaryDir pictures;
    // The accepting server answers 201 with a receipt body, and the rejecting one answers 422 with
    // a message. The receipt and error shots point their forms at these.
    LocalHttpServer acceptingServer(
        { .status = 201, .body = R"({"reference_code":"CAL-FB-20261213-0042","attachments_count":2})" });
    LocalHttpServer rejectingServer({ .status = 422,
        .reason = "Unprocessable Entity",
        .body = R"({"message":"This address is not accepted for feedback. Please use another one."})" });

    const QList<Shot> shots {
        { QStringLiteral("explorer"),
            [](StudioWorld &, TabStudioViewModel &vm) { vm.setSelectedTab(TabStudioTab::explorer); } },
        { QStringLiteral("explorer-empty"),
            [](StudioWorld &, TabStudioViewModel &vm) {
                // A query that matches no window shows the explorer's empty state.
                vm.explorer().setExplorerSearchQuery(QStringLiteral("nothing like this"));
            } },
        { QStringLiteral("explorer-permissions"),
            [](StudioWorld &, TabStudioViewModel &vm) {
                // The toast appears over the explorer while `before` has made the desktop refuse
                // event taps.
                vm.toasts().showToast(
                    vm.shared().t(QStringLiteral("Window closed"), QStringLiteral("Pencere kapatıldı")), false);
            },
            true, [](StudioWorld &s) { s.w.h.desktop->setEventTapsRefused(true); } },
        { QStringLiteral("switcher-and-dock"),
            [](StudioWorld &, TabStudioViewModel &vm) { vm.setSelectedTab(TabStudioTab::switcherAndDock); } },
        { QStringLiteral("switcher-and-dock-whole"),
            [](StudioWorld &, TabStudioViewModel &vm) {
                vm.services().updateConfig([](SwivraConfig &config) { config.dockHoverDelayMs = 1000; });
                vm.setSelectedTab(TabStudioTab::switcherAndDock);
            },
            true, {}, QSize(1200, 1160) },
        { QStringLiteral("settings"),
            [](StudioWorld &, TabStudioViewModel &vm) {
                vm.services().updateConfig([](SwivraConfig &config) {
                    // Two excluded bundle IDs give the settings list entries to show.
                    config.excludedBundleIDs
                        = { QStringLiteral("com.example.mail"), QStringLiteral("org.example.tool") };
                });
                vm.setSelectedTab(TabStudioTab::settings);
            } },
        { QStringLiteral("version-logs"), [](StudioWorld &s, TabStudioViewModel &vm) { showVersionLogs(s, vm, 0); } },
        { QStringLiteral("version-logs-end"),
            [](StudioWorld &s, TabStudioViewModel &vm) { showVersionLogs(s, vm, 1); } },
        { QStringLiteral("feedback-form"),
            [](StudioWorld &s, TabStudioViewModel &) { showFeedbackForm(s, QStringLiteral("https://site.example")); } },
        { QStringLiteral("feedback-error"),
            [&](StudioWorld &s, TabStudioViewModel &) {
                QObject *form = showFeedbackForm(s, rejectingServer.baseURL());
                if (!form)
                    return;
                attachTwoScreenshots(s, form, pictures);
                // After send, the shot waits until submitting ends, so the grab shows the server's
                // refusal rather than the busy state.
                QMetaObject::invokeMethod(form, "send");
                (void)waitUntil([form] { return !form->property("isSubmitting").toBool(); });
                // Scrolled to the attachments, as after choosing them.
                if (QQuickItem *scroller = one(s.view(), "feedbackScroller"))
                    scroller->setProperty("contentY",
                        std::max<qreal>(0, scroller->property("contentHeight").toReal() - scroller->height()));
            } },
        { QStringLiteral("feedback-receipt"),
            [&](StudioWorld &s, TabStudioViewModel &) {
                QObject *form = showFeedbackForm(s, acceptingServer.baseURL());
                if (!form)
                    return;
                attachTwoScreenshots(s, form, pictures);
                // Waits for the receipt the accepting server's answer produces, so the picture
                // shows it.
                QMetaObject::invokeMethod(form, "send");
                (void)waitUntil([form] { return form->property("hasReceipt").toBool(); });
            } },
        { QStringLiteral("language-picker-open"),
            [](StudioWorld &s, TabStudioViewModel &vm) {
                // The picker button lives in the settings tab, so the tab is selected and settled
                // before the search.
                vm.setSelectedTab(TabStudioTab::settings);
                s.settle();
                if (QQuickItem *button = one(s.view(), "languagePickerButton"))
                    s.click(button);
            } },
        { QStringLiteral("header-language-menu-open"),
            [](StudioWorld &s, TabStudioViewModel &) {
                if (QQuickItem *button = one(s.view(), "headerLanguageMenu"))
                    s.click(button);
            } },
    };
    const std::pair<QString, QSize> sizes[] = { { QStringLiteral("min"), StudioWindow::minimumWindowSize },
        { QStringLiteral("default"), StudioWindow::defaultSize } };
    int written = 0;
    for (const QString &language : { QStringLiteral("en"), QStringLiteral("tr") }) {
        for (const auto &[sizeName, size] : sizes) {
            for (const Shot &shot : shots) {
                // A shot with its own size is taken once per language, under the name "default".
                if (shot.size.isValid() && sizeName != QLatin1String("default"))
                    continue;
                // Destroying the world at the end of each pass releases the window before the view
                // model it binds to.
                StudioWorld s;
                if (shot.withWindows)
                    addWindows(s);
                if (shot.before)
                    shot.before(s);
                // The shot's own size, when valid, replaces the loop's size.
                TabStudioViewModel &vm = s.start(shot.size.isValid() ? shot.size : size);
                s.window->actions()->setLanguage(language);
                // The refresh and settle bring the window list up to date in the new language
                // before prepare runs.
                vm.shared().refreshWindows(true);
                s.settle();
                shot.prepare(s, vm);
                s.settle();
                // For example, the explorer shot in Turkish at the smallest size becomes
                // <folder>/explorer-tr-min.png.
                const QString path = QStringLiteral("%1/%2-%3-%4.png").arg(folder, shot.name, language, sizeName);
                // A failed write ends the run with 1, and pictures already written stay in the
                // folder.
                if (!s.window->grabWindow().save(path)) {
                    std::fprintf(stderr, "could not write %s\n", qPrintable(path));
                    return 1;
                }
                ++written;
            }
        }
    }
    // The loop ends on Turkish; this sets the current language back to English before exit.
    QuorLanguage::setCurrent(QuorLanguage::en);
    std::printf("%d pictures in %s\n", written, qPrintable(folder));
    return 0;
}
