#pragma once

#include "platform/Permissions.h"

using namespace swivra;

// Imitates the platform's permission checks with two switches.
class GrantedPermissions final : public Permissions
{
public:
    bool isAccessibilityTrusted(bool) override { return accessibility; }
    bool preflightScreenCapture() override { return screenRecording; }

    bool accessibility = true;
    bool screenRecording = true;
};
