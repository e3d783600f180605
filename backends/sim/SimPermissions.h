#pragma once

#include "platform/Permissions.h"

namespace swivra {

class SimDesktop;

// The simulated privacy permissions: what the desktop grants now. A prompt is only counted (the
// user's answer comes later, through SimDesktop::setAccessibilityGranted).
class SimPermissions final : public Permissions
{
public:
    explicit SimPermissions(SimDesktop &desktop);

    bool isAccessibilityTrusted(bool prompt) override;
    bool preflightScreenCapture() override;

private:
    SimDesktop &desktop;
};

} // namespace swivra
