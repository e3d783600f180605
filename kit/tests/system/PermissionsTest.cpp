/*
 * Tests QuorSystemPermissionKind's raw names, QuorPermissionCenter over fake permission checks and
 * desktop services, and QuorLaunchAtLogin over a fake login-item service. The fakes return fixed
 * answers that each test sets. They record every call: prompt flags, preflight counts, opened
 * URLs, and register and unregister calls. Tests can therefore check both the answers and which
 * system calls were made. DesktopFacts decides whether permission checks happen at all, and maps
 * permission names to settings URLs.
 */
#include "platform/Permissions.h"

#include "QtPrinters.h"
#include "kit/system/QuorLaunchAtLogin.h"
#include "kit/system/QuorPermissionCenter.h"
#include "kit/system/QuorSystemPermissionKind.h"
#include "platform/LoginItem.h"
#include "testing/FakeDesktopServices.h"

#include <gtest/gtest.h>
#include <vector>

using namespace swivra;

namespace {

// Imitates the system's permission checks: fixed answers, and a record of the prompt flags asked.
class FakePermissions final : public Permissions
{
public:
    // Records the prompt flag of each call in order, then returns the fixed answer.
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
    Outcome registerService() override { return change(QStringLiteral("register"), Status::enabled); }
    Outcome unregisterService() override { return change(QStringLiteral("unregister"), Status::notRegistered); }

    Status current = Status::notRegistered;
    bool refuse = false;
    QStringList calls;

private:
    // The call is recorded even when refused; a refusal leaves current unchanged.
    Outcome change(const QString &call, Status to)
    {
        calls.push_back(call);
        if (refuse)
            return Outcome::failure(QStringLiteral("Operation not permitted"));
        current = to;
        return Outcome::success();
    }
};

TEST(QuorSystemPermissionKind, RawValues)
{
    struct Case
    {
        QuorSystemPermissionKind kind;
        const char *rawValue;
    };
    // Rows must follow allQuorSystemPermissionKinds in order, and the size assertion below keeps
    // the table complete.
    const Case cases[] = {
        { QuorSystemPermissionKind::accessibility, "accessibility" },
        { QuorSystemPermissionKind::screenRecording, "screenRecording" },
        { QuorSystemPermissionKind::systemAudio, "systemAudio" },
        { QuorSystemPermissionKind::fullDiskAccess, "fullDiskAccess" },
        { QuorSystemPermissionKind::filesAndFolders, "filesAndFolders" },
        { QuorSystemPermissionKind::automation, "automation" },
        { QuorSystemPermissionKind::camera, "camera" },
        { QuorSystemPermissionKind::microphone, "microphone" },
        { QuorSystemPermissionKind::localNetwork, "localNetwork" },
    };
    ASSERT_EQ(std::size(cases), allQuorSystemPermissionKinds().size());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(c.rawValue);
        EXPECT_EQ(allQuorSystemPermissionKinds()[i], c.kind);
        EXPECT_EQ(rawValue(c.kind), QLatin1StringView(c.rawValue));
        EXPECT_EQ(quorSystemPermissionKindFromRawValue(QString::fromLatin1(c.rawValue)), c.kind);
    }
    // Lookup is exact and case-sensitive; unknown names and the empty string give nullopt.
    for (const char *unknown : { "", "Accessibility", "screen_recording", "contacts" })
        EXPECT_EQ(quorSystemPermissionKindFromRawValue(QString::fromLatin1(unknown)), std::nullopt) << unknown;
}

// A desktop with permissions that declares settings for two of them.
DesktopFacts factsWithPermissions()
{
    DesktopFacts facts;
    facts.hasPermissions = true;
    // Maps are keyed by DesktopFacts' permission names. Input monitoring is reached through the
    // openSystemSettings overload that takes such a name, not a QuorSystemPermissionKind.
    facts.permissionSettings = {
        { DesktopFacts::accessibilityPermission, QUrl(QStringLiteral("settings://privacy/accessibility")) },
        { DesktopFacts::screenRecordingPermission, QUrl(QStringLiteral("settings://privacy/screen")) },
        { DesktopFacts::inputMonitoringPermission, QUrl(QStringLiteral("settings://privacy/keyboard")) },
    };
    return facts;
}

class PermissionCenterFixture : public ::testing::Test
{
protected:
    // The facts are moved in, and by default permissions are enabled with the declared settings.
    QuorPermissionCenter center(DesktopFacts facts = factsWithPermissions())
    {
        return QuorPermissionCenter(permissions, desktop, std::move(facts));
    }

    FakePermissions permissions;
    FakeDesktopServices desktop;
};

TEST_F(PermissionCenterFixture, PermissionQueriesAskThePortWithThePromptFlag)
{
    const QuorPermissionCenter permissionCenter = center();
    EXPECT_FALSE(permissionCenter.isAccessibilityGranted(true));
    permissions.accessibility = true;
    EXPECT_TRUE(permissionCenter.isAccessibilityGranted(false));
    // The prompt flag is passed through unchanged, and answers are not cached: the second call
    // sees the updated value.
    EXPECT_EQ(permissions.prompts, (std::vector<bool> { true, false }));

    EXPECT_FALSE(permissionCenter.isScreenRecordingGranted());
    permissions.screenCapture = true;
    EXPECT_TRUE(permissionCenter.isScreenRecordingGranted());
    // Each screen check calls preflight once, with no caching.
    EXPECT_EQ(permissions.preflights, 2);
    // The screen check never goes through the prompting accessibility call.
    EXPECT_EQ(permissions.prompts.size(), 2u);
}

TEST_F(PermissionCenterFixture, OpensTheSettingsTheDesktopDeclaresForTheKind)
{
    const QuorPermissionCenter permissionCenter = center();
    EXPECT_TRUE(permissionCenter.openSystemSettings(QuorSystemPermissionKind::screenRecording));
    EXPECT_TRUE(permissionCenter.openSystemSettings(DesktopFacts::inputMonitoringPermission));
    // When the desktop refuses, openSystemSettings returns false, yet the attempted URL is still
    // recorded below.
    desktop.accepts = false;
    EXPECT_FALSE(permissionCenter.openSystemSettings(QuorSystemPermissionKind::accessibility));
    EXPECT_EQ(desktop.openedURLs,
        (QList<QUrl> { QUrl(QStringLiteral("settings://privacy/screen")),
            QUrl(QStringLiteral("settings://privacy/keyboard")),
            QUrl(QStringLiteral("settings://privacy/accessibility")) }));
}

TEST_F(PermissionCenterFixture, AKindWithoutDeclaredSettingsOpensNothing)
{
    DesktopFacts facts = factsWithPermissions();
    // Mapping camera to an empty QUrl counts the same as no entry, as microphone shows: no
    // settings URL and nothing opened.
    facts.permissionSettings.insert(rawValue(QuorSystemPermissionKind::camera), QUrl());
    const QuorPermissionCenter permissionCenter = center(facts);
    for (const auto kind : { QuorSystemPermissionKind::microphone, QuorSystemPermissionKind::camera }) {
        SCOPED_TRACE(rawValue(kind).toStdString());
        EXPECT_EQ(permissionCenter.settingsURL(kind), std::nullopt);
        EXPECT_FALSE(permissionCenter.openSystemSettings(kind));
    }
    EXPECT_TRUE(desktop.openedURLs.isEmpty());
}

TEST_F(PermissionCenterFixture, WithoutPermissionsEverythingIsGrantedUnaskedAndNothingOpens)
{
    DesktopFacts facts = factsWithPermissions();
    // With hasPermissions false, both queries answer granted without calling the fake. Settings
    // never open, even though URLs are declared.
    facts.hasPermissions = false;
    const QuorPermissionCenter permissionCenter = center(facts);
    EXPECT_TRUE(permissionCenter.isAccessibilityGranted(true));
    EXPECT_TRUE(permissionCenter.isScreenRecordingGranted());
    EXPECT_FALSE(permissionCenter.openSystemSettings(QuorSystemPermissionKind::accessibility));
    EXPECT_TRUE(permissions.prompts.empty());
    EXPECT_EQ(permissions.preflights, 0);
    EXPECT_TRUE(desktop.openedURLs.isEmpty());
}

TEST(QuorLaunchAtLogin, IsEnabledOnlyWhenTheSystemSaysEnabled)
{
    // Only enabled counts as on; requiresApproval and notFound are treated as off.
    const std::pair<LoginItem::Status, bool> cases[] = {
        { LoginItem::Status::notRegistered, false },
        { LoginItem::Status::enabled, true },
        { LoginItem::Status::requiresApproval, false },
        { LoginItem::Status::notFound, false },
    };
    FakeLoginItem loginItem;
    const QuorLaunchAtLogin launchAtLogin(loginItem);
    for (const auto &[status, enabled] : cases) {
        loginItem.current = status;
        EXPECT_EQ(launchAtLogin.isEnabled(), enabled) << int(status);
    }
}

TEST(QuorLaunchAtLogin, SetEnabledRegistersOrUnregistersAndReportsRefusalAsFalse)
{
    FakeLoginItem loginItem;
    QuorLaunchAtLogin launchAtLogin(loginItem);
    EXPECT_TRUE(launchAtLogin.setEnabled(true));
    EXPECT_TRUE(launchAtLogin.isEnabled());
    EXPECT_TRUE(launchAtLogin.setEnabled(false));
    EXPECT_FALSE(launchAtLogin.isEnabled());

    loginItem.refuse = true;
    // A refused register makes setEnabled return false, and the status stays not registered.
    EXPECT_FALSE(launchAtLogin.setEnabled(true));
    EXPECT_FALSE(launchAtLogin.isEnabled());
    // Each setEnabled makes exactly one service call, the refused one included.
    EXPECT_EQ(loginItem.calls,
        (QStringList { QStringLiteral("register"), QStringLiteral("unregister"), QStringLiteral("register") }));
}

} // namespace
