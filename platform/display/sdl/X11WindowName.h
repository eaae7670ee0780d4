// The window's title as every X tool reads it. SDL writes WM_NAME in the
// locale's encoding, under C.UTF-8 with the non-standard property type
// "UTF-8", which tools that read WM_NAME (xdotool search --name, older
// window managers) do not decode. This writes WM_NAME again with a type of
// the standard: STRING when the title is Latin-1 (ICCCM's encoding of
// STRING), UTF8_STRING otherwise; _NET_WM_NAME stays SDL's UTF8_STRING.
#ifndef PLATFORM_DISPLAY_SDL_X11WINDOWNAME_H
#define PLATFORM_DISPLAY_SDL_X11WINDOWNAME_H

#include <string>

struct SDL_Window;

namespace display {

// Call it on the display thread after every title SDL sets (creation and
// SDL_SetWindowTitle). Does nothing when the window is not an X11 window.
void SetX11WindowName(SDL_Window *window, const std::string &utf8Title);

// The title as ICCCM STRING bytes (Latin-1 plus tab and newline); false
// when a character of it has no place there or the UTF-8 is not valid.
bool Latin1ForX11String(const std::string &utf8, std::string *latin1);

}  // namespace display

#endif  // PLATFORM_DISPLAY_SDL_X11WINDOWNAME_H
