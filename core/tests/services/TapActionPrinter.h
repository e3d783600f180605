#pragma once

#include "core/services/AltTabTapAction.h"

#include <ostream>

using namespace swivra;

// How failed expectations show an action.
inline void PrintTo(const AltTabTapAction &action, std::ostream *os)
{
    *os << debugDescription(action).toStdString();
}
