#pragma once

class QWindow;

namespace swivra {

// What the display server offers the floating panels. Answers false on anything but X11.
namespace DesktopCompositor {

// Whether a compositing manager runs on the default screen (then windows may be translucent).
bool hasCompositingManager();
// Asks the compositor to blur what lies behind `window`, where it offers that (KDE's blur
// hint); nothing happens elsewhere.
void requestBlurBehind(QWindow &window);

} // namespace DesktopCompositor

} // namespace swivra
