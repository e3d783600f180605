#pragma once

#include "platform/Displays.h"

namespace swivra {

class X11Session;

// Screens from the RandR monitors (the primary first), their visible part without the struts
// of docks and panels; the pointer and the modifier state from QueryPointer.
class X11Displays final : public Displays
{
public:
    explicit X11Displays(X11Session &session);

    QList<DisplayScreen> screens() const override;
    std::optional<DisplayScreen> mainScreen() const override;
    QPointF pointerLocation() const override;
    ModifierFlags currentModifierFlags() const override;

private:
    X11Session &session;
};

} // namespace swivra
