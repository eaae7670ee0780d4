// Whether an X server answers at a display name, asked of Xlib directly so
// that a display that cannot be opened is told as such, before SDL tries
// its other drivers (whose libraries print lines of their own).
#ifndef PLATFORM_DISPLAY_SDL_X11_SERVER_PROBE_H
#define PLATFORM_DISPLAY_SDL_X11_SERVER_PROBE_H

namespace display {

// True when a connection to the X server at `displayName` (as in DISPLAY)
// opens, tried a few times over about a second, since a server still
// starting (or under heavy load) can refuse the first one. The connection
// is closed again.
bool X11ServerAnswers(const char *displayName);

}  // namespace display

#endif  // PLATFORM_DISPLAY_SDL_X11_SERVER_PROBE_H
