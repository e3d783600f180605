#pragma once

#include "platform/Pasteboard.h"

#include <memory>

namespace swivra {

// The process's general pasteboard, for the kit's operations that have no object to carry it.
// The application installs the real port at start-up; until then a stand-in is always empty and
// drops what is written to it. Install from any thread; use the pasteboard on the main thread.
namespace QuorStandardPasteboard {

Pasteboard &get();
std::shared_ptr<Pasteboard> shared();
// Replaces the installed port (null restores the stand-in); returns the previous one.
std::shared_ptr<Pasteboard> install(std::shared_ptr<Pasteboard> pasteboard);

} // namespace QuorStandardPasteboard

} // namespace swivra
