#pragma once

#include "kit/foundation/QuorMainThread.h"

#include <QObject>

namespace swivra {

// Assigns an observable field and announces the change, only when the value changes. Answers
// whether it changed. Main thread only.
template<typename Owner, typename T> bool studioAssign(Owner *owner, T &field, const T &value, void (Owner::*changed)())
{
    QUOR_ASSERT_MAIN_THREAD();
    if (field == value)
        return false;
    field = value;
    Q_EMIT(owner->*changed)();
    return true;
}

} // namespace swivra
