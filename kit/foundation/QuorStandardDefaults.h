#pragma once

#include "platform/UserDefaults.h"

#include <memory>

namespace swivra {

// The process's standard user defaults. The application installs its persistent store at
// start-up; until then (and in tests) an in-memory store stands in. Safe from any thread.
namespace QuorStandardDefaults {

UserDefaults &get();
std::shared_ptr<UserDefaults> shared();
// Replaces the standard store; returns the previous one (tests restore it).
std::shared_ptr<UserDefaults> install(std::shared_ptr<UserDefaults> defaults);

} // namespace QuorStandardDefaults

} // namespace swivra
