// Showing and hiding pop-up windows (menus) on X11 without moving the
// keyboard focus. With no window manager running, SDL's own show request
// hands the focus to every window it maps, pop-ups included, and the focus
// is lost altogether when the pop-up goes away. Mapping the window directly
// leaves the focus where it was; SDL still learns of the change from the
// map and unmap notifications.
//
// Call on the display thread. Xlib stays in these sources (see
// X11WindowClass.h).
#ifndef PLATFORM_DISPLAY_SDL_X11POPUPMAPPING_H
#define PLATFORM_DISPLAY_SDL_X11POPUPMAPPING_H

struct SDL_Window;

namespace display {

// Maps the window above the others and waits until the server has done so.
// False when it is not an X11 window (the caller then shows it through SDL).
bool MapX11PopUp(SDL_Window *window);
// Unmaps it; false when it is not an X11 window.
bool UnmapX11PopUp(SDL_Window *window);

}  // namespace display

#endif  // PLATFORM_DISPLAY_SDL_X11POPUPMAPPING_H
