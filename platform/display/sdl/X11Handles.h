// The X11 connection and window behind an SDL window, for the backend's
// sources that talk to Xlib themselves (X11WindowClass.h says why Xlib stays
// out of every other source). Include it only from those sources.
#ifndef PLATFORM_DISPLAY_SDL_X11HANDLES_H
#define PLATFORM_DISPLAY_SDL_X11HANDLES_H

#include <X11/Xlib.h>

struct SDL_Window;

namespace display {

// Fills the connection and window of an X11 window; false when `window` is
// null or not an X11 window. Call it on the display thread.
bool X11Handles(SDL_Window *window, ::Display **connection, ::Window *xWindow);

}  // namespace display

#endif  // PLATFORM_DISPLAY_SDL_X11HANDLES_H
