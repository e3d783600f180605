#pragma once

#include "kit/system/QuorPermissionCenter.h"

#include <memory>

using namespace swivra;

// Imitates the platform's permission checks with two switches, installed process-wide while the
// object lives and the previous port put back afterwards.
class GrantedPermissions final : public Permissions
{
public:
    bool isAccessibilityTrusted(bool) override { return accessibility; }
    bool preflightScreenCapture() override { return screenRecording; }

    bool accessibility = true;
    bool screenRecording = true;
};

class ScopedPermissions
{
public:
    ScopedPermissions()
        : permissions(std::make_shared<GrantedPermissions>())
        , previous(QuorPermissionCenter::install(permissions))
    { }
    ~ScopedPermissions() { QuorPermissionCenter::install(previous); }
    ScopedPermissions(const ScopedPermissions &) = delete;
    ScopedPermissions &operator=(const ScopedPermissions &) = delete;

    GrantedPermissions *operator->() const { return permissions.get(); }

private:
    std::shared_ptr<GrantedPermissions> permissions;
    std::shared_ptr<Permissions> previous;
};
