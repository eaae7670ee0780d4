// Turns SDL's mouse, keyboard and text events into display Events.
#ifndef PLATFORM_DISPLAY_SDL_SDLINPUTEVENTS_H
#define PLATFORM_DISPLAY_SDL_SDLINPUTEVENTS_H

#include <cstdint>

#include "platform/display/Display.h"

union SDL_Event;

namespace display {

// Key events: kKeyDown and kKeyUp carry the key and the character it stands
// for as text (a Key's own byte for keys such as Enter). What the user types
// arrives besides as kTextInput, after key composition: the interface kit
// takes typed text from there, and from key events only shortcuts.
//
// Fills *event and returns true for an input event the display reports.
// *buttonsHeld is the display thread's record of the mouse buttons down
// (MouseButton bits); presses and releases update it, so a kMouseDown or
// kMouseUp carries the buttons held after it.
bool TranslateInputEvent(const SDL_Event &sdlEvent, int32_t *buttonsHeld, Event *event);

}  // namespace display

#endif  // PLATFORM_DISPLAY_SDL_SDLINPUTEVENTS_H
