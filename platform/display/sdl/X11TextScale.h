// How large the desktop wants text on an X screen: what GTK and Qt programs
// follow, so that a program of this kit matches them on one desktop.
#ifndef PLATFORM_DISPLAY_SDL_X11TEXTSCALE_H
#define PLATFORM_DISPLAY_SDL_X11TEXTSCALE_H

#include <string>

namespace display {

// The scale of text against a screen of 96 dots per inch: the X resource
// Xft.dpi over 96 (the resources as in RESOURCE_MANAGER; 1 without it),
// times the whole number in `gdkScale` (the environment's GDK_SCALE, ""
// when unset; 1 when it is not a number from 1 to 16). `resources` is the
// resource string, as Xlib gives it (may be empty).
float TextScaleFor(const std::string &resources, const std::string &gdkScale);

// TextScaleFor() of the screen at DISPLAY and this process's GDK_SCALE; 1
// when no X server answers there.
float DesktopTextScale();

}  // namespace display

#endif  // PLATFORM_DISPLAY_SDL_X11TEXTSCALE_H
