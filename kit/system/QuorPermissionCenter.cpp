#include "kit/system/QuorPermissionCenter.h"

#include "kit/foundation/QuorInstalledPort.h"
#include "kit/foundation/QuorStandardDesktopServices.h"

namespace swivra {

namespace {

class NothingGranted final : public Permissions
{
public:
    bool isAccessibilityTrusted(bool) override { return false; }
    bool preflightScreenCapture() override { return false; }
};

QuorInstalledPort<Permissions, NothingGranted> &installed()
{
    static QuorInstalledPort<Permissions, NothingGranted> port;
    return port;
}

} // namespace

bool QuorPermissionCenter::isAccessibilityGranted(bool prompt)
{
    return installed().shared()->isAccessibilityTrusted(prompt);
}

bool QuorPermissionCenter::isScreenRecordingGranted()
{
    return installed().shared()->preflightScreenCapture();
}

bool QuorPermissionCenter::openSystemSettings(QuorSystemPermissionKind kind)
{
    return QuorStandardDesktopServices::shared()->openURL(settingsURL(kind));
}

std::shared_ptr<Permissions> QuorPermissionCenter::install(std::shared_ptr<Permissions> permissions)
{
    return installed().install(std::move(permissions));
}

} // namespace swivra
