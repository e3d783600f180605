/*
 * Exercises the simulated permissions, login item, desktop services, desktop facts and pasteboard
 * through the same interfaces the application code uses, each test on a freshly built
 * SimTestWorld. State is staged through SimDesktop setters and read back through the port, so each
 * test checks both that staging takes effect and what the port reports. The login item cases run
 * as a parameter table whose stage and act callbacks keep setup apart from the call under test.
 */
#include "SimTestWorld.h"
#include "platform/DesktopServices.h"
#include "platform/Pasteboard.h"
#include "platform/Permissions.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace swivra;

using W = SimTestWorld;
using Status = LoginItem::Status;

namespace {

TEST(SimPermissions, AnswerWhatTheDesktopGrantsAndCountPrompts)
{
    W w;
    Permissions &permissions = w.desktop->permissions();
    // The desktop starts with both permissions granted, and asking with a prompt while access is
    // already granted shows none.
    EXPECT_TRUE(permissions.isAccessibilityTrusted(true));
    EXPECT_TRUE(permissions.preflightScreenCapture());
    EXPECT_EQ(w.desktop->accessibilityPromptCount(), 0) << "no prompt once trusted";

    w.desktop->setAccessibilityGranted(false);
    w.desktop->setScreenRecordingGranted(false);
    // Once access is revoked, only the call that asks for a prompt counts one: two queries, one
    // prompt.
    EXPECT_FALSE(permissions.isAccessibilityTrusted(false));
    EXPECT_FALSE(permissions.isAccessibilityTrusted(true));
    EXPECT_FALSE(permissions.preflightScreenCapture());
    EXPECT_EQ(w.desktop->accessibilityPromptCount(), 1);

    // The port returned here keeps its desktop alive, so dropping the test's own pointer does not
    // destroy it; the weak pointer shows this, and the port still reports the revoked state.
    const std::shared_ptr<Permissions> shared = w.desktop->sharedPort(permissions);
    std::weak_ptr<SimDesktop> watch = w.desktop;
    w.desktop.reset();
    EXPECT_FALSE(watch.expired()) << "a shared port keeps its desktop alive";
    EXPECT_FALSE(shared->isAccessibilityTrusted(false));
}

struct LoginCase
{
    const char *label;
    // Puts the desktop into the state the case needs before act runs; the nothing callback leaves
    // the defaults.
    std::function<void(SimDesktop &)> stage;
    std::function<LoginItem::Outcome(LoginItem &)> act;
    bool succeeded;
    // Expected failure text; an empty QString when the call succeeds.
    QString reason;
    // Status read back after act, showing what the call left behind.
    Status after;
};

class SimLoginItemChanges : public ::testing::TestWithParam<LoginCase>
{
};

TEST_P(SimLoginItemChanges, FollowTheSystemsRules)
{
    const LoginCase &c = GetParam();
    W w;
    c.stage(*w.desktop);
    const LoginItem::Outcome outcome = c.act(w.desktop->loginItem());
    EXPECT_EQ(outcome.succeeded, c.succeeded);
    EXPECT_EQ(outcome.failureReason, c.reason);
    EXPECT_EQ(w.desktop->loginItem().status(), c.after);
}

const auto nothing = [](SimDesktop &) {};
const auto registering = [](LoginItem &item) { return item.registerService(); };
const auto unregistering = [](LoginItem &item) { return item.unregisterService(); };

// A fresh desktop's login item is not registered. Registering succeeds to enabled, or to
// requiresApproval when approval is staged. A staged failure reason is returned verbatim and
// leaves the item unregistered. A notFound status makes registering fail and stays notFound.
// Unregistering works from enabled, and fails with a reason when nothing is registered.
INSTANTIATE_TEST_SUITE_P(Cases, SimLoginItemChanges,
    ::testing::Values(LoginCase { "register", nothing, registering, true, {}, Status::enabled },
        LoginCase { "registerNeedingApproval", [](SimDesktop &d) { d.setLoginItemNeedsApproval(true); }, registering,
            true, {}, Status::requiresApproval },
        LoginCase { "registerRefused",
            [](SimDesktop &d) { d.setLoginItemFailure(QStringLiteral("Operation not permitted")); }, registering, false,
            QStringLiteral("Operation not permitted"), Status::notRegistered },
        LoginCase { "registerWithoutABundle", [](SimDesktop &d) { d.setLoginItemStatus(Status::notFound); },
            registering, false, QStringLiteral("The login item could not be found."), Status::notFound },
        LoginCase { "unregister", [](SimDesktop &d) { d.setLoginItemStatus(Status::enabled); }, unregistering, true, {},
            Status::notRegistered },
        LoginCase { "unregisterWhatIsNotRegistered", nothing, unregistering, false,
            QStringLiteral("The login item is not registered."), Status::notRegistered }),
    byLabel);

TEST(SimDesktopServices, OpensHandledUrlsAndRevealsExistingFiles)
{
    W w;
    DesktopServices &services = w.desktop->desktopServices();
    const QUrl pane(QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"));
    // The settings URL and the https URL are accepted; the unknown scheme and the empty URL are
    // refused; openedURLs records only the accepted ones, in call order.
    EXPECT_TRUE(services.openURL(pane));
    EXPECT_TRUE(services.openURL(QUrl(QStringLiteral("https://example.com/feedback"))));
    EXPECT_FALSE(services.openURL(QUrl(QStringLiteral("gopher://example.com"))));
    EXPECT_FALSE(services.openURL(QUrl()));
    EXPECT_EQ(w.desktop->openedURLs(), (QList<QUrl> { pane, QUrl(QStringLiteral("https://example.com/feedback")) }));

    // SWIVRA_SOURCE_DIR must expand to a string literal for this concatenation. Only the absolute
    // path of an existing file is revealed; a relative path or a missing file is refused and not
    // recorded.
    EXPECT_TRUE(services.revealInFileManager(QStringLiteral(SWIVRA_SOURCE_DIR "/README.md")));
    EXPECT_FALSE(services.revealInFileManager(QStringLiteral("README.md")));
    EXPECT_FALSE(services.revealInFileManager(QStringLiteral("/no/such/file")));
    EXPECT_EQ(w.desktop->revealedFiles(), QStringList { QStringLiteral(SWIVRA_SOURCE_DIR "/README.md") });
}

// The simulated desktop declares the facts of the desktop the behaviour is written against; the
// settings locations are the privacy panes, one per permission, and every one of them opens.
TEST(SimDesktopFacts, DeclareTheDockSystemApplicationsPanesToolAndIdentifier)
{
    W w;
    const DesktopFacts facts = w.desktop->facts();
    EXPECT_EQ(facts, SimDesktop::standardFacts());
    EXPECT_EQ(facts.dockBundleIdentifier, QStringLiteral("com.apple.dock"));
    EXPECT_TRUE(facts.systemBundleIdentifiers.contains(QStringLiteral("com.apple.dock")));
    EXPECT_TRUE(facts.systemBundleIdentifiers.contains(QStringLiteral("com.apple.wallpaper.agent")));
    // The standard facts list ten system bundle identifiers, so adding or removing one changes
    // this count.
    EXPECT_EQ(facts.systemBundleIdentifiers.size(), 10);
    EXPECT_TRUE(facts.hasPermissions);
    ASSERT_TRUE(facts.accessibilityResetTool.has_value());
    EXPECT_EQ(facts.accessibilityResetTool->program, QStringLiteral("/usr/bin/tccutil"));
    EXPECT_EQ(facts.accessibilityResetTool->arguments,
        (QStringList { QStringLiteral("reset"), QStringLiteral("Accessibility") }));
    EXPECT_EQ(facts.ownBundleIdentifier, SimDesktop::defaultOwnBundleIdentifier);

    const std::pair<const char *, const char *> panes[] = {
        { "accessibility", "Privacy_Accessibility" },
        { "screenRecording", "Privacy_ScreenCapture" },
        { "inputMonitoring", "Privacy_ListenEvent" },
        { "systemAudio", "Privacy_AudioCapture" },
        { "fullDiskAccess", "Privacy_AllFiles" },
        { "filesAndFolders", "Privacy_FilesAndFolders" },
        { "automation", "Privacy_Automation" },
        { "camera", "Privacy_Camera" },
        { "microphone", "Privacy_Microphone" },
        { "localNetwork", "Privacy_LocalNetwork" },
    };
    // One permission setting per row of the table, ten in all, so a pane added to the facts
    // without a row here fails this check.
    EXPECT_EQ(facts.permissionSettings.size(), qsizetype(std::size(panes)));
    for (const auto &[permission, anchor] : panes) {
        SCOPED_TRACE(permission);
        const auto url = facts.settingsLocation(QString::fromLatin1(permission));
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(url->toString(),
            QLatin1StringView("x-apple.systempreferences:com.apple.preference.security?") + QLatin1StringView(anchor));
        EXPECT_TRUE(w.desktop->desktopServices().openURL(*url));
    }
    // A permission without a pane yields an empty optional.
    EXPECT_EQ(facts.settingsLocation(QStringLiteral("contacts")), std::nullopt);

    // setFacts replaces the whole value: a default-constructed one with only its own identifier
    // set reads back equal.
    DesktopFacts bare;
    bare.ownBundleIdentifier = QStringLiteral("org.example.switcher");
    w.desktop->setFacts(bare);
    EXPECT_EQ(w.desktop->facts(), bare);
}

TEST(SimPasteboard, HoldsOneItemWithRepresentations)
{
    W w;
    Pasteboard &pasteboard = w.desktop->pasteboard();
    // A new pasteboard holds neither a string nor an image.
    EXPECT_FALSE(pasteboard.string());
    EXPECT_FALSE(pasteboard.image());

    QImage picture(4, 3, QImage::Format_ARGB32);
    picture.fill(QColor(10, 20, 30));
    // The image and the raw data staged through the desktop become two representations of the same
    // single item, since both are readable afterwards.
    w.desktop->setPasteboardImage(picture);
    w.desktop->setPasteboardData(QStringLiteral("text/html"), QByteArray("<b>x</b>"));
    ASSERT_TRUE(pasteboard.image());
    EXPECT_EQ(pasteboard.image()->size(), QSize(4, 3));
    EXPECT_EQ(pasteboard.data(QStringLiteral("text/html")), QByteArray("<b>x</b>"));

    // Writing through the port replaces the item: the image is gone, and the string is also served
    // as its UTF-8 bytes under text/plain.
    pasteboard.setString(QStringLiteral("çok güzel"));
    EXPECT_EQ(pasteboard.string(), QStringLiteral("çok güzel"));
    EXPECT_FALSE(pasteboard.image()) << "writing replaces the whole item";
    EXPECT_EQ(pasteboard.data(QStringLiteral("text/plain")), QStringLiteral("çok güzel").toUtf8());

    // Bytes that do not decode as an image yield no image, even under an image type.
    w.desktop->setPasteboardData(QStringLiteral("image/png"), QByteArray("not a picture"));
    EXPECT_FALSE(pasteboard.image());
}

} // namespace
