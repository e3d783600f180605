#include "kit/system/QuorPermissionCenter.h"

#include "kit/foundation/QuorDesktopServices.h"
#include "kit/foundation/QuorInstalledPort.h"

namespace {

class NothingGranted final : public Permissions
{
public:
    bool isAccessibilityTrusted(bool) override { return false; }
    bool preflightScreenCapture() override { return false; }
};

using Installed = QuorInstalledPort<Permissions, NothingGranted>;

} // namespace

bool QuorPermissionCenter::isAccessibilityGranted(bool prompt)
{
    return Installed::shared()->isAccessibilityTrusted(prompt);
}

bool QuorPermissionCenter::isScreenRecordingGranted()
{
    return Installed::shared()->preflightScreenCapture();
}

bool QuorPermissionCenter::openSystemSettings(QuorSystemPermissionKind kind)
{
    return QuorDesktopServices::shared()->openURL(settingsURL(kind));
}

std::shared_ptr<Permissions> QuorPermissionCenter::install(std::shared_ptr<Permissions> permissions)
{
    return Installed::install(std::move(permissions));
}
