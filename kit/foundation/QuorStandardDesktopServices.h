#pragma once

#include "platform/DesktopServices.h"

#include <memory>

namespace swivra {

// The process's desktop services, for the kit's operations that have no object to carry them.
// The application installs the real port at start-up; until then a stand-in refuses every
// request (answers false and opens nothing). Safe from any thread.
namespace QuorStandardDesktopServices {

DesktopServices &get();
std::shared_ptr<DesktopServices> shared();
// Replaces the installed port (null restores the stand-in); returns the previous one.
std::shared_ptr<DesktopServices> install(std::shared_ptr<DesktopServices> services);

} // namespace QuorStandardDesktopServices

} // namespace swivra
