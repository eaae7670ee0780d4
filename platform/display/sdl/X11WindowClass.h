// What the SDL backend does with X11 itself: the window class of its
// windows, an error handler, and what becomes of the program when its X
// server goes away. This source and the other X11*.cpp sources
// are the only ones that include Xlib: its Window and Display typedefs clash
// with the toolkit's names.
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

// Installs (again) an X error handler that keeps the program alive: Xlib's
// default handler ends the process on any protocol error. Errors about
// windows that are already gone (BadWindow, BadDrawable) come from requests
// racing a window's destruction and are ignored; any other error is
// reported in one line on standard error. The handler is process-wide.
// Call it on the display thread before SDL_Init(), so that SDL's own
// handler passes errors on to it and SDL_Quit() puts it back (errors read
// while SDL closes its connections meet it), and again once SDL has opened
// its X connection, to replace SDL's handler (SDL's temporary handlers
// restore this one).
//
// It installs a handler for a lost connection too (the server ended or
// died, on any of the program's connections, seen by whichever thread
// reads it first): it writes "PROGRAM: lost the connection to the display"
// (PROGRAM being the program's file name) to standard error and ends the
// process at once with status 1. Nothing can be drawn or read any more,
// and ending at once leaves no thread to wait for the display thread
// (which may be the one that noticed), so no destructor runs.
void InstallX11ErrorHandler();

// The number of X errors the handler has seen, ignored ones included.
unsigned long X11ErrorCount();

}  // namespace display

#endif  // PLATFORM_DISPLAY_SDL_X11WINDOWCLASS_H
