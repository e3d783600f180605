#pragma once

namespace swivra {

// When the X server goes away while views are on screen, Xlib finds out in whichever thread
// touches the connection next, often a Qt Quick render thread swapping buffers, and by default
// calls exit() there: the process's static objects are then torn down on that thread while the
// main thread still runs, and Qt objects of the main thread complain that their timers are
// stopped from another thread (or worse, a lock is taken after it is gone). Nothing can be saved
// once the display is gone, so the process ends at once, with status 1, without that teardown.
//
// Does nothing unless the application runs on the xcb platform with an Xlib display. Call once,
// on the main thread, after the application object exists.
void endAtOnceWhenTheXServerGoes();

} // namespace swivra
