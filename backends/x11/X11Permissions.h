#pragma once

#include "platform/Permissions.h"

namespace swivra {

// X11 has no privacy gate: any client may read the window list, grab keys and read pixels, so
// both checks answer granted and nothing prompts.
class X11Permissions final : public Permissions
{
public:
    bool isAccessibilityTrusted(bool) override { return true; }
    bool preflightScreenCapture() override { return true; }
};

} // namespace swivra
