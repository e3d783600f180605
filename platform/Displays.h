#pragma once

#include "platform/DisplayScreen.h"
#include "platform/KeyCodes.h"

#include <QList>
#include <QPointF>
#include <optional>

namespace swivra {

// Port: the displays, the pointer and the keyboard's modifier state, read now.
//
// Every read is safe from any thread and answers at once. Coordinates are points with the origin
// at the bottom-left corner of the primary display and y growing upward (see DisplayScreen).
class Displays
{
public:
    virtual ~Displays() = default;

    // The displays in the platform's order: the primary display (the one whose frame has the
    // origin (0, 0)) first when there is one. Empty when no display is attached.
    virtual QList<DisplayScreen> screens() const = 0;
    // The display that holds the window receiving keyboard input (else the primary display);
    // absent when no display is attached.
    virtual std::optional<DisplayScreen> mainScreen() const = 0;
    // Where the pointer is now.
    virtual QPointF pointerLocation() const = 0;
    // The modifier keys held now (bits of ModifierFlag).
    virtual ModifierFlags currentModifierFlags() const = 0;
};

} // namespace swivra
