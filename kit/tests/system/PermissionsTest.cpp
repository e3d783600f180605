#include "QtPrinters.h"
#include "kit/foundation/QuorStandardDesktopServices.h"
#include "kit/system/QuorLaunchAtLogin.h"
#include "kit/system/QuorPermissionCenter.h"
#include "kit/system/QuorSystemPermissionKind.h"
#include "testing/FakeDesktopServices.h"

#include <gtest/gtest.h>
#include <vector>

using namespace swivra;

namespace {

// Imitates the system's permission checks: fixed answers, and a record of the prompt flags asked.
class FakePermissions final : public Permissions
{
public:
    bool isAccessibilityTrusted(bool prompt) override
    {
        prompts.push_back(prompt);
        return accessibility;
    }
    bool preflightScreenCapture() override
    {
        ++preflights;
        return screenCapture;
    }

    bool accessibility = false;
    bool screenCapture = false;
    std::vector<bool> prompts;
    int preflights = 0;
};

// Imitates the login-item service: a status, and register/unregister that succeed or fail.
class FakeLoginItem final : public LoginItem
{
public:
    Status status() const override { return current; }
    Outcome registerService() override { return change(u"register"_qs, Status::enabled); }
    Outcome unregisterService() override { return change(u"unregister"_qs, Status::notRegistered); }

    Status current = Status::notRegistered;
    bool refuse = false;
    QStringList calls;

private:
    Outcome change(const QString &call, Status to)
    {
        calls.push_back(call);
        if (refuse)
            return Outcome::failure(u"Operation not permitted"_qs);
        current = to;
        return Outcome::success();
    }
};

TEST(QuorSystemPermissionKind, RawValuesAndSettingsPanes)
{
    struct Case
    {
        QuorSystemPermissionKind kind;
        const char *rawValue;
        const char *url;
    };
    const Case cases[] = {
        { QuorSystemPermissionKind::accessibility, "accessibility",
            "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility" },
        { QuorSystemPermissionKind::screenRecording, "screenRecording",
            "x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture" },
        { QuorSystemPermissionKind::systemAudio, "systemAudio",
            "x-apple.systempreferences:com.apple.preference.security?Privacy_AudioCapture" },
        { QuorSystemPermissionKind::fullDiskAccess, "fullDiskAccess",
            "x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles" },
        { QuorSystemPermissionKind::filesAndFolders, "filesAndFolders",
            "x-apple.systempreferences:com.apple.preference.security?Privacy_FilesAndFolders" },
        { QuorSystemPermissionKind::automation, "automation",
            "x-apple.systempreferences:com.apple.preference.security?Privacy_Automation" },
        { QuorSystemPermissionKind::camera, "camera",
            "x-apple.systempreferences:com.apple.preference.security?Privacy_Camera" },
        { QuorSystemPermissionKind::microphone, "microphone",
            "x-apple.systempreferences:com.apple.preference.security?Privacy_Microphone" },
        { QuorSystemPermissionKind::localNetwork, "localNetwork",
            "x-apple.systempreferences:com.apple.preference.security?Privacy_LocalNetwork" },
    };
    ASSERT_EQ(std::size(cases), allQuorSystemPermissionKinds().size());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(c.rawValue);
        EXPECT_EQ(allQuorSystemPermissionKinds()[i], c.kind);
        EXPECT_EQ(rawValue(c.kind), QLatin1StringView(c.rawValue));
        EXPECT_EQ(quorSystemPermissionKindFromRawValue(QString::fromLatin1(c.rawValue)), c.kind);
        const QUrl url = settingsURL(c.kind);
        EXPECT_TRUE(url.isValid());
        EXPECT_EQ(url.toString(), QLatin1StringView(c.url));
    }
    for (const char *unknown : { "", "Accessibility", "screen_recording", "contacts" })
        EXPECT_EQ(quorSystemPermissionKindFromRawValue(QString::fromLatin1(unknown)), std::nullopt) << unknown;
}

// Installs fakes for the test and puts back what was installed before.
class InstalledPortsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previousPermissions = QuorPermissionCenter::install(permissions);
        previousDesktop = QuorStandardDesktopServices::install(desktop);
        previousLoginItem = QuorLaunchAtLogin::install(loginItem);
    }
    void TearDown() override
    {
        QuorPermissionCenter::install(previousPermissions);
        QuorStandardDesktopServices::install(previousDesktop);
        QuorLaunchAtLogin::install(previousLoginItem);
    }

    std::shared_ptr<FakePermissions> permissions = std::make_shared<FakePermissions>();
    std::shared_ptr<FakeDesktopServices> desktop = std::make_shared<FakeDesktopServices>();
    std::shared_ptr<FakeLoginItem> loginItem = std::make_shared<FakeLoginItem>();
    std::shared_ptr<Permissions> previousPermissions;
    std::shared_ptr<DesktopServices> previousDesktop;
    std::shared_ptr<LoginItem> previousLoginItem;
};

TEST_F(InstalledPortsFixture, PermissionQueriesAskThePortWithThePromptFlag)
{
    EXPECT_FALSE(QuorPermissionCenter::isAccessibilityGranted(true));
    permissions->accessibility = true;
    EXPECT_TRUE(QuorPermissionCenter::isAccessibilityGranted(false));
    EXPECT_EQ(permissions->prompts, (std::vector<bool> { true, false }));

    EXPECT_FALSE(QuorPermissionCenter::isScreenRecordingGranted());
    permissions->screenCapture = true;
    EXPECT_TRUE(QuorPermissionCenter::isScreenRecordingGranted());
    EXPECT_EQ(permissions->preflights, 2);
    // The screen check never goes through the prompting accessibility call.
    EXPECT_EQ(permissions->prompts.size(), 2u);
}

TEST_F(InstalledPortsFixture, OpensThePaneOfTheKind)
{
    EXPECT_TRUE(QuorPermissionCenter::openSystemSettings(QuorSystemPermissionKind::screenRecording));
    desktop->accepts = false;
    EXPECT_FALSE(QuorPermissionCenter::openSystemSettings(QuorSystemPermissionKind::accessibility));
    ASSERT_EQ(desktop->openedURLs.size(), 2u);
    EXPECT_EQ(desktop->openedURLs[0], settingsURL(QuorSystemPermissionKind::screenRecording));
    EXPECT_EQ(desktop->openedURLs[1], settingsURL(QuorSystemPermissionKind::accessibility));
}

TEST_F(InstalledPortsFixture, LaunchAtLoginIsEnabledOnlyWhenTheSystemSaysEnabled)
{
    const std::pair<LoginItem::Status, bool> cases[] = {
        { LoginItem::Status::notRegistered, false },
        { LoginItem::Status::enabled, true },
        { LoginItem::Status::requiresApproval, false },
        { LoginItem::Status::notFound, false },
    };
    for (const auto &[status, enabled] : cases) {
        loginItem->current = status;
        EXPECT_EQ(QuorLaunchAtLogin::isEnabled(), enabled) << int(status);
    }
}

TEST_F(InstalledPortsFixture, SetEnabledRegistersOrUnregistersAndReportsRefusalAsFalse)
{
    EXPECT_TRUE(QuorLaunchAtLogin::setEnabled(true));
    EXPECT_TRUE(QuorLaunchAtLogin::isEnabled());
    EXPECT_TRUE(QuorLaunchAtLogin::setEnabled(false));
    EXPECT_FALSE(QuorLaunchAtLogin::isEnabled());

    loginItem->refuse = true;
    EXPECT_FALSE(QuorLaunchAtLogin::setEnabled(true));
    EXPECT_FALSE(QuorLaunchAtLogin::isEnabled());
    EXPECT_EQ(loginItem->calls, (QStringList { u"register"_qs, u"unregister"_qs, u"register"_qs }));
}

TEST(InstalledPortDefaults, NothingInstalledMeansNothingGrantedOpenedOrEnabled)
{
    const auto permissions = QuorPermissionCenter::install(nullptr);
    const auto desktop = QuorStandardDesktopServices::install(nullptr);
    const auto loginItem = QuorLaunchAtLogin::install(nullptr);

    EXPECT_FALSE(QuorPermissionCenter::isAccessibilityGranted(true));
    EXPECT_FALSE(QuorPermissionCenter::isScreenRecordingGranted());
    EXPECT_FALSE(QuorPermissionCenter::openSystemSettings(QuorSystemPermissionKind::accessibility));
    EXPECT_FALSE(QuorLaunchAtLogin::isEnabled());
    EXPECT_FALSE(QuorLaunchAtLogin::setEnabled(true));
    EXPECT_FALSE(QuorLaunchAtLogin::setEnabled(false));

    QuorPermissionCenter::install(permissions);
    QuorStandardDesktopServices::install(desktop);
    QuorLaunchAtLogin::install(loginItem);
}

} // namespace
