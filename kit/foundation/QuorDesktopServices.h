#pragma once

#include "platform/DesktopServices.h"

#include <memory>

// The process's desktop services, for kit operations that hand a URL or a file to the desktop.
// The application installs its backend at start-up; until then nothing can be opened and every
// request answers false. Safe from any thread.
namespace QuorDesktopServices {

std::shared_ptr<DesktopServices> shared();
// Replaces the installed services (null restores the stand-in); returns the previous ones.
std::shared_ptr<DesktopServices> install(std::shared_ptr<DesktopServices> services);

} // namespace QuorDesktopServices
