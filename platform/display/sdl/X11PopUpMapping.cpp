// Mapping pop-up windows directly through Xlib, so that the focus stays put.

#include "platform/display/sdl/X11PopUpMapping.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "platform/display/sdl/X11Handles.h"

namespace display {

bool MapX11PopUp(SDL_Window *window) {
  ::Display *display = nullptr;
  ::Window xWindow = 0;
  if (!X11Handles(window, &display, &xWindow)) return false;
  XMapRaised(display, xWindow);
  // Later drawing must reach a mapped window.
  XSync(display, False);
  return true;
}

bool UnmapX11PopUp(SDL_Window *window) {
  ::Display *display = nullptr;
  ::Window xWindow = 0;
  if (!X11Handles(window, &display, &xWindow)) return false;
  XUnmapWindow(display, xWindow);
  XSync(display, False);
  return true;
}

}  // namespace display
