// Mapping pop-up windows directly through Xlib, so that the focus stays put.

#include "platform/display/sdl/X11PopUpMapping.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace display {

namespace {

bool X11Handles(SDL_Window *window, ::Display **display, ::Window *xWindow) {
  if (window == nullptr) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  *display = info.info.x11.display;
  *xWindow = info.info.x11.window;
  return true;
}

}  // namespace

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
