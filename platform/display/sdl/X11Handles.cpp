/*
 * Reads a window's native handles from SDL, leaving both outputs untouched on failure.
 */
#include "platform/display/sdl/X11Handles.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_syswm.h>

namespace display {

bool X11Handles(SDL_Window *window, ::Display **connection, ::Window *xWindow) {
  if (window == nullptr) return false;
  SDL_SysWMinfo info;
  // SDL checks this version before filling the struct, so it must be set first.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  *connection = info.info.x11.display;
  *xWindow = info.info.x11.window;
  return true;
}

}  // namespace display
