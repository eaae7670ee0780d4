// Sets the X11 window class of an SDL window. This source and
// X11PopUpMapping.cpp are the only ones that include Xlib: its Window and
// Display typedefs clash with the toolkit's names.
#ifndef PLATFORM_DISPLAY_SDL_X11WINDOWCLASS_H
#define PLATFORM_DISPLAY_SDL_X11WINDOWCLASS_H

#include <string>

struct SDL_Window;

namespace display {

// Gives the window the class (WM_CLASS, both instance and class name) that
// window managers and tools like `xdotool search --class` match. Does nothing
// when the window is not an X11 window. Call it on the display thread, before
// the window is first shown.
void SetX11WindowClass(SDL_Window *window, const std::string &className);

}  // namespace display

#endif  // PLATFORM_DISPLAY_SDL_X11WINDOWCLASS_H
