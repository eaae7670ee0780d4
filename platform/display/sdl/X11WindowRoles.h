// What a window says about itself to a window manager (a main window or a
// modal dialog of another window), and the keyboard focus on a screen that
// has no window manager to hand it out.
//
// Call every function on the display thread. They do nothing (or answer
// false) for windows that are not X11 windows. Xlib stays in the sources
// behind these headers (see X11WindowClass.h).
#ifndef PLATFORM_DISPLAY_SDL_X11WINDOWROLES_H
#define PLATFORM_DISPLAY_SDL_X11WINDOWROLES_H

struct SDL_Window;

namespace display {

// Makes a window that is not shown yet a modal dialog of `parent` (null:
// of no window in particular): WM_TRANSIENT_FOR names the parent, the
// window type is _NET_WM_WINDOW_TYPE_DIALOG, its state _NET_WM_STATE_MODAL
// (and _NET_WM_STATE_ABOVE when it has no parent to stay above), and its
// Motif hints offer moving and closing only, so managers show neither a
// minimise nor a maximise box and do not resize it.
void MarkX11Dialog(SDL_Window *dialog, SDL_Window *parent);

// A main window is transient for no window: removes the WM_TRANSIENT_FOR
// that SDL gives every window (the root window), with which a manager
// keeps the window above all of the program's others, its dialogs included.
void ClearX11TransientFor(SDL_Window *window);

// True when a window manager runs on the window's screen: some client
// redirects the structure requests of the root window. Asks the server.
bool X11WindowManagerRunning(SDL_Window *window);

// Raises the window and gives it the keyboard focus, which returns to the
// root window (the window under the pointer) if the window goes away.
void FocusX11Window(SDL_Window *window);

// True when no window holds the keyboard focus: it is None, PointerRoot or
// the root window. Asks the server, so requests sent before are done.
bool X11FocusUnowned(SDL_Window *anyWindow);

}  // namespace display

#endif  // PLATFORM_DISPLAY_SDL_X11WINDOWROLES_H
