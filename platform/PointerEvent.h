#pragma once

#include "platform/KeyCodes.h"

#include <QPointF>

namespace swivra {

// A pointer event seen by an event monitor.
struct PointerEvent
{
    enum class Type { moved, leftMouseDown, rightMouseDown };

    Type type = Type::moved;
    // Points, global, origin at the bottom-left corner of the primary display, y upward.
    QPointF location;
    ModifierFlags modifierFlags = 0;

    friend bool operator==(const PointerEvent &, const PointerEvent &) = default;
};

} // namespace swivra
